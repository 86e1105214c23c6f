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
using test::fiveDays;

constexpr Rgb kText{50, 50, 150};
constexpr Rgb kRed{250, 0, 0};
constexpr Rgb kLeftRed{240, 0, 0};
constexpr Rgb kMarked{200, 0, 0};
constexpr Rgb kFree{50, 150, 0};

struct Cell {
  double x, y;
  std::string text;
  Rgb color;
};

void expectCells(const std::vector<ScreenEvent>& shot, const std::vector<Cell>& cells) {
  for (const Cell& c : cells) {
    const ScreenEvent* e = test::textAt(shot, c.x, c.y);
    ASSERT_NE(e, nullptr) << "nothing at " << c.x << ", " << c.y << " (" << c.text << ")";
    EXPECT_EQ(e->text, c.text) << c.x << ", " << c.y;
    EXPECT_EQ(e->color, c.color) << c.x << ", " << c.y << " " << c.text;
  }
}

// The line that starts at (x, y) begins with `prefix`.
void expectLineStarts(const std::vector<ScreenEvent>& shot, double x, double y, const std::string& prefix) {
  const std::string line = test::lineAt(shot, x, y);
  EXPECT_EQ(line.substr(0, prefix.size()), prefix) << x << ", " << y << ": " << line;
}

// The screen at the n-th key prompt (from 0) of a run.
std::vector<ScreenEvent> atKeyPrompt(const test::PromptScreens& p, std::size_t n) {
  const std::vector<std::vector<ScreenEvent>> all = p.at("G - for guide");
  EXPECT_GT(all.size(), n);
  return n < all.size() ? all[n] : std::vector<ScreenEvent>{};
}

// Afternoon class 3 is the school's class 7, afternoon hour h the whole-day row 6 + h, so cell X
// is 600 * (6 + h); a week's day d stands on screen row first + d - 1 (Y = 250 * row).
TEST(CaseDrawingPlaces, AnAfternoonCaseAtLevelOneNumbersClassesAndRowsAsTheSchoolDoes) {
  DialogueFixture f(fiveDays(6, 3));
  test::afternoonScene(f);
  test::PromptScreens screens(f.screen);
  test::runScene(f, 8, test::kAfternoonLevelOne, {"M"});
  // Row 3: 6 takes position 9 (day 2, whole-day row 9) from 8, who comes to 4 (day 1, row 10).
  const std::vector<ScreenEvent> shot = atKeyPrompt(screens, 0);
  expectLineStarts(shot, 0, 50, "     col. 7   : XI C");
  expectLineStarts(shot, 0, 700, "          instr. 6 : Popescu");
  EXPECT_EQ(test::lineAt(shot, 9500, 600), "    (  6  -  4  -  3  )");
  expectCells(shot, {
                        // Twelve hours of the whole day.
                        {7130, 1050, " 12 ", Rgb{0, 150, 200}},
                        // The free positions of the class in shift numbering, the target marked.
                        {14900, 600, " 4 ", kMarked},
                        {16100, 600, " 8 ", kText},
                        {16400, 600, " 10 ", kText},
                        // A's week from screen row 6: free everywhere, red where he takes the class.
                        {600, 1500, "0", kFree},
                        {4200, 1500, "0", kFree},
                        {5400, 1750, "0", kRed},
                        // B's week from row 12: red where he arrives and where he leaves class 7;
                        // his hour of class 5 (afternoon class 1) on day 3.
                        {6000, 3000, "0", kRed},
                        {5400, 3250, "7", kRed},
                        {5400, 3500, "5", kText},
                    });
}

TEST(CaseDrawingPlaces, AnAfternoonCaseAtLevelTwo) {
  DialogueFixture f(fiveDays(6, 3));
  test::afternoonScene(f);
  test::PromptScreens screens(f.screen);
  test::runScene(f, 8, test::kAfternoonLevelTwo, {"M"});
  // Level II row 2: 9 leaves 14 (day 3, row 8) for the target 5 (day 1, row 11); 8 takes 14 and
  // leaves 9 (day 2, row 9) to 6.
  const std::vector<ScreenEvent> shot = atKeyPrompt(screens, 1);
  expectLineStarts(shot, 0, 50, "     col. 7   : XI C");
  expectLineStarts(shot, 0, 700, "          instr. 6 : Popescu");
  EXPECT_EQ(test::lineAt(shot, 9500, 600), "    (  6  -  4  -  3  )");
  EXPECT_EQ(test::lineAt(shot, 11500, 600), "T     (  8  -  5  -  2  )");
  expectCells(shot, {
                        {14900, 600, " 4 ", kText},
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
                        {4800, 4750, "7", kRed},
                    });
}

