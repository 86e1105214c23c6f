// The instructors' timetables: the class timetable turned around, over the couplings and
// optional subjects, in bands of instructors on the window and on the printer.

#include <gtest/gtest.h>

#include "display/display_fixture.h"

namespace kv::test {
namespace {

using Lines = std::vector<std::string>;

// Four instructors; 3 morning and 2 afternoon hours. Instructors 3 and 4 share a coupling on
// Monday hour 2, where instructor 3 also has class 3; 1 and 2 an optional subject in hour 3.
class FourInstructors : public DisplayTest {
 protected:
  void SetUp() override {
    makeSchool(SchoolShape{});
    cell(1, 1, 1, 1), cell(1, 1, 2, 2);
    cell(1, 2, 1, 201), cell(1, 2, 2, 500), cell(1, 2, 3, 3);
    cell(1, 3, 1, 401), cell(1, 3, 2, 4);
    cell(1, 4, 4, 4), cell(1, 5, 5, 1);
    addCoupling(201, "CUPLAJ", 3, 4, 1, 2, 0);
    addOptional(401, "OPT-A", {1, 2}, 1, 3, 0);
    save();
  }
};

TEST_F(FourInstructors, MondayOnTheWindowByCodes) {
  display(1, {"1", "4", "", "m"});
  EXPECT_EQ(screen.asked[0].prompt,
            "DISPLAY INSTRUCTORS' TIMETABLE\n\n                        FROM CODE   :\n\n"
            "                   ( values between 1 si 4 )");
  EXPECT_EQ(screen.asked[0].defaultAnswer, "1");
  EXPECT_EQ(screen.asked[1].prompt,
            "DISPLAY INSTRUCTORS' TIMETABLE\n\n                            TO CODE   :\n\n"
            "                     ( values between 1 si 4 )");
  EXPECT_EQ(screen.asked[1].defaultAnswer, "4");
  const Lines monday = {
      "    INSTRUCTORS' TIMETABLE",
      "   M O N D A Y",
      "   The code of the instructors' :",
      at({{13, "1"}, {20, "2"}, {27, "3"}, {34, "4"}}),
      "",
      "",
      at({{1, " hour  1 "}, {13, "1"}, {20, "2"}, {28, "*"}, {35, "*"}}),
      // The coupling's name where the instructor has no class; the class where L.txt places one.
      at({{1, " hour  2 "}, {14, "*"}, {21, "*"}, {27, "3"}, {34, "CUPLAJ"}}),
      at({{1, " hour  3 "}, {13, "OPT-A"}, {20, "OPT-A"}, {28, "*"}, {34, "2"}}),
      "",  // before the first afternoon row
      at({{1, " hour  4 "}, {14, "*"}, {21, "*"}, {28, "*"}, {34, "4"}}),
      at({{1, " hour  5 "}, {13, "5"}, {21, "*"}, {28, "*"}, {35, "*"}}),
  };
  auto pages = screensAtBoxes(screen);
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[2], monday);
  for (const ScreenEvent& e : screen.texts())
    EXPECT_EQ(e.color, e.text == "*" ? rgb(255, 0, 0) : rgb(0, 0, 200)) << e.text;
}

TEST_F(FourInstructors, MondayOnTheWindowByNames) {
  display(2, {"1", "4", "m"});
  Lines page = screensAtBoxes(screen)[2];
  ASSERT_GE(page.size(), 9u);
  EXPECT_EQ(page[2], "   The code of the instructors' :");
  EXPECT_EQ(page[3], at({{20, "1"}, {40, "2"}, {60, "3"}, {80, "4"}}));
  EXPECT_EQ(page[4], at({{20, "Name1"}, {40, "Name2"}, {60, "Name3"}, {80, "Name4"}}));
  EXPECT_EQ(page[5], at({{20, "First1"}, {40, "First2"}, {60, "First3"}, {80, "First4"}}));
  EXPECT_EQ(page[8], at({{1, " hour  1 "}, {20, "Class1"}, {40, "Class2"}, {61, "*"}, {81, "*"}}));
  EXPECT_EQ(page[9], at({{1, " hour  2 "}, {21, "*"}, {41, "*"}, {60, "Class3"}, {80, "CUPLAJ"}}));
}

TEST_F(FourInstructors, PrintedByCodesAndByNames) {
  struct PrintCase {
    int modafisare;
    Lines head;  // the heading rows of a day
    std::string firstRow;
  };
  const PrintCase cases[] = {
      {3,
       {at({{14, "1"}, {21, "2"}, {28, "3"}, {35, "4"}})},
       at({{1, " hour  1 "}, {14, "1"}, {21, "2"}, {29, "*"}, {36, "*"}})},
      {4,
       {at({{40, "Name1"}, {60, "Name2"}, {80, "Name3"}, {100, "Name4"}}),
        at({{40, "First1"}, {60, "First2"}, {80, "First3"}, {100, "First4"}})},
       at({{1, " hour  1 "}, {40, "Class1"}, {60, "Class2"}, {81, "*"}, {101, "*"}})},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.modafisare);
    printer = RecordingPrinter();
    screen = ScriptedScreen();
    display(c.modafisare, {"1", "4", "100", "80"});
    EXPECT_EQ(screen.asked[2].prompt, "MAXIMUM NUMBER OF CHARACTERS (CAPITAL LETTERS)\nON A LINE\nPRINT PREVIEW:");
    EXPECT_EQ(printer.names, (std::vector<std::string>{c.modafisare == 3 ? "timetable-instructors-by-codes"
                                                                         : "timetable-instructors-by-names"}));
    ASSERT_EQ(printer.sheets.size(), 1u);
    EXPECT_EQ(printer.sheets[0].lines, 80);
    EXPECT_EQ(printer.sheets[0].width, 150);
    auto pages = printedPages(printer);
    ASSERT_EQ(pages.size(), 1u);
    Lines expected = {"", "", "", "", "", "                          M O N D A Y"};
    expected.insert(expected.end(), c.head.begin(), c.head.end());
    expected.push_back("");
    expected.push_back(c.firstRow);
    const Lines& page = pages[0];
    ASSERT_GT(page.size(), expected.size());
    EXPECT_EQ(Lines(page.begin(), page.begin() + static_cast<long>(expected.size())), expected);
    // Two empty lines before the first afternoon row, two after each day, three after the band.
    auto row4 =
        std::find_if(page.begin(), page.end(), [](const std::string& l) { return l.rfind("         4 ", 0) == 0; });
    ASSERT_NE(row4, page.end());
    EXPECT_EQ(*(row4 - 1), "");
    EXPECT_EQ(*(row4 - 2), "");
    EXPECT_NE(*(row4 - 3), "");
    EXPECT_EQ(Lines(page.end() - 4, page.end()), (Lines{"", "", "", ""}));
    EXPECT_EQ(std::count(page.begin(), page.end(), "                          T U E S D A Y"), 1);
  }
}

