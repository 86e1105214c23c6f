#pragma once
// Schools the samples lack, each derived from a sample school by editing a few of its CSV tables:
// an extended shift whose extra row the options leave empty or hold one empty cell of, the empty
// extra row with a zone table that refuses one instructor, extended shifts filled by the options
// steps (on a sixth working day too), a school without afternoon hours, a coupling inside the
// day, a group that lists an instructor twice, an optional subject of seven pairs, an extended
// morning and an extended afternoon each with a group whose members teach in both shifts, the
// same beside an afternoon of one hour, an instructor in two groups, a group whose member fields
// hold empty ones between its members and a member in the tenth.
// makeSampleDataFolder, and every helper built on it, takes their names as it takes the samples'.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/school_data.h"

namespace kv::test {

// A sample's CSV files, read to be edited by record and field and written elsewhere.
class SchoolCsv {
 public:
  explicit SchoolCsv(std::string_view sample);
  // Field `field` (a header name) of record `record` (1 = the first after the header) of the
  // table file `table` ("date" for date.csv); records up to `record` are added when missing.
  std::string& at(const std::string& table, int record, const std::string& field);
  void write(const std::filesystem::path& folder) const;

 private:
  struct Table {
    std::string name;
    std::vector<std::vector<std::string>> rows;  // rows[0] the header
  };
  Table& table(const std::string& name);
  std::vector<Table> tables_;
};

// The weekly hours of instructors 1..instructors and classes 1..classes made those of the hours
// assignment, for a school that moves hours between classes.
void weeklyHoursFromAssignment(SchoolCsv& s, int instructors, int classes);

// The groups of small-instructor-in-two-groups, for a school that builds on them: instructors 7
// and 9 at most one at a time, 7 with 11 and 9 with 13 at most two.
void instructorsInTwoGroups(SchoolCsv& s);

// The one instructor whose answer in the zone table of small-extended-zone-table is "n"; every
// other instructor of that school answers "y".
inline constexpr int zoneTableRefuses = 1;

// The names of the derived schools.
std::vector<std::string> derivedSchools();
bool isDerivedSchool(std::string_view name);
// A school's name as a test's name may hold it ("small-morning-only" as small_morning_only).
std::string testName(std::string_view school);

// Writes sample `sample` with `edit` made to its tables as a data folder: the tables imported, no
// step run. Throws std::runtime_error when the import refuses them.
void makeEditedDataFolder(std::string_view sample, const std::function<void(SchoolCsv&)>& edit,
                          const std::filesystem::path& folder);

// Writes derived school `name` as a data folder: its edited tables imported, then, for the
// schools that ask for them, the options steps. Throws std::runtime_error when a step fails.
void makeDerivedDataFolder(std::string_view name, const std::filesystem::path& folder);

// The school data of a data folder as the loading chain reads it for the step of `stare`.
// Throws std::runtime_error when a loader refuses its table.
std::unique_ptr<SchoolData> loadStepTables(std::int16_t stare, const std::filesystem::path& folder);

// The options steps in the order of the merged run, each on the tables as the previous one left
// them: empty the options tables, add the couplings and optional subjects, fill the extended zone
// and place the free hours, add the instructors of the couplings. Throws std::runtime_error when
// a step does not get through.
void runOptionsSteps(const std::filesystem::path& folder);

}  // namespace kv::test
