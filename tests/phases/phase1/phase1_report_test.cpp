// The result of phase I: the empty cells of each shift and the three lines that report them.

#include "phases/phase1/phase1_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phase1_support.h"

namespace kv {
namespace {

TEST(Phase1Report, TheThreeLinesAtTheirPlacesWithTheWindowsNumberSpacing) {
  test::TinySchool school(5, 6, 6, 1, {"DI", "DA"});
  Phase1Run run;
  // The totals are set by hand and differ from the 5 x 6 = 30 cells the school has per shift. The
  // timetable is empty, so the unplaced hours must equal these totals, which shows they are taken
  // from the run.
  run.numarcolectivedi = 1;
  run.totaloredi = 12;
  run.totaloreda = 3;
  run.totalore = 15;
  // The leading blank is kept as it is, hence the two blanks before 7 in the expected line; the
  // counts likewise carry a blank on each side, even after the final 15.
  run.varianta = " 7";
  run.orezifaza1 = "3.5";
  ScriptedScreen screen;
  // Set beforehand so that the last check proves the report itself clears the busy state.
  screen.setBusy(true);
  const UnplacedHours u = reportResult(school.data(), run, screen);
  EXPECT_EQ(u.morning, 12);
  EXPECT_EQ(u.afternoon, 3);
  EXPECT_EQ(u.total, 15);
  EXPECT_EQ(run.neprogramaridi, 12);
  EXPECT_EQ(run.neprogramarida, 3);
  const std::vector<std::string> expected = {
      "The option of execution :  7",
      "Non-programmed hours :   12 (for MO) +  3 (for AN) =  15 ",
      "Number hour day instructor for  phase I = 3.5",
  };
  EXPECT_EQ(screen.lines(), expected);
  const std::vector<double> ys = {5800, 6100, 6400};
  std::size_t k = 0;
  for (const ScreenEvent& e : screen.texts())
    if (e.text.rfind("The option", 0) == 0 || e.text.rfind("Non-programmed", 0) == 0 ||
        e.text.rfind("Number hour", 0) == 0) {
      EXPECT_EQ(e.x, 4100);
      // at() throws on a fourth matching line instead of reading past the list, and the count
      // after the loop catches a missing one.
      EXPECT_EQ(e.y, ys.at(k++));
    }
  EXPECT_EQ(k, 3u);
  EXPECT_FALSE(screen.busy());
}

TEST(Phase1Report, EveryCodeCountsAsFilledAndEachShiftCountsItsOwnRows) {
  struct Cell {
    int day, hour, cls, code;
  };
  struct Case {
    const char* name;
    const char* zonextdi;
    const char* zonextda;
    std::vector<Cell> cells;
    int morning, afternoon;
  };
  // One day of 3 + 3 rows; class 1 morning, class 2 afternoon.
  const std::vector<Case> cases = {
      {"empty", "N", "N", {}, 3, 3},
      {"instructor, coupling, optional, free hour",
       "N",
       "N",
       {{1, 1, 1, 5}, {1, 2, 1, 201}, {1, 4, 2, 401}, {1, 6, 2, 500}},
       1,
       1},
      {"cells of the other shift's rows do not count", "N", "N", {{1, 4, 1, 5}, {1, 3, 2, 5}}, 3, 3},
      {"morning extension row", "d", "N", {{1, 4, 1, 5}}, 3, 3},
      {"afternoon extension row", "N", "D", {{1, 3, 2, 5}}, 3, 3},
  };
  // In the mixed case each class fills 2 of its 3 cells, leaving 1 and 1, whichever kind of code
  // stands there.
  for (const Case& k : cases) {
    test::TinySchool school(1, 3, 3, 5, {"DI", "DA"});
    school.data().zonextdi = k.zonextdi;
    school.data().zonextda = k.zonextda;
    Phase1Run run;
    run.numarcolectivedi = 1;
    // Set here because the input checks do not run; it must agree with the school's zone field.
    // The std::string makes this a comparison of text, not of pointers.
    run.extinsdi = std::string(k.zonextdi) == "d" ? 1 : 0;
    run.extinsda = std::string(k.zonextda) == "D" ? 1 : 0;
    // One day and one class per shift give 3 cells, or 4 with the extension row. If that row were
    // then ignored, the count would be 4 instead of 3.
    run.totaloredi = 3 + run.extinsdi;
    run.totaloreda = 3 + run.extinsda;
    run.totalore = run.totaloredi + run.totaloreda;
    // The cases count days from 1, the timetable from 0.
    for (const Cell& c : k.cells) run.matricelucru(c.day - 1, c.hour, c.cls) = static_cast<Integer>(c.code);
    const UnplacedHours u = countUnplaced(school.data(), run);
    // With an extension the extra row holds a lesson: the count stays at 3 of 4 cells.
    EXPECT_EQ(u.morning, k.morning) << k.name;
    EXPECT_EQ(u.afternoon, k.afternoon) << k.name;
    EXPECT_EQ(u.total, k.morning + k.afternoon) << k.name;
  }
}

}  // namespace
}  // namespace kv
