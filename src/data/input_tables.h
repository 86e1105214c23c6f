#pragma once
// The input database: one SQLite file per table in the data folder, every field text, a hidden
// row id keeping the records in order. This is the one list of the tables and their fields;
// the loaders, the editors and the CSV importer all take the names from here.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/load_result.h"

namespace kv {

struct InputTable {
  std::string baseName;             // "inst": the file inst.db, the sample file inst.csv
  std::string table;                // "instructori"
  std::vector<std::string> fields;  // in table order, spelled exactly
  int deliveredRows = 0;            // records of a new data folder (the editors never add rows)
  int labelField = -1;              // field numbered 1.. in a new folder; -1 when none

  std::string fileName() const { return baseName + ".db"; }
  // The file and the table as messages name them: opt3.db, table "optiuni1".
  std::string place() const { return fileName() + ", table \"" + table + "\""; }
  std::filesystem::path path(const std::filesystem::path& folder) const { return folder / fileName(); }
  bool hasField(std::string_view name) const;
};

// The 21 tables, in the order of a full loading chain, then "zona extinsa".
const std::vector<InputTable>& inputTables();
// The table of a base name ("date", "oz3", "tbcup"...); throws std::out_of_range when unknown.
const InputTable& inputTable(std::string_view baseName);
// Options table and free-hours table of day 1..6.
const InputTable& optionsTable(int day);
const InputTable& freeHoursTable(int day);

namespace tbl {
inline constexpr std::string_view dateGenerale = "date generale";
inline constexpr std::string_view instructori = "instructori";
inline constexpr std::string_view colective = "colective";
inline constexpr std::string_view repartizare = "repartizare";
inline constexpr std::string_view conditii1 = "conditii1";
inline constexpr std::string_view conditii3 = "conditii3";
inline constexpr std::string_view tabelorelibere = "tabelorelibere";
inline constexpr std::string_view optiuni1 = "optiuni1";
inline constexpr std::string_view tabelCuplaje = "Tabel cuplaje";
inline constexpr std::string_view tabelOptionale = "Tabel optionale";
inline constexpr std::string_view zonaExtinsa = "zona extinsa";
}  // namespace tbl

namespace fld {
// "date generale"
inline constexpr std::string_view date = "Date";
inline constexpr std::string_view institutionName = "The name of the institution";
inline constexpr std::string_view workingDays = "Number of working days";
inline constexpr std::string_view morningHours = "Number of hours in the morning";
inline constexpr std::string_view afternoonHours = "Number of hours in the afternoon";
inline constexpr std::string_view morningExtended = "Morning extended timetable (y/n)";
inline constexpr std::string_view afternoonExtended = "Afternoon extended timetable (y/n)";
inline constexpr std::string_view totalInstructors = "Total number of instructors";
inline constexpr std::string_view totalClasses = "Total number of classes";
inline constexpr std::string_view maxHoursPerDay = "Maximum number of hours for an instructor a day";
// "instructori"
inline constexpr std::string_view codInstructor = "Cod instructor";
inline constexpr std::string_view numele = "Numele";
inline constexpr std::string_view prenumele = "Prenumele";
inline constexpr std::string_view disciplina = "Disciplina";
inline constexpr std::string_view weeklyHours = "Numar ore instructor pe saptamana";
// "colective"
inline constexpr std::string_view classCode = "Class code";
inline constexpr std::string_view className = "Class name";
inline constexpr std::string_view classWeeklyHours = "No of hours/class a week";
inline constexpr std::string_view classTimetable = "Class timetable (mo/an)";
// "repartizare", "conditii1"
inline constexpr std::string_view instructorCode = "Instructor code";
inline constexpr std::string_view junctions = "Junctions (y/n)";
inline constexpr std::string_view fixedOptions = "Fixed options (y/n)";
// "conditii3"
inline constexpr std::string_view conditionNo = "The condition No :";
inline constexpr std::string_view groupMaximum = "Maximum number instructors in group";
// "tabelorelibere"
inline constexpr std::string_view instructor = "instructor";
// "optiuni1"
inline constexpr std::string_view hourCode = "Hour code";
// "Tabel cuplaje", "Tabel optionale"
inline constexpr std::string_view name = "Name";
inline constexpr std::string_view cupClass = "Class";
inline constexpr std::string_view instr1 = "Instr1";
inline constexpr std::string_view instr2 = "Instr2";
inline constexpr std::string_view day = "Day";
inline constexpr std::string_view hour1 = "Hour1";
inline constexpr std::string_view hour2 = "Hour2";
inline constexpr std::string_view code = "Code";
// "zona extinsa" (two blanks before the bracket)
inline constexpr std::string_view zonextInstructorCode = "instructor code";
inline constexpr std::string_view zonextAccepted = "accepted in the extended zone  (y/n)";

// The six day columns of "conditii1", day 1..6 ("wednesday" with a small w).
std::string_view dayColumn(int day);
// "c1".."c100" of "repartizare" and "optiuni1", "c1".."c7" of "Tabel optionale".
std::string classColumn(int k);
// "i1".."i7" of "Tabel optionale".
std::string optionalInstructorColumn(int j);
// "Instr 1".."Instr 10" of "conditii3".
std::string groupMemberColumn(int k);
// "hour1".."hour14" of "tabelorelibere".
std::string hourColumn(int h);
}  // namespace fld

// Creates in the folder (made when missing) every input table whose file or table is missing,
// with its delivered records: the label column numbered, every other field empty. Existing
// tables are left as they are.
LoadResult createInputDatabase(const std::filesystem::path& folder);

// Writes a fresh file holding the table with the given records (each at most the table's
// field count), replacing any file of that name only once the new one is complete and, with
// syncToDisk, on the disk.
LoadResult writeInputTable(const std::filesystem::path& folder, const InputTable& table,
                           const std::vector<std::vector<std::string>>& rows, bool syncToDisk = true);

// The delivered records of a table: `count` records, the label column numbered from `first`.
std::vector<std::vector<std::string>> blankRecords(const InputTable& table, int first, int count);

}  // namespace kv
