// The class timetables of a shift, on the window and on the printer, by codes and by names.

#include <gtest/gtest.h>

#include "display/display_fixture.h"

namespace kv::test {
namespace {

using Lines = std::vector<std::string>;

// Three morning classes (3 hours) and two afternoon classes (2 hours) over two days; a coupling,
// an optional subject, free hours and empty cells on Monday.
class SmallSchool : public DisplayTest {
 protected:
  void SetUp() override {
    makeSchool(SchoolShape{});
    cell(1, 1, 1, 1), cell(1, 1, 2, 2);
    cell(1, 2, 1, 201), cell(1, 2, 2, 500), cell(1, 2, 3, 3);
    cell(1, 3, 1, 401), cell(1, 3, 2, 4);
    cell(1, 4, 4, 4), cell(1, 5, 4, 500), cell(1, 5, 5, 1);
    cell(2, 1, 3, 2), cell(2, 4, 5, 3);
    addCoupling(201, "CUPLAJ", 3, 4, 1, 2, 0);
    addOptional(401, "OPT-A", {1, 2}, 1, 3, 0);
    save();
  }
};

struct ScreenCase {
  int modafisare;
  Lines mondayPage;
};

TEST_F(SmallSchool, MondayPageOfEachScreenCase) {
  const ScreenCase cases[] = {
      {5,
       {"", "   THE TIMETABLE OF THE CLASSES IN THE MORNING", "   DAY 1", "   Classes codees :",
        at({{13, "1"}, {20, "2"}, {27, "3"}}), "", at({{1, "  hour  1 "}, {13, "1"}, {20, "2"}, {27, "*"}}),
        at({{1, "  hour  2 "}, {13, "201"}, {20, "500"}, {27, "3"}}),
        at({{1, "  hour  3 "}, {13, "401"}, {20, "4"}, {27, "*"}})}},
      {6,
       {"", "   THE TIMETABLE OF THE CLASSES IN THE AFTERNOON", "   DAY 1",
        "   Classes codees :", at({{13, "4"}, {20, "5"}}), "", at({{1, "  hour  1 "}, {13, "4"}, {20, "*"}}),
        at({{1, "  hour  2 "}, {13, "500"}, {20, "1"}})}},
      {7,
       {"", "   THE TIMETABLE OF THE CLASSES IN THE MORNING", "   M O N D A Y",
        "   The code and name of the class :", at({{24, "1 - Class1"}, {48, "2 - Class2"}, {72, "3 - Class3"}}), "",
        at({{1, "  hour  1 "}, {24, "Subject1"}, {48, "Subject2"}, {72, "*"}}),
        at({{1, "  hour  2 "}, {24, "CUPLAJ"}, {48, "---"}, {72, "Subject3"}}),
        at({{1, "  hour  3 "}, {24, "OPT-A"}, {48, "Subject4"}, {72, "*"}})}},
      {8,
       {"", "   THE TIMETABLE OF THE CLASSES IN THE AFTERNOON", "   M O N D A Y",
        "   The code and name of the class :", at({{24, "4 - Class4"}, {48, "5 - Class5"}}), "",
        at({{1, "  hour  1 "}, {24, "Subject4"}, {48, "*"}}), at({{1, "  hour  2 "}, {24, "---"}, {48, "Subject1"}})}},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.modafisare);
    screen = ScriptedScreen();
    // Monday, then "m" on Tuesday: back to the display menu.
    display(c.modafisare, {"", "m"});
    auto pages = screensAtBoxes(screen);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], c.mondayPage);
    EXPECT_EQ(screen.asked[0].prompt, " Press Enter\n m - for MENU DISPLAY TIETABLE");
    EXPECT_EQ(screen.asked[0].defaultAnswer, "");
    EXPECT_EQ(screen.asked[0].x, 9000);
    EXPECT_EQ(screen.asked[0].y, 8300);
    EXPECT_TRUE(printer.documents.empty());
  }
}