// The reduce window, morning: 6 leaves position 4 of class 3; at level I the case is partner 7
// at 2 (row 2), after T the level II case is 8 at 9 (day 2, hour 3; row 1).
TEST(CaseDrawingPlaces, TheReduceWindowsLevelOneBoxNamesThePositionLeft) {
  struct Case {
    const char* name;
    std::vector<std::string> more;
    std::size_t prompt;
    std::string box;
    std::vector<Cell> cells;
  } cases[] = {
      {"position 4",
       {"M"},
       0,
       "    (  6  -  4  -  2  )",
       {// A's week: red where he takes the class (2) and where he leaves it (4).
        {600, 1500, "3", kText},
        {1200, 1500, "0", kRed},
        {2400, 1500, "3", kRed},
        // B's week from row 12: red where he arrives (4) and where he leaves (2).
        {2400, 3000, "0", kRed},
        {1200, 3000, "3", kRed}}},
      {"P, then position 1",
       {"P", "1", "N", "M"},
       1,
       "    (  6  -  1  -  2  )",
       {{600, 1500, "3", kRed}, {1200, 1500, "0", kRed}, {2400, 1500, "3", kText}, {600, 3000, "0", kRed}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogueFixture f;
    test::reduceScene(f);
    test::PromptScreens screens(f.screen);
    test::runScene(f, 3, test::kReduceLevelOne, c.more);
    const std::vector<ScreenEvent> shot = atKeyPrompt(screens, c.prompt);
    expectLineStarts(shot, 0, 50, "     class 3   : ");
    expectLineStarts(shot, 0, 700, "          instr. 6 : Popescu");
    EXPECT_EQ(test::lineAt(shot, 8050, 100), "    - I -");
    EXPECT_EQ(test::lineAt(shot, 8050, 400), "    ( instr / poz / no )");
    EXPECT_EQ(test::lineAt(shot, 8050, 700), c.box);
    // No level II box, no list of free positions.
    EXPECT_EQ(test::textAt(shot, 10550, 100), nullptr);
    EXPECT_EQ(test::textAt(shot, 14000, 350), nullptr);
    expectCells(shot, {{1350, 7250, "CI=7", kText},
                       {2550, 7250, "PZ=2", kText},
                       {4650, 7250, "OF1=0", kText},
                       {10800, 7250, "ZL2=0", kText}});
    expectCells(shot, c.cells);
  }
}

TEST(CaseDrawingPlaces, TheReduceWindowsLevelTwoBoxesAndWeeks) {
  DialogueFixture f;
  test::reduceScene(f);
  test::PromptScreens screens(f.screen);
  test::runScene(f, 3, test::kReduceLevelTwo, {"M"});
  const std::vector<ScreenEvent> shot = atKeyPrompt(screens, 1);
  // The level I box keeps the case on screen when T was pressed; the level II box names B and
  // his row, no position.
  EXPECT_EQ(test::lineAt(shot, 8050, 700), "    (  6  -  4  -  2  )");
  EXPECT_EQ(test::lineAt(shot, 10550, 100), "      - II -");
  EXPECT_EQ(test::lineAt(shot, 10550, 400), "-     ( instr / no )");
  EXPECT_EQ(test::lineAt(shot, 10550, 700), "T    (  7  -  1  )");
  expectLineStarts(shot, 0, 700, "          instr. 6 : Popescu");
  expectCells(shot, {
                        // A from row 5: red at the level I case, a darker red where he left.
                        {600, 1250, "3", kText},
                        {1200, 1250, "0", kRed},
                        {2400, 1250, "3", kLeftRed},
                        // B from row 11: red where he takes the class (9) and leaves it to A (2).
                        {1800, 3000, "0", kRed},
                        {1200, 2750, "3", kRed},
                        {2400, 2750, "0", kFree},
                        // C from row 17: red at the position A left and where C leaves (9).
                        {2400, 4250, "0", kRed},
                        {1800, 4500, "3", kRed},
                    });
}

}  // namespace
}  // namespace kv
