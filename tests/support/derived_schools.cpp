#include "support/derived_schools.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "app/chain_loaders.h"
#include "data/csv_import.h"
#include "input/table_options_cells.h"
#include "options/couplings_step.h"
#include "options/emptying.h"
#include "options/extended_zone.h"
#include "options/free_hours.h"
#include "options/instructors_step.h"
#include "support/temp_folder.h"

namespace kv::test {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream s(line);
  std::string f;
  while (std::getline(s, f, ',')) out.push_back(f);
  if (!line.empty() && line.back() == ',') out.emplace_back();
  return out;
}

std::string join(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + fields[i];
  return out;
}

void fail(const std::string& what) { throw std::runtime_error(what); }

}  // namespace

SchoolCsv::SchoolCsv(std::string_view sample) {
  for (const auto& entry : fs::directory_iterator(sampleCsvFolder(sample))) {
    if (entry.path().extension() != ".csv") continue;
    Table t;
    t.name = entry.path().stem().string();
    std::ifstream in(entry.path(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      t.rows.push_back(splitFields(line));
    }
    tables_.push_back(std::move(t));
  }
}

SchoolCsv::Table& SchoolCsv::table(const std::string& name) {
  for (Table& t : tables_)
    if (t.name == name) return t;
  fail("no table " + name + ".csv");
  return tables_.front();
}

std::string& SchoolCsv::at(const std::string& tableName, int record, const std::string& field) {
  Table& t = table(tableName);
  const std::vector<std::string>& head = t.rows.front();
  const auto found = std::find(head.begin(), head.end(), field);
  if (found == head.end()) fail(tableName + ".csv has no field " + field);
  const auto column = static_cast<std::size_t>(found - head.begin());
  const std::size_t width = head.size();
  while (static_cast<int>(t.rows.size()) <= record) t.rows.emplace_back(width);
  std::vector<std::string>& row = t.rows[static_cast<std::size_t>(record)];
  row.resize(std::max(row.size(), width));
  return row[column];
}

void SchoolCsv::write(const fs::path& folder) const {
  fs::create_directories(folder);
  for (const Table& t : tables_) {
    std::ofstream out(folder / (t.name + ".csv"), std::ios::binary);
    for (const auto& row : t.rows) out << join(row) << "\r\n";
  }
}

namespace {

// The six options tables are opt1..opt6; their records are the hour rows 1..14.
std::string options(int day) { return "opt" + std::to_string(day); }
std::string cls(int c) { return "c" + std::to_string(c); }
constexpr const char* kFree = "500";

// The general data as given, every instructor of the small school accepting the extended zone.
std::function<void(SchoolCsv&)> extendedForEveryone(std::string days, std::string morning, std::string afternoon,
                                                    std::string extendedMorning, std::string extendedAfternoon) {
  return [=](SchoolCsv& s) {
    s.at("date", 1, "Number of working days") = days;
    s.at("date", 1, "Number of hours in the morning") = morning;
    s.at("date", 1, "Number of hours in the afternoon") = afternoon;
    s.at("date", 1, "Morning extended timetable (y/n)") = extendedMorning;
    s.at("date", 1, "Afternoon extended timetable (y/n)") = extendedAfternoon;
    for (int i = 1; i <= 27; ++i) s.at("zonext", i, "accepted in the extended zone  (y/n)") = "y";
  };
}

// The morning extended, its extra row left empty in the options: the five more free hours of
// each morning class stand at the first hour of every day.
void emptyExtraRow(SchoolCsv& s) {
  s.at("date", 1, "Morning extended timetable (y/n)") = "y";
  for (int d = 1; d <= 5; ++d)
    for (int c = 1; c <= 8; ++c) s.at(options(d), 1, cls(c)) = kFree;
}

// A group of instructors 23, 24 and 25, who teach one hour in every class, at most two of them at
// a time; 23 and 24 stand in the options on the extra row `row` of the days `first` to `last`, 23
// in class `firstClass` on the first of them, the next class on the next day, 24 one class on, so
// that no third member may teach in the other shift at that whole-day row.
void groupOnTheExtraRow(SchoolCsv& s, int row, int firstClass, int first, int last) {
  const char* members[] = {"23", "24", "25"};
  for (int m = 1; m <= 3; ++m) s.at("cond3", 1, "Instr " + std::to_string(m)) = members[m - 1];
  s.at("cond3", 1, "Maximum number instructors in group") = "2";
  s.at("cond3", 1, "The condition No :") = "1";
  const int days = last - first + 1;
  for (int d = first; d <= last; ++d) {
    s.at(options(d), row, cls(firstClass + d - first)) = "23";
    s.at(options(d), row, cls(firstClass + (d - first + 1) % days)) = "24";
  }
}

}  // namespace

void weeklyHoursFromAssignment(SchoolCsv& s, int instructors, int classes) {
  std::vector<int> ofClass(static_cast<std::size_t>(classes) + 1, 0);
  for (int i = 1; i <= instructors; ++i) {
    int hours = 0;
    for (int c = 1; c <= classes; ++c) {
      const std::string& v = s.at("rep", i, cls(c));
      const int n = v.empty() ? 0 : std::stoi(v);
      hours += n;
      ofClass[static_cast<std::size_t>(c)] += n;
    }
    s.at("inst", i, "Numar ore instructor pe saptamana") = std::to_string(hours);
  }
  for (int c = 1; c <= classes; ++c)
    s.at("col", c, "No of hours/class a week") = std::to_string(ofClass[static_cast<std::size_t>(c)]);
}

void instructorsInTwoGroups(SchoolCsv& s) {
  const char* groups[][2] = {{"7", "9"}, {"7", "11"}, {"9", "13"}};
  const char* limits[] = {"1", "2", "2"};
  for (int g = 1; g <= 3; ++g) {
    s.at("cond3", g, "The condition No :") = std::to_string(g);
    for (int m = 1; m <= 2; ++m) s.at("cond3", g, "Instr " + std::to_string(m)) = groups[g - 1][m - 1];
    s.at("cond3", g, "Maximum number instructors in group") = limits[g - 1];
  }
}

namespace {

struct Derived {
  const char* name;
  const char* sample;
  std::function<void(SchoolCsv&)> edit;
  bool optionsSteps;
};

// The small school: 5 days of 6 + 6 hours, morning classes 1..8 and afternoon classes 9..12 of
// 29 hours a week, each with one free hour on Friday (row 6 or 12); 27 instructors.
const std::vector<Derived>& derived() {
  static const std::vector<Derived> all = {
      // The morning extended, its extra row left empty in the options.
      {"small-extended-empty", "small", emptyExtraRow, false},
      // The same empty extra row, and the zone's table accepting every instructor but 1 (no
      // ipze.txt): the repairs bring the others onto the extra row, never instructor 1.
      {"small-extended-zone-table", "small",
       [](SchoolCsv& s) {
         emptyExtraRow(s);
         for (int i = 1; i <= 27; ++i)
           s.at("zonext", i, "accepted in the extended zone  (y/n)") = i == zoneTableRefuses ? "n" : "y";
       },
       false},
      // The morning extended, its extra row full of free hours but for class 1 on Monday, whose
      // free hour stands at the first hour instead.
      {"small-extended-one-empty", "small",
       [](SchoolCsv& s) {
         s.at("date", 1, "Morning extended timetable (y/n)") = "y";
         for (int d = 1; d <= 5; ++d)
           for (int c = 1; c <= 8; ++c) s.at(options(d), 7, cls(c)) = kFree;
         s.at(options(1), 7, cls(1)) = "";
         s.at(options(1), 1, cls(1)) = kFree;
       },
       false},
      // The morning extended and filled by the options steps: class 2 has three more hours of
      // instructor 1, who accepts the extended zone, so two of its extended cells need lessons.
      {"small-extended-steps", "small",
       [](SchoolCsv& s) {
         s.at("date", 1, "Morning extended timetable (y/n)") = "y";
         s.at("col", 2, "No of hours/class a week") = "32";
         s.at("rep", 1, "c2") = "7";
         s.at("inst", 1, "Numar ore instructor pe saptamana") = "19";
         s.at("zonext", 1, "accepted in the extended zone  (y/n)") = "y";
       },
       true},
      // Six days of 4 + 4 hours, both shifts extended: every class needs lessons in its extended
      // cells on five days, the extended zone step puts them there, Saturday's included.
      {"small-six-days-both-extended", "small", extendedForEveryone("6", "4", "4", "y", "y"), true},
      // Five days of 6 + 5 hours, the afternoon extended: each afternoon class needs four lessons
      // in its extended cells, which share the morning's last row.
      {"small-afternoon-extended", "small", extendedForEveryone("5", "6", "5", "n", "y"), true},
      // The morning's empty extra row, whole-day row 7, holds two members of a group of limit 2
      // from Tuesday to Friday, in classes 1 to 4: the afternoon's first row may take no third.
      {"small-extended-morning-group", "small",
       [](SchoolCsv& s) {
         emptyExtraRow(s);
         groupOnTheExtraRow(s, 7, 1, 2, 5);
       },
       false},
      // Its twin: the afternoon extended, its extra row (whole-day row 6, the morning's last)
      // holding the two members in the afternoon classes from Monday to Thursday; the afternoon's
      // five more free hours at its last row, and Friday's one hour before.
      {"small-extended-afternoon-group", "small",
       [](SchoolCsv& s) {
         s.at("date", 1, "Afternoon extended timetable (y/n)") = "y";
         for (int c = 9; c <= 12; ++c) {
           for (int d = 1; d <= 4; ++d) s.at(options(d), 12, cls(c)) = kFree;
           s.at(options(5), 11, cls(c)) = kFree;
         }
         groupOnTheExtraRow(s, 6, 9, 1, 4);
       },
       false},
      // The morning extended beside an afternoon of one hour: whole-day row 7 is both the
      // morning's extra row and the afternoon's only row. The group of limit 2 has two members
      // there from Tuesday to Friday (morning classes 1 to 4); the afternoon classes have five
      // hours a week each, one of every member's and one of instructors 3 and 6, so every hour
      // the afternoon teaches is that shared row.
      {"small-extended-one-afternoon-hour", "small",
       [](SchoolCsv& s) {
         emptyExtraRow(s);
         groupOnTheExtraRow(s, 7, 1, 2, 5);
         s.at("date", 1, "Number of hours in the afternoon") = "1";
         for (int c = 9; c <= 12; ++c) {
           s.at(options(5), 12, cls(c)) = "";
           for (int i = 1; i <= 27; ++i)
             s.at("rep", i, cls(c)) = i == 3 || i == 6 || i == 23 || i == 24 || i == 25 ? "1" : "";
         }
         weeklyHoursFromAssignment(s, 27, 12);
       },
       false},
      // Instructors 7 and 9 (English and French, two hours in each of classes 1 to 9) in a group
      // of at most one at a time, and each in a later group of two, with 11 and with 13: the last
      // group that lists either of them does not hold him to the first.
      {"small-instructor-in-two-groups", "small", instructorsInTwoGroups, false},
      // Instructors 7, 9, 11, 13, 15, 17 and 21, who teach the morning classes, in one group of
      // at most two at a time whose member fields 3, 6 and 9 are left empty or 0: 21, the one of
      // most hours, stands in field 10, so that phase I, were it to miss him, would break the
      // limit in every version.
      {"small-group-of-ten-fields", "small",
       [](SchoolCsv& s) {
         const char* members[] = {"7", "9", "", "11", "13", "0", "15", "17", "", "21"};
         for (int m = 1; m <= 10; ++m) s.at("cond3", 1, "Instr " + std::to_string(m)) = members[m - 1];
         s.at("cond3", 1, "Maximum number instructors in group") = "2";
         s.at("cond3", 1, "The condition No :") = "1";
       },
       false},
      // No afternoon: the afternoon classes learn in the morning, their free hours on Friday's
      // last morning hour.
      {"small-morning-only", "small",
       [](SchoolCsv& s) {
         s.at("date", 1, "Number of hours in the afternoon") = "0";
         for (int c = 9; c <= 12; ++c) {
           s.at("col", c, "Class timetable (mo/an)") = "mo";
           s.at(options(5), 12, cls(c)) = "";
           s.at(options(5), 6, cls(c)) = kFree;
         }
       },
       false},
      // A group of instructors 1, 2 and 4 that lists 4 twice, at most three at a time: phase III
      // counts 4 twice, phase II once.
      {"small-group-listed-twice", "small",
       [](SchoolCsv& s) {
         const char* members[] = {"1", "2", "4", "4"};
         for (int m = 1; m <= 4; ++m) s.at("cond3", 1, "Instr " + std::to_string(m)) = members[m - 1];
         s.at("cond3", 1, "Maximum number instructors in group") = "3";
         s.at("cond3", 1, "The condition No :") = "1";
       },
       false},
      // An optional subject of seven pairs on Tuesday's third hour: instructors 7, 9, ..., 19 with
      // classes 1 to 7, each of whom teaches that class besides; the options steps place it.
      {"small-optional-seven-pairs", "small",
       [](SchoolCsv& s) {
         s.at("tbopt", 1, "Name") = "o1";
         for (int j = 1; j <= 7; ++j) {
           s.at("tbopt", 1, "c" + std::to_string(j)) = std::to_string(j);
           s.at("tbopt", 1, "i" + std::to_string(j)) = std::to_string(5 + 2 * j);
         }
         s.at("tbopt", 1, "Day") = "2";
         s.at("tbopt", 1, "Hour1") = "3";
         s.at("tbopt", 1, "Hour2") = "0";
         s.at("tbopt", 1, "Code") = "401";
       },
       true},
      // A coupling of instructors 1 and 2 in class 1 on Wednesday's third hour, in place of the
      // class's free hour on Friday.
      {"small-coupling-inside", "small",
       [](SchoolCsv& s) {
         s.at("tbcup", 1, "Name") = "c1";
         s.at("tbcup", 1, "Class") = "1";
         s.at("tbcup", 1, "Instr1") = "1";
         s.at("tbcup", 1, "Instr2") = "2";
         s.at("tbcup", 1, "Day") = "3";
         s.at("tbcup", 1, "Hour1") = "3";
         s.at("tbcup", 1, "Hour2") = "0";
         s.at("tbcup", 1, "Code") = "201";
         s.at(options(3), 3, cls(1)) = "201";
         s.at(options(5), 6, cls(1)) = "";
       },
       false},
  };
  return all;
}

const Derived* find(std::string_view name) {
  for (const Derived& d : derived())
    if (name == d.name) return &d;
  return nullptr;
}

void store(TableOptionsCells& cells) {
  if (!cells.store()) fail("the options tables were not stored: " + cells.message());
}

void expectNone(const Skipped& notes, const char* step) {
  if (!notes.empty()) fail(std::string(step) + ": " + notes.front());
}

}  // namespace

std::vector<std::string> derivedSchools() {
  std::vector<std::string> names;
  for (const Derived& d : derived()) names.emplace_back(d.name);
  return names;
}

bool isDerivedSchool(std::string_view name) { return find(name) != nullptr; }

std::string testName(std::string_view school) {
  std::string n(school);
  std::replace(n.begin(), n.end(), '-', '_');
  return n;
}

void makeEditedDataFolder(std::string_view sample, const std::function<void(SchoolCsv&)>& edit,
                          const fs::path& folder) {
  TempFolder csv;
  SchoolCsv tables(sample);
  edit(tables);
  tables.write(csv.path());
  ImportOptions options;
  options.syncToDisk = false;
  const LoadResult imported = importCsvSchool(csv.path(), folder, options);
  if (!imported.ok) fail("a school edited from " + std::string(sample) + " cannot be imported:\n" + imported.text());
}

void makeDerivedDataFolder(std::string_view name, const fs::path& folder) {
  const Derived* d = find(name);
  if (!d) fail("no derived school " + std::string(name));
  makeEditedDataFolder(d->sample, d->edit, folder);
  if (d->optionsSteps) runOptionsSteps(folder);
}

std::unique_ptr<SchoolData> loadStepTables(std::int16_t stare, const fs::path& folder) {
  auto data = std::make_unique<SchoolData>();
  ControlState control;
  control.stare = stare;
  std::string messages;
  DataChainHost host(
      *data, control, folder, [](std::string_view) {}, [&](const LoadResult& r) { messages += r.text(); });
  runLoadingPass(control, host);
  if (!messages.empty()) fail("the loading chain of an options step: " + messages);
  return data;
}

void runOptionsSteps(const fs::path& folder) {
  {
    auto data = loadStepTables(starecupsiop, folder);
    TableOptionsCells cells(folder);
    emptyOptionsTables(*data, cells);
    store(cells);
  }
  {
    auto data = loadStepTables(starecupsiop, folder);
    TableOptionsCells cells(folder);
    expectNone(addCouplingsAndOptionals(*data, cells), "couplings and optional subjects");
    store(cells);
  }
  {
    auto data = loadStepTables(stareoptiuni, folder);
    countShifts(*data);  // as the options menu does when it opens
    TableOptionsCells cells(folder);
    const FreeHours free = computeFreeHours(*data);
    std::string message;
    const auto assignment = readHoursAssignment(*data, folder, message);
    if (!assignment) fail("the hours assignment: " + message);
    hoursLeftAfterOptions(*data, *assignment, cells);
    const auto answers = readExtendedZoneAnswers(folder, message);
    if (!answers) fail("the extended zone's answers: " + message);
    expectNone(fillExtendedZone(*data, free, *answers, cells).notes, "extended zone");
    expectNone(placeFreeHours(*data, free, cells), "free hours");
    store(cells);
  }
  {
    auto data = loadStepTables(starecodidincupsiop, folder);
    TableOptionsCells cells(folder);
    expectNone(addInstructorsOfCouplings(*data, cells), "instructors of the couplings");
    store(cells);
  }
}

}  // namespace kv::test
