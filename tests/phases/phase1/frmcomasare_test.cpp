// The whole unification of phases I, II and III on the medium sample, as the planner starts it
// from the main menu: phase I, phase II on each shift until neither changes, phase III on the
// morning and the afternoon, again, and the fourth phase III pass that files the variant.

#include "phases/phase1/frmcomasare.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/frmmenu.h"
#include "phases/phase1/frmalgoritmf5.h"
#include "phases/phase1/phase1_support.h"
#include "phases/phase2/phase2_support.h"
#include "phases/phase3/frmfaza3.h"
#include "support/pinned.h"
#include "support/qt/window_test.h"
#include "support/saved_timetable_check.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

TEST(Unification, RunsThePhasesInTheirOrderToOneInventoryRow) {
  test::SampleDataFolder sample("medium");
  Program program;
  program.folder = sample.path();
  Forms forms{program};
  InputSource::global().setScripted(true);

  // Each run the sequencer starts, as "I", "II 3" / "II 4" (the route) or "III 3" / "III 4" (the shift).
  std::vector<std::string> runs;
  forms.beforeActivate = [&](Form& shown) {
    const std::string name = shown.formName();
    if (name == "frmcomasare" && runs.empty()) {
      EXPECT_EQ(shown.windowTitle(), "comasare");
      test::screenshot(shown, "frmcomasare");
    }
    if (name == "frmneprogramari") runs.push_back("II " + std::to_string(program.results.modfaza2));
    if (name == "frmfaza3") runs.push_back("III " + std::to_string(program.results.modferestre));
    if (runs.size() > 200) throw std::runtime_error("the unification does not end");
    return true;
  };

  forms.show<frmmenu>().button("cmdcomasare")->click();
  frmalgoritmf5* phase1 = forms.find<frmalgoritmf5>();
  ASSERT_NE(phase1, nullptr);
  EXPECT_FALSE(forms.isOpen("frmcomasare")) << "the sequencer closes once the phase I window is open";
  InputSource::global().queue("5");
  InputSource::global().queue("4");
  runs.push_back("I");
  phase1->button("Command1")->click();
  EXPECT_EQ(InputSource::global().pending(), 0u);

  // The order of the runs: phase II passes alternate by the rows of the sequencer until both
  // shifts stand unchanged, then phase III morning and afternoon; twice.
  ASSERT_GE(runs.size(), 7u);
  EXPECT_EQ(runs.front(), "I");
  std::vector<std::size_t> phase3At;
  for (std::size_t i = 0; i < runs.size(); ++i)
    if (runs[i].rfind("III", 0) == 0) phase3At.push_back(i);
  ASSERT_EQ(phase3At.size(), 4u) << ::testing::PrintToString(runs);
  EXPECT_EQ(phase3At.back(), runs.size() - 1) << "nothing runs after the fourth phase III pass";
  for (int cycle = 0; cycle < 2; ++cycle) {
    const std::size_t morning = phase3At[static_cast<std::size_t>(2 * cycle)];
    EXPECT_EQ(runs[morning], "III 3");
    EXPECT_EQ(phase3At[static_cast<std::size_t>(2 * cycle + 1)], morning + 1);
    EXPECT_EQ(runs[morning + 1], "III 4");
    // Each cycle's phase II passes take both shifts, at least one unchanged pass over each.
    const std::size_t from = cycle == 0 ? 1 : phase3At[1] + 1;
    ASSERT_GE(morning - from, 2u);
    EXPECT_NE(std::find(runs.begin() + from, runs.begin() + morning, "II 3"), runs.begin() + morning);
    EXPECT_NE(std::find(runs.begin() + from, runs.begin() + morning, "II 4"), runs.begin() + morning);
    for (std::size_t i = from; i < morning; ++i) EXPECT_EQ(runs[i].rfind("II ", 0), 0u) << runs[i];
  }
  EXPECT_EQ(program.control.pascomasare, 4);

  // The report stays on screen; c.txt holds exactly the variant's row.
  frmfaza3* last = forms.find<frmfaza3>();
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->isVisible());
  EXPECT_EQ(forms.shownLog.back(), "frmfaza3");
  test::screenshot(*last, "unification-report");
  std::ifstream in(program.folder / "c.txt", std::ios::binary);
  const std::string c((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(c.size(), 5u * 60);
  EXPECT_EQ(c.find_first_not_of(' '), 4u * 60) << "rows 1 to 4 empty";
  EXPECT_EQ(c.substr(4 * 60, 6), "5     ");

  // The timetable it leaves keeps every promise of phases II (complying routes) and III.
  const SchoolData& before = test::sampleSchool("medium");
  const test::SavedResult after = test::readSavedResult(before, program.folder);
  const test::ResultRules rules = test::phase2Rules(3);
  for (const std::string& f : test::checkResult(before, *after.after, *after.run, rules)) ADD_FAILURE() << f;
  for (const std::string& f : test::shiftFilesAgreeWithL(program.folder)) ADD_FAILURE() << f;
  EXPECT_EQ(after.unplacedMorning, program.results.neprogramaridi);
  EXPECT_EQ(after.unplacedAfternoon, program.results.neprogramarida);
  test::expectPinned("unification", "medium_v5_h4", test::digestTimetableFiles(program.folder));
  test::settle();
}

}  // namespace
}  // namespace kv