TEST_F(SmallSchool, EmptyCellsAreRedStarsAndTheRestBlue) {
  struct Mark {
    int modafisare;
    Rgb star;
  };
  for (Mark m : {Mark{5, rgb(250, 0, 0)}, Mark{7, rgb(255, 0, 0)}}) {
    screen = ScriptedScreen();
    display(m.modafisare, {"m"});
    for (const ScreenEvent& e : screen.texts()) EXPECT_EQ(e.color, e.text == "*" ? m.star : rgb(0, 0, 200)) << e.text;
  }
}

TEST_F(SmallSchool, PrintedMorningByCodesAndByNames) {
  const Lines headings = {"", "   M O N D A Y", at({{24, "Class1"}, {48, "Class2"}, {72, "Class3"}})};
  struct PrintCase {
    int modafisare;
    Lines monday;  // the rows of Monday under the headings
  };
  const PrintCase cases[] = {
      {9,
       {"", at({{1, "  hour  1 "}, {24, "1"}, {48, "2"}, {72, "*"}}), "",
        at({{1, "         2 "}, {24, "201"}, {48, "500"}, {72, "3"}}), "",
        at({{1, "         3 "}, {24, "401"}, {48, "4"}, {72, "*"}})}},
      {11,
       {"", at({{1, "  hour  1 "}, {24, "Subject1"}, {48, "Subject2"}, {72, "*"}}), "",
        at({{1, "         2 "}, {24, "CUPLAJ"}, {48, "FREE"}, {72, "Subject3"}}), "",
        at({{1, "         3 "}, {24, "OPT-A"}, {48, "Subject4"}, {72, "*"}})}},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.modafisare);
    screen = ScriptedScreen();
    printer = RecordingPrinter();
    display(c.modafisare, {"100", "80"});
    EXPECT_EQ(screen.asked[0].prompt, "MAXIMUM NUMBER OF CHARACTERS (CAPITAL LETTERS)\nON A LINE\n PRINT PREVIEW :");
    EXPECT_EQ(screen.asked[0].defaultAnswer, "100");
    EXPECT_EQ(screen.asked[1].prompt, "NUMBER OF LINES");
    EXPECT_EQ(screen.asked[1].defaultAnswer, "80");
    // The document is named after its version, on a sheet of the answered lines and width.
    EXPECT_EQ(printer.names, (std::vector<std::string>{c.modafisare == 9 ? "timetable-morning-classes-by-codes"
                                                                         : "timetable-morning-classes-by-names"}));
    ASSERT_EQ(printer.sheets.size(), 1u);
    EXPECT_EQ(printer.sheets[0].lines, 80);
    EXPECT_EQ(printer.sheets[0].width, 150);
    auto pages = printedPages(printer);
    ASSERT_EQ(pages.size(), 1u);  // 80 lines hold Int(80 / 10) days, capped at the 2 days
    Lines expected = {"", ""};
    expected.insert(expected.end(), headings.begin(), headings.end());
    expected.insert(expected.end(), c.monday.begin(), c.monday.end());
    ASSERT_GE(pages[0].size(), expected.size());
    EXPECT_EQ(Lines(pages[0].begin(), pages[0].begin() + static_cast<long>(expected.size())), expected);
    // Tuesday follows on the same sheet, and the band ends with an empty line.
    EXPECT_EQ(pages[0][expected.size() + 1], "   T U E S D A Y");
    EXPECT_EQ(pages[0].back(), "");
    EXPECT_EQ(pages[0].size(), 2 + 2 * 9 + 1u);
    // The window only showed the title of the last day while printing.
    EXPECT_EQ(screenNow(screen), (Lines{"   THE TIMETABLE OF THE CLASSES IN THE MORNING"}));
  }
}

