// The whole unification of phases I, II and III, as the planner starts it from the main menu:
// on the medium sample phase I, phase II on each shift until neither changes, phase III on the
// morning and the afternoon, again, and the fourth phase III pass that files the variant; on an
// extended morning whose extra row is empty it ends too; on a school without afternoon the last
// pass files the counts it printed.

#include "phases/phase1/frmcomasare.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <algorithm>
#include <string>
#include <vector>

#include "app/frmmenu.h"
#include "phases/phase1/frmalgoritmf5.h"
#include "phases/phase1/phase1_support.h"
#include "phases/phase2/phase2_support.h"
#include "phases/phase3/frmfaza3.h"
#include "support/file_digests.h"
#include "support/inventory_row.h"
#include "support/pinned.h"
#include "support/qt/window_test.h"
#include "support/saved_timetable_check.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

// A unification started from the main menu on a data folder holding school `school`, phase I
// answered with the version and the hours a day. Each run the sequencer starts is listed as "I",
// "II 3" / "II 4" (the route) or "III 3" / "III 4" (the shift).
class UnificationRun {
 public:
  UnificationRun(const std::string& school, const std::string& version, const std::string& hours) : sample_(school) {
    program.folder = sample_.path();
    InputSource::global().setScripted(true);
    forms.beforeActivate = [this](Form& shown) {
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
    if (!phase1) throw std::runtime_error("no phase I window");
    EXPECT_FALSE(forms.isOpen("frmcomasare")) << "the sequencer closes once the phase I window is open";
    InputSource::global().queue(version);
    InputSource::global().queue(hours);
    runs.push_back("I");
    phase1->button("Command1")->click();
    EXPECT_EQ(InputSource::global().pending(), 0u);
  }
  ~UnificationRun() { test::settle(); }

  // The fields of record v of c.txt, blanks trimmed; empty when the file has no such record.
  std::vector<std::string> inventoryRow(int v) const { return test::inventoryRow(program.folder, v); }

 private:
  test::SampleDataFolder sample_;

 public:
  Program program;
  Forms forms{program};
  std::vector<std::string> runs;
};

TEST(Unification, RunsThePhasesInTheirOrderToOneInventoryRow) {
  UnificationRun u("medium", "5", "4");
  Program& program = u.program;
  Forms& forms = u.forms;
  const std::vector<std::string>& runs = u.runs;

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
  const std::string c = test::bytesOfFile(program.folder / "c.txt");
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
}

TEST(Unification, EndsOnASchoolWhoseExtendedMorningLeftItsExtraRowEmpty) {
  // Phase II on the morning meets hours it gives up on the extra row, run after run.
  UnificationRun u("small-extended-empty", "5", "6");
  EXPECT_EQ(std::count(u.runs.begin(), u.runs.end(), "III 3") + std::count(u.runs.begin(), u.runs.end(), "III 4"), 4)
      << ::testing::PrintToString(u.runs);
  EXPECT_EQ(u.runs.back(), "III 4");
  EXPECT_EQ(u.program.control.pascomasare, 4);
  EXPECT_EQ(u.inventoryRow(5).at(0), "5");
  const SchoolData& before = test::sampleSchool("small-extended-empty");
  const test::SavedResult after = test::readSavedResult(before, u.program.folder);
  for (const std::string& f : test::checkResult(before, *after.after, *after.run, test::phase2Rules(3)))
    ADD_FAILURE() << f;
  test::expectPinned("unification", "small-extended-empty_v5_h6", test::digestTimetableFiles(u.program.folder));
}

TEST(Unification, OnAMorningOnlySchoolTheInventoryRowHoldsTheCountsTheLastPassPrinted) {
  // The fourth phase III pass is the afternoon's, which has no hours: it prints the counts it made
  // before stopping, and those are filed.
  UnificationRun u("small-morning-only", "5", "6");
  ASSERT_EQ(u.runs.back(), "III 4") << ::testing::PrintToString(u.runs);
  frmfaza3* last = u.forms.find<frmfaza3>();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->lastOutcome().end, Phase3End::NoAfternoon);
  const int individual = last->lastOutcome().individualAfter, gaps = last->lastOutcome().breaksAfter;
  EXPECT_GT(individual + gaps, 0);
  const std::vector<std::string> texts = last->canvas().printedTexts();
  auto printedWith = [&](const std::string& text, int number) {
    for (std::size_t i = 0; i + 1 < texts.size(); ++i)
      if (texts[i] == text && texts[i + 1] == " " + std::to_string(number) + " ") return true;
    return false;
  };
  EXPECT_TRUE(printedWith("number of individual hours  = ", individual));
  EXPECT_TRUE(printedWith("number of hour gaps = ", gaps));
  const std::vector<std::string> row = u.inventoryRow(5);
  ASSERT_EQ(row.size(), 10u);
  const int unplaced = u.program.results.neprogramaridi;
  EXPECT_EQ(row[1], std::to_string(unplaced));
  EXPECT_EQ(row[2], "0");
  EXPECT_EQ(row[4], std::to_string(individual));
  EXPECT_EQ(row[5], std::to_string(unplaced + individual));
  EXPECT_EQ(row[6], std::to_string(gaps));
  EXPECT_EQ(row[7], std::to_string(unplaced + individual + gaps));
}

}  // namespace
}  // namespace kv
