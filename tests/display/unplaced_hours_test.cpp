// The table of the hours left unplaced, after the screen displays: on the window with its
// pauses, on the printer two entries a line.

#include <gtest/gtest.h>

#include "display/display_fixture.h"

namespace kv::test {
namespace {

using Lines = std::vector<std::string>;

const std::string kTitle = "  TABLE WITH THE INSTRUCTORS WITH NON-PROGRAMMED HOURS";
const std::string kAsk = "Display table with printing ? (Y/N)";

// Instructor 1 has 2 hours left in class 2, instructor 2 one in class 3, instructor 4 three in
// class 1; instructor 1 also one in the afternoon class 4.
class ThreeEntries : public DisplayTest {
 protected:
  void SetUp() override {
    makeSchool(SchoolShape{});
    program.data.repartizareore(1, 2) = 2;
    program.data.repartizareore(2, 3) = 1;
    program.data.repartizareore(4, 1) = 3;
    program.data.repartizareore(1, 4) = 1;
    save();
  }
  // Each entry ends in "  -  "; the laid-out lines lose their trailing blanks.
  const std::string e1 = "   INSTR.  1  AT CLASS  2    2  HOURS  -";
  const std::string e2 = "   INSTR.  2  AT CLASS  3    1  HOURS  -";
  const std::string e3 = "   INSTR.  4  AT CLASS  1    3  HOURS  -";
  const std::string e1e2 = e1 + "  " + e2;
};

TEST_F(ThreeEntries, OnTheWindowTwoEntriesALine) {
  // Two pages of the morning timetable, the explanation, the table, then the question again.
  display(5, {"", "", "", "N"});
  auto boxes = screensAtBoxes(screen);
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(screen.asked[2].prompt, "Press Enter");
  const Lines& explanation = boxes[2];
  EXPECT_EQ(Lines(explanation.end() - 4, explanation.end()),
            (Lines{"   IF THERE ARE INSTRUCTORS WITH NON PROGRAMMED HOURS", "   THERE WILL BE DISPLAYED A TABLE WITH",
                   "   THE INSTRUCTOR, THE CLASS AND THE NUMBER OF HOURS", "   WITH NON PROGRAMMED."}));
  EXPECT_EQ(boxes[3], (Lines{"", kTitle, "", e1e2, e3}));
  EXPECT_EQ(screen.asked[3].prompt, kAsk);
  EXPECT_EQ(screen.asked[3].defaultAnswer, "N");
  EXPECT_EQ(screen.asked[3].x, 9000);
  EXPECT_TRUE(printer.documents.empty());
}

TEST_F(ThreeEntries, PrintedAfterTheWindowTable) {
  for (const char* yes : {"Y", "y", "D", "d"}) {
    SCOPED_TRACE(yes);
    screen = ScriptedScreen();
    printer = RecordingPrinter();
    display(5, {"", "", "", yes});
    ASSERT_EQ(printer.documents.size(), 1u);
    EXPECT_EQ(printedPages(printer)[0], (Lines{"", "", kTitle, "", e1e2, e3}));
    // While printing the window shows the odd entries, one a line.
    EXPECT_EQ(screenNow(screen), (Lines{"", kTitle, "", e1, e3}));
  }
}

TEST_F(ThreeEntries, AnswersOtherThanYesPrintNothing) {
  for (const char* no : {"N", "", "yes", " Y"}) {
    screen = ScriptedScreen();
    printer = RecordingPrinter();
    display(7, {"", "", no});
    EXPECT_TRUE(printer.allLines().empty());
  }
}

// After an instructors' timetable the table is always the morning one.
TEST_F(ThreeEntries, AfterTheInstructorsItIsTheMorningTable) {
  display(1, {"1", "4", "", "", "Y"});
  EXPECT_EQ(printedPages(printer)[0], (Lines{"", "", kTitle, "", e1e2, e3}));
}

TEST_F(DisplayTest, AfternoonTableNumbersTheClassesAfterTheMorning) {
  SchoolShape s;
  s.days = 1;
  s.morningClasses = 20;
  s.afternoonClasses = 6;
  makeSchool(s);
  program.data.repartizareore(1, 25) = 2;
  program.data.repartizareore(3, 21) = 1;
  save();
  display(6, {"", "", "N"});
  EXPECT_EQ(screensAtBoxes(screen)[2],
            (Lines{"", kTitle, "", "   INSTR. 1 LA COL. 25   2 ORE  -     INSTR. 3 LA COL. 21   1 ORE  -"}));
}

TEST_F(DisplayTest, FiftyEntriesAPause) {
  SchoolShape s;
  s.days = 1;
  s.instructors = 17;
  makeSchool(s);
  for (int i = 1; i <= 17; ++i)
    for (int c = 1; c <= 3; ++c) program.data.repartizareore(i, c) = 1;
  save();

  display(5, {"", "", "", "N"});
  auto boxes = screensAtBoxes(screen);
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(screen.asked[2].prompt, " Press Enter");
  EXPECT_EQ(boxes[2].size(), 3u + 25u);
  EXPECT_EQ(boxes[2].back(), "   INSTR.  17  AT CLASS  1    1  HOURS  -     INSTR.  17  AT CLASS  2    1  HOURS  -");
  // The cleared window: one line end for the 50th entry, then the 51st.
  EXPECT_EQ(boxes[3], (Lines{"", "   INSTR.  17  AT CLASS  3    1  HOURS  -"}));

  // "1" at the pause ends the display.
  screen = ScriptedScreen();
  display(5, {"", "", "1"});
  EXPECT_EQ(screen.asked.size(), 3u);
}

TEST_F(DisplayTest, ClassesPastTheShiftAreSkipped) {
  SchoolShape s;
  s.days = 1;
  s.morningClasses = 21;
  makeSchool(s);
  program.data.repartizareore(2, 21) = 4;
  save();
  {
    // A stray count in the second block, for class 22 which the morning does not have.
    WorkingFiles wf(program);
    wf.get(WorkingFile::X, 4);
    wf.scrierex(2, 9.0);
    wf.put(WorkingFile::X, 4);
    wf.closeAll();
  }
  // Three bands of the morning (classes 1-10, 11-20, 21), the explanation, the table.
  display(5, {"", "", "", "", "N"});
  EXPECT_EQ(screensAtBoxes(screen)[4], (Lines{"", kTitle, "", "   INSTR.  2  AT CLASS  21    4  HOURS  -"}));
}

}  // namespace
}  // namespace kv::test