TEST_F(SmallSchool, DaysPerSheet) {
  struct SheetCase {
    std::string lines;
    std::vector<std::size_t> dayLinesPerPage;  // the lines of each sheet
  };
  // 3 rows a day: a sheet holds Int(lines / 10) days, at most the 2 days of the school; none
  // left for a day means each day starts a sheet, the first one included.
  const SheetCase cases[] = {
      {"80", {2 + 9 + 9 + 1}},
      {"20", {2 + 9 + 9 + 1}},
      {"12", {2 + 9, 9 + 1}},
      {"5", {2, 9, 9 + 1}},
  };
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(c.lines);
    printer = RecordingPrinter();
    auto& d = display(9, {"100", c.lines});
    EXPECT_EQ(d.zilepagina(), std::min(2, std::stoi(c.lines) / 10));
    auto pages = printedPages(printer);
    std::vector<std::size_t> sizes;
    for (const auto& p : pages) sizes.push_back(p.size());
    EXPECT_EQ(sizes, c.dayLinesPerPage);
  }
}

TEST_F(SmallSchool, PrinterQuestionsAnsweredWithNothingPrintNothing) {
  for (auto answers : {std::vector<std::string>{"0"}, {""}, {"abc"}, {"100", "0"}, {"100", ""}}) {
    screen = ScriptedScreen();
    printer = RecordingPrinter();
    for (const auto& a : answers) screen.answer(a);
    TimetableDisplay(program, screen, printer).run(10);
    EXPECT_EQ(screen.pendingAnswers(), 0u);
    EXPECT_TRUE(printer.allLines().empty());
    EXPECT_NE(screenNow(screen).back().find("*** SHOW TIMETABLE ***"), std::string::npos);
  }
}

// A width that leaves no room for one column of 24 would never end a band: asked again.
TEST_F(SmallSchool, PrinterWidthTooNarrowIsAskedAgain) {
  display(11, {"27", "-40", "28", "80"});
  EXPECT_EQ(screen.asked.size(), 4u);
  EXPECT_EQ(screen.asked[2].prompt, screen.asked[0].prompt);
  EXPECT_EQ(screen.asked[3].prompt, "NUMBER OF LINES");
  auto window = screensAtBoxes(screen)[2];
  EXPECT_EQ(std::count(window.begin(), window.end(), "ATTENTION TO THE LINE WIDTH !"), 2);
  // Width 28 gives Int((42 - 17) / 24) = 1 class a band: three bands of one class.
  auto lines = printer.allLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "   M O N D A Y"), 3);
  EXPECT_EQ(printer.documents.size(), 1u);
}

// The two printer answers are read as every other answer (exponents, &H and &O included); a
// line or a page of any size gives one band and one sheet; a negative number of lines starts a
// sheet every day, and only 0 ends the display.
TEST_F(SmallSchool, PrinterAnswersOfEveryForm) {
  struct AnswerCase {
    std::string width, lines;
    int bands;
    std::vector<std::size_t> dayLinesPerPage;
  } cases[] = {
      {"1E2", "80", 1, {2 + 9 + 9 + 1}},      {"&H64", "&H50", 1, {2 + 9 + 9 + 1}},
      {"&O144", "8E1", 1, {2 + 9 + 9 + 1}},   {"34359738380", "80", 1, {2 + 9 + 9 + 1}},
      {"1E300", "1E300", 1, {2 + 9 + 9 + 1}}, {"100", "34359738380", 1, {2 + 9 + 9 + 1}},
      {"100", "-3", 1, {2, 9, 9 + 1}},        {"100", "-1E300", 1, {2, 9, 9 + 1}},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.width + " / " + c.lines);
    screen = ScriptedScreen();
    printer = RecordingPrinter();
    display(9, {c.width, c.lines});
    EXPECT_EQ(screen.asked.size(), 2u);
    auto lines = printer.allLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "   M O N D A Y"), c.bands);
    std::vector<std::size_t> sizes;
    for (const auto& p : printedPages(printer)) sizes.push_back(p.size());
    EXPECT_EQ(sizes, c.dayLinesPerPage);
  }
}

