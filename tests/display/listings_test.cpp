// The printed listings of the input data: their headings, the columns of every item and where
// their lines break.

#include "display/listings.h"

#include <gtest/gtest.h>

#include <array>

#include "saved_files_fixture.h"

namespace kv {
namespace {

using test::atColumns;
using Lines = std::vector<std::string>;

// Runs one listing on its own recording printer and returns the lines of page one of its first
// document. The page is compared whole in the tests below, so an extra or missing empty line fails
// them too.
Lines printed(void (*listing)(const SchoolData&, Printer&), const SchoolData& data) {
  RecordingPrinter p;
  listing(data, p);
  // A failed EXPECT lets the function go on, so the accesses below use at(): with no document or
  // no page it throws, and the test fails instead of reading past the end of a vector.
  EXPECT_EQ(p.documents.size(), 1u) << "one print job";
  EXPECT_EQ(p.documents.at(0).size(), 1u) << "no page breaks of its own";
  return p.documents.at(0).at(0);
}

// The entries of classes first..last at ten-column steps from `column`, `hours` hours each.
std::vector<std::pair<int, std::string>> entries(int column, int first, int last, int hours) {
  // The column depends on the place in the line, not on the class number: entries(25, 11, 12, 3)
  // gives "11/ 3 - " at column 25 and "12/ 3 - " at column 35.
  std::vector<std::pair<int, std::string>> out;
  for (int c = first; c <= last; ++c, column += 10)
    out.push_back({column, std::to_string(c) + "/ " + std::to_string(hours) + " - "});
  return out;
}

// Instructor 2 has 12 classes, which break as 10 + 2; instructor 3 has 22, which break as 10 + 11
// + 1 and so reach a third line. The first line holds columns 25 to 115, one step less than the
// lines after it.
TEST(HoursAssignmentListing, TenEntriesOnTheFirstLineElevenOnTheNext) {
  SchoolData d;
  d.nrinstructori = 4;
  d.nrcolective = 22;
  for (int c = 1; c <= 12; ++c) d.repartizareore(2, c) = 3;  // 12 classes
  for (int c = 1; c <= 22; ++c) d.repartizareore(3, c) = 2;  // 22 classes
  // "22/ 12 - " is 9 characters long and still fits the ten-column step. It is expected at column
  // 25 although its class is the 22nd, because classes without hours take up no room.
  d.repartizareore(4, 22) = 12;                              // one class, two-digit hours
  d.repartizareore(4, 5) = -1;                               // not above 0: left out

  // The code goes in front of the items because atColumns only pads forward: an item placed after
  // one further right would be appended at the end of the line. The items are taken by value, so
  // the insertion changes a copy.
  auto line = [](int code, std::vector<std::pair<int, std::string>> items) {
    items.insert(items.begin(), {15, " " + std::to_string(code) + " "});
    return atColumns(items);
  };
  const Lines expected = {
      "",
      "",
      "                           TABLE OF HOURS  ASSIGNMENT FOR EACH INSTRUCTOR PER CLASS AND PER WEEK",
      "",
      "",
      "                    instr. code                                                                classes  /  "
      "number of hours ",
      "",
      line(1, {}),  // no hours: the code and an empty line
      "",
      line(2, entries(25, 1, 10, 3)),
      atColumns(entries(25, 11, 12, 3)),
      "",
      line(3, entries(25, 1, 10, 2)),
      atColumns(entries(25, 11, 21, 2)),  // columns 25 to 125
      atColumns(entries(25, 22, 22, 2)),
      "",
      line(4, {{25, "22/ 12 - "}}),
      "",
  };
  EXPECT_EQ(printed(printHoursAssignment, d), expected);
}

TEST(CouplingsListing, RecordsWithoutCodeAreLeftOutAndLongNamesRunOn) {
  SchoolData d;
  // The count covers record 2 as well, whose code is 0. The No column shows the record's own
  // number, so the expected rows are numbered 1 and 3, not 1 and 2.
  d.nrcuplaje = Variant::fromNumber(3);
  // The six numbers are class, first instructor, second instructor, day, first hour and second
  // hour, in the order of the printed columns.
  auto set = [&](int r, int code, const char* name, std::array<int, 6> v) {
    d.cuplajcod(r) = Variant::fromNumber(code);
    d.cuplajnume(r) = Variant::fromText(name);
    d.cuplajcolectiv(r) = Variant::fromNumber(v[0]);
    d.cuplajinstr1(r) = Variant::fromNumber(v[1]);
    d.cuplajinstr2(r) = Variant::fromNumber(v[2]);
    d.cuplajzi(r) = Variant::fromNumber(v[3]);
    d.cuplajora1(r) = Variant::fromNumber(v[4]);
    d.cuplajora2(r) = Variant::fromNumber(v[5]);
  };
  set(1, 201, "Sport", {3, 4, 5, 1, 2, 3});
  set(2, 0, "", {});
  set(3, 203, "Educatie fizica 9", {7, 12, 0, 5, 6, 0});  // 17 characters: past column 55

  // The name of record 3 starts at column 41 and ends at 57, so the class can no longer start at
  // 55 on that line. It goes to column 55 of the next line, and the remaining fields follow it
  // there.
  const Lines expected = {
      "",
      "",
      "                                          COUPLINGS  TABLE",
      "",
      "",
      atColumns({{15, "No"},
                 {25, "Code"},
                 {41, "Name"},
                 {55, "Class"},
                 {67, "instr1"},
                 {81, "instr2"},
                 {96, "day"},
                 {111, "Hour1"},
                 {127, "Hour2"}}),
      "",
      atColumns({{15, " 1 "},
                 {25, " 201 "},
                 {41, "Sport"},
                 {55, " 3 "},
                 {67, " 4 "},
                 {81, " 5 "},
                 {96, " 1 "},
                 {111, " 2 "},
                 {127, " 3 "}}),
      atColumns({{15, " 3 "}, {25, " 203 "}, {41, "Educatie fizica 9"}}),
      atColumns({{55, " 7 "}, {67, " 12 "}, {81, " 0 "}, {96, " 5 "}, {111, " 6 "}, {127, " 0 "}}),
  };
  EXPECT_EQ(printed(printCouplingsTable, d), expected);
}

// Of the seven class and seven instructor places of record 1, just the first of each is filled,
// and the second hour is left unset too; the unset fields are expected as " 0 ".
TEST(OptionalSubjectsListing, EmptyClassAndInstructorFieldsPrintZero) {
  SchoolData d;
  // Record 2 is within the count but adds no line to the expected page, which ends with the row of
  // record 1.
  d.nroptionale = Variant::fromNumber(2);
  d.optionalcod(1) = Variant::fromNumber(401);
  d.optionalnume(1) = Variant::fromText("Informatica");
  d.optionalcolectiv(1)(1) = Variant::fromNumber(9);
  d.optionalinstr(1)(1) = Variant::fromNumber(17);
  d.optionalzi(1) = Variant::fromNumber(3);
  d.optionalora1(1) = Variant::fromNumber(5);
  // Record 2 has no code: an empty row of the table.

  std::vector<std::pair<int, std::string>> heads = {{15, "No"}, {24, "code"}, {35, "name"}};
  std::vector<std::pair<int, std::string>> row = {{15, " 1 "}, {24, " 401 "}, {35, "Informatica"}};
  // Headings and values are built in step so that they share their columns: classes at 46, 52 and
  // so on to 82, then instructors at 92 to 128. The groups must be added from left to right, since
  // atColumns does not sort.
  for (int j = 1; j <= 7; ++j) {
    heads.push_back({40 + 6 * j, "c" + std::to_string(j)});
    row.push_back({40 + 6 * j, j == 1 ? " 9 " : " 0 "});
  }
  for (int j = 1; j <= 7; ++j) {
    heads.push_back({86 + 6 * j, "i" + std::to_string(j)});
    row.push_back({86 + 6 * j, j == 1 ? " 17 " : " 0 "});
  }
  heads.insert(heads.end(), {{136, "day"}, {144, "hour1"}, {150, "hour2"}});
  row.insert(row.end(), {{136, " 3 "}, {144, " 5 "}, {150, " 0 "}});
  const Lines expected = {
      "",
      "",
      "                                 OPTIONAL  SUBJECTS  TABLE",
      "",
      "",
      atColumns({{58, "class code"}, {104, "instructors code"}}),
      atColumns(heads),
      "",
      atColumns(row),
  };
  EXPECT_EQ(printed(printOptionalSubjectsTable, d), expected);
}

TEST(ClassesAndInstructorsTables, RowsDoubleSpacedUnderTheirHeadings) {
  SchoolData d;
  d.nrcolective = 2;
  d.numecolective(1) = "9A";
  d.orecolective(1) = 30;
  d.programcolective(1) = "DI";
  d.numecolective(2) = "12B";
  d.orecolective(2) = 28;
  d.programcolective(2) = "seara";  // a shift typed otherwise stays as typed
  // Numbers are expected with a blank on both sides and texts without, so the digits of a code
  // stand one column to the right of its heading.
  const Lines classes = {
      "",
      "",
      "             THE TABLE OF CLASSES",
      "",
      atColumns({{19, "CLASS"}, {33, "CLASS"}, {51, "NO OF HOURS"}, {72, "CLASS TIMETABLE"}}),
      atColumns({{19, "CODE"}, {33, "NAME"}, {51, "CLASS A WEEK"}, {72, "(MO / AN)"}}),
      "",
      atColumns({{19, " 1 "}, {33, "9A"}, {51, " 30 "}, {72, "DI"}}),
      "",
      atColumns({{19, " 2 "}, {33, "12B"}, {51, " 28 "}, {72, "seara"}}),
      "",
  };
  EXPECT_EQ(printed(printClassesTable, d), classes);

  // The names and hours of both classes stay filled in, so this shows that the count alone decides
  // how many rows are printed. The first 7 lines run from the top of the page to the empty line
  // under the headings.
  d.nrcolective = 0;
  const Lines headingsOnly(classes.begin(), classes.begin() + 7);
  EXPECT_EQ(printed(printClassesTable, d), headingsOnly);

  d.nrinstructori = 1;
  d.numeinstructori(1) = "Popescu";
  d.prenumeinstructori(1) = "Maria";
  d.disciplineinstructori(1) = "Limba romana";
  d.oreinstructori(1) = 18;
  const Lines instructors = {
      "",
      "",
      "             TEACHERS TABLE",
      "",
      atColumns({{19, "COD"}, {110, "NR OF HOURS"}}),
      atColumns({{19, "CODE"}, {40, "NAME"}, {60, "SUMAMES"}, {83, "SUBJECT"}, {110, "INSTRUCTOR A WEEK"}}),
      "",
      atColumns({{22, " 1 "}, {40, "Popescu"}, {60, "Maria"}, {83, "Limba romana"}, {110, " 18 "}}),
      "",
  };
  EXPECT_EQ(printed(printInstructorsTable, d), instructors);
}

}  // namespace
}  // namespace kv
