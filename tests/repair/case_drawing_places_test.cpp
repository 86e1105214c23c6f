// Cases drawn where the whole-day numbering and the shift's differ: an afternoon case of the
// resolve window, whose class and week cells carry the school's class numbers at the whole-day
// rows, and the reduce window's cases, whose level boxes name the position the instructor leaves
// and whose weeks show it red.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_scenes.h"

namespace kv {
namespace {

using test::DialogueFixture;
using test::Drawn;
using test::fiveDays;
using test::kFree;
using test::kLeftRed;
using test::kMarked;
using test::kRed;
using test::kText;

// A line expected to start at (x, y) with `prefix`.
struct LineStart {
  double x, y;
  std::string prefix;
};

// A run of the window and what the screen holds at one of its key prompts.
struct Drawing {
  const char* name;
  std::vector<std::string> answers;
  std::size_t keyPrompt;  // from 0
  std::vector<LineStart> lines;
  std::vector<Drawn> cells;
  bool levelTwo = false;
};

void expectDrawing(DialogueFixture& f, int caseValue, const Drawing& d) {
  SCOPED_TRACE(d.name);
  test::PromptScreens screens(f.screen);
  test::runScene(f, caseValue, d.answers);
  const std::vector<std::vector<ScreenEvent>> keys = screens.at("G - for guide");
  ASSERT_GT(keys.size(), d.keyPrompt);
  const std::vector<ScreenEvent>& shot = keys[d.keyPrompt];
  for (const LineStart& l : d.lines) {
    const std::string line = test::lineAt(shot, l.x, l.y);
    EXPECT_EQ(line.substr(0, l.prefix.size()), l.prefix) << l.x << ", " << l.y << ": " << line;
  }
  test::expectDrawn(shot, d.cells);
}

template <class T>
std::vector<T> plus(std::vector<T> a, const std::vector<T>& more) {
  a.insert(a.end(), more.begin(), more.end());
  return a;
}

// Afternoon class 3 is the school's class 7, afternoon hour h the whole-day row 6 + h, so a cell
// stands at X 600 * (6 + h); a week's day d on screen row first + d - 1 (Y 250 * row).
TEST(CaseDrawingPlaces, AnAfternoonCaseNumbersClassesAndRowsAsTheSchoolDoes) {
  const std::vector<Drawing> drawings = {
      // Level I, row 3: 6 takes 9 (day 2, whole-day row 9) from 8, who comes to 4 (day 1, row 10).
      {"level I",
       plus(test::kAfternoonLevelOne, {"M"}),
       0,
       {{0, 50, "     col. 7   : XI C"}, {0, 700, "          instr. 6 : Popescu"}, {9500, 600, "    (  6  -  4  -  3  )"}},
       {// Twelve hours of the whole day.
        {7130, 1050, " 12 ", test::kNames},
        // The free positions of the class in shift numbering, the target marked.
        {14900, 600, " 4 ", kMarked},
        {16100, 600, " 8 ", kText},
        {16400, 600, " 10 ", kText},
        // A's week from screen row 6: free everywhere, red where he takes the class.
        {600, 1500, "0", kFree},
        {4200, 1500, "0", kFree},
        {5400, 1750, "0", kRed},
        // B's week from row 12: red where he arrives and where he leaves class 7; his hour of
        // class 5 (afternoon class 1) on day 3.
        {6000, 3000, "0", kRed},
        {5400, 3250, "7", kRed},
        {5400, 3500, "5", kText}}},
      // Level II, row 2: 9 leaves 14 (day 3, row 8) for the target 5 (day 1, row 11); 8 takes 14
      // and leaves 9 (day 2, row 9) to 6.
      {"level II",
       plus(test::kAfternoonLevelTwo, {"M"}),
       1,
       {{0, 50, "     col. 7   : XI C"},
        {0, 700, "          instr. 6 : Popescu"},
        {9500, 600, "    (  6  -  4  -  3  )"},
        {11500, 600, "T     (  8  -  5  -  2  )"}},
       {{14900, 600, " 4 ", kText},
        {15200, 600, " 5 ", kMarked},
        // A from row 5: red at the level I case only.
        {5400, 1500, "0", kRed},
        {6000, 1250, "0", kFree},
        // B from row 11: red at the level II case and at the level I case.
        {4800, 3250, "0", kRed},
        {5400, 3000, "7", kRed},
        {5400, 3250, "5", kText},
        // C from row 17: red at the target and where he leaves class 7.
        {6600, 4250, "0", kRed},
        {4800, 4750, "7", kRed}}},
  };
  for (const Drawing& d : drawings) {
    DialogueFixture f(fiveDays(6, 3));
    test::afternoonDrawingScene(f);
    expectDrawing(f, 8, d);
  }
}

// The reduce window, morning: 6 leaves position 4 of class 3; at level I the case is partner 7
// at 2 (row 2), after T the level II case is 8 at 9 (day 2, hour 3; row 1).
TEST(CaseDrawingPlaces, TheReduceWindowsBoxesNameThePositionLeft) {
  // The case's row, at the reduce window's places.
  const std::vector<Drawn> caseRow{
      {1350, 7250, "CI=7", kText}, {2550, 7250, "PZ=2", kText}, {4650, 7250, "OF1=0", kText}, {10800, 7250, "ZL2=0", kText}};
  const std::vector<LineStart> levelOne{
      {0, 50, "     class 3   : "}, {0, 700, "          instr. 6 : Popescu"}, {8050, 100, "    - I -"}, {8050, 400, "    ( instr / poz / no )"}};
  const std::vector<Drawing> drawings = {
      {"level I, position 4",
       plus(test::kReduceLevelOne, {"M"}),
       0,
       plus(levelOne, {{8050, 700, "    (  6  -  4  -  2  )"}}),
       plus(caseRow,
            {// A's week: red where he takes the class (2) and where he leaves it (4).
             {600, 1500, "3", kText},
             {1200, 1500, "0", kRed},
             {2400, 1500, "3", kRed},
             // B's week from row 12: red where he arrives (4) and where he leaves (2).
             {2400, 3000, "0", kRed},
             {1200, 3000, "3", kRed}})},
      {"level I, P and position 1",
       plus(test::kReduceLevelOne, {"P", "1", "N", "M"}),
       1,
       plus(levelOne, {{8050, 700, "    (  6  -  1  -  2  )"}}),
       plus(caseRow, {{600, 1500, "3", kRed}, {1200, 1500, "0", kRed}, {2400, 1500, "3", kText}, {600, 3000, "0", kRed}})},
      // The level I box keeps the case on screen when T was pressed; the level II box names B and
      // his row, no position.
      {"level II",
       plus(test::kReduceLevelTwo, {"M"}),
       1,
       plus(levelOne,
            {{8050, 700, "    (  6  -  4  -  2  )"},
             {10550, 100, "      - II -"},
             {10550, 400, "-     ( instr / no )"},
             {10550, 700, "T    (  7  -  1  )"}}),
       {// A from row 5: red at the level I case, a darker red where he left.
        {600, 1250, "3", kText},
        {1200, 1250, "0", kRed},
        {2400, 1250, "3", kLeftRed},
        // B from row 11: red where he takes the class (9) and leaves it to A (2).
        {1800, 3000, "0", kRed},
        {1200, 2750, "3", kRed},
        {2400, 2750, "0", kFree},
        // C from row 17: red at the position A left and where C leaves (9).
        {2400, 4250, "0", kRed},
        {1800, 4500, "3", kRed}},
       true},
  };
  for (const Drawing& d : drawings) {
    DialogueFixture f;
    test::reduceDrawingScene(f);
    expectDrawing(f, 3, d);
    // At level I no level II box; never a list of free positions.
    const std::vector<ScreenEvent> texts = f.screen.texts();
    if (!d.levelTwo) {
      EXPECT_EQ(test::textAt(texts, 10550, 100), nullptr);
    }
    EXPECT_EQ(test::textAt(texts, 14000, 350), nullptr);
  }
}

}  // namespace
}  // namespace kv