TEST_F(SmallSchool, ScreenCasesEndWithTheTableOfUnplacedHours) {
  // Case 5 explains the table and shows it; case 7 asks whether to print it.
  display(5, {"", "", "", "N"});
  EXPECT_EQ(screen.asked[2].prompt, "Press Enter");
  EXPECT_EQ(screen.asked.size(), 4u);
  EXPECT_EQ(screen.asked[3].prompt, "Display table with printing ? (Y/N)");

  screen = ScriptedScreen();
  display(7, {"", "", "N"});
  EXPECT_EQ(screen.asked.size(), 3u);
  EXPECT_EQ(screen.asked[2].prompt, "Display table with printing ? (Y/N)");
  EXPECT_EQ(screen.asked[2].defaultAnswer, "N");
}

TEST_F(SmallSchool, MAtTheFirstPageEndsTheDisplayAtOnce) {
  for (const char* m : {"m", "M"}) {
    screen = ScriptedScreen();
    display(5, {m});
    EXPECT_EQ(screen.asked.size(), 1u);
    EXPECT_EQ(program.data.nrinstructori, 4);
  }
}

TEST_F(DisplayTest, NoAfternoonHours) {
  SchoolShape s;
  s.afternoonHours = 0;
  s.afternoonClasses = 0;
  makeSchool(s);
  save();
  for (int mod : {6, 8, 10, 12}) {
    screen = ScriptedScreen();
    display(mod, {"whatever"});
    ASSERT_EQ(screen.asked.size(), 1u);
    EXPECT_EQ(screen.asked[0].prompt, "Press Enter");
    EXPECT_EQ(screen.asked[0].x, 9500);
    auto lines = screen.lines();
    EXPECT_EQ(lines[lines.size() - 2], "         There is no schedule in the afternoon");
    EXPECT_EQ(lines.back(), "         For –DISPLAY MENU - press Enter");
    EXPECT_EQ(screen.texts()[screen.texts().size() - 2].y, 4000);
  }
  EXPECT_TRUE(printer.allLines().empty());
}

// 25 morning classes take two blocks a row; on the window ten classes make a band.
TEST_F(DisplayTest, BandsOfClassesAndTheirBlocks) {
  SchoolShape s;
  s.days = 1;
  s.morningHours = 1;
  s.morningClasses = 25;
  s.afternoonClasses = 30;
  s.afternoonHours = 1;
  s.instructors = 30;
  makeSchool(s);
  for (int c = 1; c <= 25; ++c) cell(1, 1, c, c);
  for (int c = 26; c <= 55; ++c) cell(1, 2, c, c - 25);
  save();

  display(5, {"", "", "m"});
  auto pages = screensAtBoxes(screen);
  ASSERT_EQ(pages.size(), 3u);
  const Lines headings = {at({{13, "1"},
                              {20, "2"},
                              {27, "3"},
                              {34, "4"},
                              {41, "5"},
                              {48, "6"},
                              {55, "7"},
                              {62, "8"},
                              {69, "9"},
                              {76, "10"}}),
                          at({{13, "11"},
                              {20, "12"},
                              {27, "13"},
                              {34, "14"},
                              {41, "15"},
                              {48, "16"},
                              {55, "17"},
                              {62, "18"},
                              {69, "19"},
                              {76, "20"}}),
                          at({{13, "21"}, {20, "22"}, {27, "23"}, {34, "24"}, {41, "25"}})};
  for (std::size_t b = 0; b < 3; ++b) {
    EXPECT_EQ(pages[b][4], headings[b]);
    // Each class is taught by the instructor of its own number: the row repeats the headings.
    EXPECT_EQ(pages[b][6].substr(10), headings[b].substr(10));
  }

  // By names three classes make a band; the afternoon's first class is class 26 of the whole list.
  screen = ScriptedScreen();
  display(8, {"m"});
  EXPECT_EQ(screensAtBoxes(screen)[0][4], at({{24, "26 - Class26"}, {48, "27 - Class27"}, {72, "28 - Class28"}}));
}

}  // namespace
}  // namespace kv::test
