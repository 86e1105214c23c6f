#pragma once
// The loaders of the school data, one per link of the loading chain. Each clears the part of
// the school data that its table fills, then reads the table from the data folder; a value
// that would become an index outside its array, or a count beyond a capacity, is refused with
// a message naming the file, the record and the field, and nothing is written out of bounds.
// Which loaders run, and in which order, is the loading chain's business.

#include <filesystem>

#include "data/load_result.h"
#include "data/school_data.h"

namespace kv {

// "date generale" (frmalgoritmd): the general data. A "Number of hours in the afternoon" of
// exactly one blank is written back as "0".
LoadResult loadGeneralData(SchoolData& d, const std::filesystem::path& folder);

// "instructori" (frmalgoritmi): every record, at most 200; nrinregistrari the records loaded.
LoadResult loadInstructors(SchoolData& d, const std::filesystem::path& folder);
// "colective" (frmalgoritmc): records 1..nrcolective; "mo"/"MO" -> "DI", "an"/"AN" -> "DA".
LoadResult loadClasses(SchoolData& d, const std::filesystem::path& folder);
// "repartizare" (frmalgoritmr): records 1..nrinstructori, fields "c1".."c<nrcolective>".
LoadResult loadHoursAssignment(SchoolData& d, const std::filesystem::path& folder);

// Hour rows of a day: nroredi + nroreda, or nroredi + 1 when nroreda is 0 and the morning is
// extended ("D" or "d").
int hourRowsPerDay(const SchoolData& d);
// "optiuni1" of opt<day>.db (frmalgoritmo1..6): sets nrorezi, then fills optzi<day>.
LoadResult loadDayOptions(SchoolData& d, const std::filesystem::path& folder, int day);

// The option cells of the working days that the construction cannot take, once the options, the
// couplings and the optional subjects are loaded: an instructor code above the number of
// instructors, a coupling or optional-subject code that no record of its table has, and one
// instructor fixed in two classes at the same hour. Each refusal names the file, the day, the
// hour and the class.
LoadResult checkOptionCells(const SchoolData& d);

// "conditii1" (frmalgoritmcond1): junctions, fixed options, free days, as typed.
LoadResult loadConditions(SchoolData& d, const std::filesystem::path& folder);
// "conditii3" (frmalgoritmcond3): the groups of instructors with a limit.
LoadResult loadGroups(SchoolData& d, const std::filesystem::path& folder);
// "tabelorelibere" of oz<day>.db (frmalgoritmoz1..6): disponibilitate of that day; a later
// record of the same instructor replaces all fourteen hours.
LoadResult loadFreeHours(SchoolData& d, const std::filesystem::path& folder, int day);

// "Tabel cuplaje" (frmalgoritmcup). With markBusyDays (the options route) the marks of
// zilecupopt start afresh and each coupling marks its instructors on its day; run it before
// loadOptionalSubjects, whose marks add to these.
LoadResult loadCouplings(SchoolData& d, const std::filesystem::path& folder, bool markBusyDays);
// "Tabel optionale" (frmalgoritmopt); with markBusyDays each optional subject marks its
// instructors on its day in zilecupopt.
LoadResult loadOptionalSubjects(SchoolData& d, const std::filesystem::path& folder, bool markBusyDays);

}  // namespace kv
