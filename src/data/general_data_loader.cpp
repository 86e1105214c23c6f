/*
 * Fills the general part of SchoolData, the counts, the hour rows and the shift flags, from the
 * first record of the "date" table. The target fields are cleared, then loadTable opens the table
 * and runs the body only if that succeeds. The hour rows are checked last, because hourRowsPerDay
 * works on the values just stored.
 */
#include "data/field_number.h"
#include "data/loader_support.h"
#include "data/loaders.h"

namespace kv {

namespace {

// Positions in the field list of the "date" table: the order must match its entry in buildTables,
// since t.fields is indexed with these.
enum Field {
  kDate,
  kInstitution,
  kDays,
  kMorning,
  kAfternoon,
  kMorningExt,
  kAfternoonExt,
  kInstructors,
  kClasses,
  kMax
};

// "y"/"Y" means the shift is extended and is kept as "D"; "n"/"N" as "N"; anything else as typed.
std::string extensionFlag(const std::string& typed) {
  if (typed == "y" || typed == "Y") return "D";
  if (typed == "n" || typed == "N") return "N";
  return typed;
}

}  // namespace

int hourRowsPerDay(const SchoolData& d) {
  // The extended morning adds a row only when there is no afternoon: 6 and 0 with "D" give 7, 6
  // and 4 give 10 either way. Both cases are tested because extensionFlag keeps a typed "d" as it
  // is.
  if (d.nroreda == 0 && (d.zonextdi == "D" || d.zonextdi == "d")) return d.nroredi + 1;
  return d.nroredi + d.nroreda;
}

LoadResult loadGeneralData(SchoolData& d, const std::filesystem::path& folder) {
  // Cleared before the table is opened, so a failed open or an empty table leaves zeros and not
  // the values of an earlier load.
  d.nrzile = d.nroredi = d.nroreda = d.nrinstructori = d.nrcolective = d.maxorezi = 0;
  d.zonextdi.clear();
  d.zonextda.clear();
  d.datagenerale.clear();
  d.numeinstitutie.clear();

  const InputTable& t = inputTable("date");
  return loadTable(t, folder, t.fields, [&](TableReader& in) {
    if (in.count() == 0) return;  // an empty table: nothing to load
    const std::size_t r = 1;      // only the first record counts
    // A field for which the reader returns no value counts as 0.
    auto whole = [&](Field f, int lo, int hi) -> Integer { return in.wholeField(r, f, lo, hi, "").value_or(0); };

    d.datagenerale = in.text(r, kDate);
    d.numeinstitutie = in.text(r, kInstitution);
    d.nrzile = whole(kDays, 0, capacity::days);
    d.nroredi = whole(kMorning, 0, capacity::hourRows);
    if (in.text(r, kAfternoon) == " ") {
      // A single blank counts as no afternoon and is corrected in the table as well.
      if (!in.database().setField(t.table, in.id(r), t.fields[kAfternoon], "0"))
        in.refuse(in.where(r, t.fields[kAfternoon]) + ": the blank could not be replaced by \"0\" (" +
                  in.database().problem() + ").");
      d.nroreda = 0;
    } else {
      d.nroreda = whole(kAfternoon, 0, capacity::hourRows);
    }
    d.zonextdi = extensionFlag(in.text(r, kMorningExt));
    d.zonextda = extensionFlag(in.text(r, kAfternoonExt));
    d.nrinstructori = whole(kInstructors, 0, capacity::instructors);
    d.nrcolective = whole(kClasses, 0, capacity::classes);
    d.maxorezi = whole(kMax, integerMin, integerMax);

    // Each shift fits the capacity alone, but the sum may not. After a refusal both are zeroed, so
    // hourRowsPerDay then gives 0, or 1 with an extended morning.
    int rows = hourRowsPerDay(d);
    if (rows > capacity::hourRows) {
      in.refuse(in.where(r) + ", fields \"" + t.fields[kMorning] + "\" and \"" + t.fields[kAfternoon] +
                "\": " + std::to_string(d.nroredi) + " + " + std::to_string(d.nroreda) +
                (rows == d.nroredi + 1 ? " (and the extended morning)" : "") + " give " + std::to_string(rows) +
                " hour rows a day, at most " + std::to_string(capacity::hourRows) + ".");
      d.nroredi = d.nroreda = 0;
    }
  });
}

}  // namespace kv