TEST_F(FourInstructors, CodeRangeRefusals) {
  // FROM 0 and letters refused; two blanks and 7 accepted; TO below FROM refused.
  display(1, {"0", "abc", "  7", "5", "201", "7", "m"});
  ASSERT_EQ(screen.asked.size(), 7u);
  EXPECT_EQ(screen.asked[3].prompt,
            "DISPLAY INSTRUCTORS' TIMETABLE\n\n                            TO CODE   :\n\n"
            "                     ( values between   7 si 4 )");
  auto boxes = screensAtBoxes(screen);
  Lines before = boxes[5];
  EXPECT_EQ(std::count(before.begin(), before.end(), "ATTENTION TO CODE !"), 4);
  // Instructor 7 is above the saved ones: one band of one column of empty cells.
  Lines page = boxes[6];
  EXPECT_EQ(page[3], at({{13, "7"}}));
  EXPECT_EQ(page[6], at({{1, " hour  1 "}, {14, "*"}}));
}

TEST_F(FourInstructors, PrinterWidthWithoutRoomForOneInstructorIsAskedAgain) {
  // Codes 1 to 4 in columns of 7: a line of 1.5 x 4 = 6 characters takes 1 + Int(28 / 6) = 5
  // bands of none; 1.5 x 6 = 9 takes 1 + Int(28 / 9) = 4 bands of one.
  display(3, {"1", "4", "4", "6", "80"});
  EXPECT_EQ(screen.asked.size(), 5u);
  EXPECT_EQ(screensAtBoxes(screen)[3].back(), "ATTENTION TO THE LINE WIDTH !");
  auto lines = printer.allLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "                          M O N D A Y"), 4);
}

TEST_F(DisplayTest, BandsOfInstructors) {
  SchoolShape s;
  s.days = 1;
  s.instructors = 30;
  makeSchool(s);
  save();
  struct BandCase {
    int modafisare;
    int column;  // width of a column
    std::vector<std::pair<int, int>> bands;
  };
  // 30 codes: 3 bands of 10 by codes; by names 1 + Int(600 / 90) = 7 bands of 4 and an eighth of 2.
  const BandCase cases[] = {
      {1, 7, {{1, 10}, {11, 20}, {21, 30}}},
      {2, 20, {{1, 4}, {5, 8}, {9, 12}, {13, 16}, {17, 20}, {21, 24}, {25, 28}, {29, 30}}},
  };
  for (const BandCase& c : cases) {
    SCOPED_TRACE(c.modafisare);
    screen = ScriptedScreen();
    screen.answers({"1", "30"});
    for (std::size_t b = 0; b < c.bands.size(); ++b) screen.answer("");
    screen.answer("N");
    TimetableDisplay(program, screen, printer).run(c.modafisare);
    EXPECT_EQ(screen.pendingAnswers(), 0u);
    auto pages = screensAtBoxes(screen);
    ASSERT_EQ(pages.size(), 2 + c.bands.size() + 1);
    for (std::size_t b = 0; b < c.bands.size(); ++b) {
      std::string heading;
      for (int i = c.bands[b].first, k = 1; i <= c.bands[b].second; ++i, ++k)
        heading = at({{1, heading}, {c.column * k + (c.column == 7 ? 6 : 0), std::to_string(i)}});
      EXPECT_EQ(pages[2 + b][3], heading);
    }
  }
}

struct MatrixCase {
  const char* what;
  std::vector<std::array<int, 5>> couplings;  // code, day, hour1, hour2, instructor
  std::vector<std::pair<int, int>> named;     // (slot, instructor) that show a name
};

// Names of couplings in the instructors' matrix; 5 rows a day.
TEST_F(DisplayTest, CouplingsPlacedInTheMatrix) {
  const MatrixCase cases[] = {
      {"both hours", {{201, 2, 1, 3, 1}}, {{6, 1}, {8, 1}}},
      {"second hour only", {{201, 2, 0, 3, 1}}, {{8, 1}}},
      {"hour past the day runs into the next", {{201, 1, 7, 0, 2}}, {{7, 2}}},
      // No day: the slot falls before the first; the later couplings are still shown.
      {"no day", {{201, 0, 2, 3, 1}, {202, 1, 1, 0, 2}}, {{1, 2}}},
      {"no day, hour past a day", {{201, 0, 6, 0, 3}}, {{1, 3}}},
      {"day 7, past the week, shows nowhere", {{201, 7, 1, 2, 1}}, {}},
  };
  for (const MatrixCase& c : cases) {
    SCOPED_TRACE(c.what);
    program = Program();
    program.folder = temp.path();
    makeSchool(SchoolShape{});
    save();
    for (const auto& [code, day, h1, h2, instr] : c.couplings)
      addCoupling(code, "C" + std::to_string(code), instr, 0, day, h1, h2);
    screen = ScriptedScreen();
    const auto& m = display(1, {"1", "4", "m"}).matriceinstructori();
    std::vector<std::pair<int, int>> named;
    for (int s = 1; s <= 10; ++s)
      for (int i = 1; i <= 4; ++i)
        if (m(s, i).isText()) named.push_back({s, i});
    EXPECT_EQ(named, c.named);
  }
}

TEST_F(DisplayTest, OptionalSubjectsPlaceEveryInstructor) {
  SchoolShape s;
  s.instructors = 8;
  makeSchool(s);
  save();
  addOptional(401, "OPT", {1, 2, 3, 4, 5, 6, 7}, 2, 2, 4);
  const auto& m = display(1, {"1", "8", "m"}).matriceinstructori();
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(m(7, i).toText(), "OPT");
    EXPECT_EQ(m(9, i).toText(), "OPT");
  }
  EXPECT_EQ(m(7, 8).toDouble(), 0);
  EXPECT_EQ(engine->numecupopt()(401), "OPT");
}

}  // namespace
}  // namespace kv::test
