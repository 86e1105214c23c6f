// The reduce menu and the reduce window, opened by the loading chain as the main menu's button
// opens them: the menu's controls and the values its captions store, a session on the medium
// sample after the unification that removes a gap, the window on screen at the position choice
// and at both levels, and the benchmark's headless window giving the same files as the window.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/frmalgoritmd.h"
#include "app/frmmenu.h"
#include "bench_process_support.h"
#include "dialogue_fixture.h"
#include "reduce_session_support.h"
#include "repair/frmorrfprb32.h"
#include "repair/frmredfermenu.h"
#include "repair/repair_case.h"
#include "repair_windows_support.h"
#include "resolve_session_support.h"
#include "support/changed_cells.h"
#include "support/file_digests.h"
#include "support/qt/window_test.h"
#include "support/result_checker.h"
#include "support/route_loader.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

class ReduceWindows : public test::RepairWindowsTest<frmredfermenu> {
 protected:
  // The main menu's button: the loading chain ends in the reduce menu.
  frmredfermenu& openMenu() {
    return RepairWindowsTest::openMenu(stareferestre, "the chain did not open the reduce menu");
  }
  // The button captioned `caption`.
  static QPushButton* captioned(frmredfermenu& m, int caption) {
    for (QPushButton* b : m.findChildren<QPushButton*>())
      if (b->text() == QString::number(caption)) return b;
    return nullptr;
  }
};

TEST_F(ReduceWindows, TheMenuAndTheValuesOfItsCaptions) {
  test::copyReduceSessionFolder(temp_.path());
  useFolder(temp_.path());
  frmredfermenu& m = openMenu();
  test::screenshot(m, "frmredfermenu");
  EXPECT_EQ(m.windowTitle(), "   REDUCE  BREAKS  AND INDIVIDUAL  HOURS");
  EXPECT_EQ(m.pos(), QPoint(0, 0));
  test::expectControls(m, {
                              {"Label4", "THE MORNING TIMETABLE", {456, 152, 121, 33}, true},
                              {"Label5", "THE AFTERNOON TIMETABLE", {608, 152, 121, 33}, true},
                              {"Command5", "1", {496, 224, 41, 33}, true},
                              {"Command6", "2", {632, 224, 41, 33}, true},
                              {"Command1", "3", {496, 304, 41, 33}, true},
                              {"Command4", "8", {632, 472, 41, 33}, true},
                              {"cmdmenu", "M  E  N  U", {536, 568, 113, 33}, true},
                              {"frmredfermenu", "SI  ORE  SINGULARE", {64, 544, 241, 25}, false},
                              {"ghid", "ghid", {184, 576, 89, 33}, false},
                          });
  EXPECT_EQ(m.control("Command7"), nullptr);

  // Each caption stores the reduce window's own case number before the window starts.
  std::vector<int> seen;
  forms.beforeActivate = [&](Form& f) {
    if (f.formName() == "frmorrfprb32") seen.push_back(program.results.modferestre);
    return f.formName() != "frmorrfprb32";
  };
  for (int caption = 1; caption <= 8; ++caption) {
    frmredfermenu& menu = forms.show<frmredfermenu>();
    captioned(menu, caption)->click();
    if (frmorrfprb32* w = forms.find<frmorrfprb32>()) w->unload();
    test::settle();
  }
  EXPECT_EQ(seen, (std::vector<int>{5, 6, 1, 2, 7, 8, 3, 4}));
  // And the refusals name each case by the caption that stores it.
  for (int caption = 1; caption <= 8; ++caption) {
    EXPECT_EQ(caseOfCaption(RepairMode::Reduce, caption), seen[static_cast<std::size_t>(caption - 1)]);
    EXPECT_EQ(caseCaption(RepairMode::Reduce, seen[static_cast<std::size_t>(caption - 1)]), caption);
  }

  forms.beforeActivate = nullptr;
  forms.show<frmredfermenu>().button("cmdmenu")->click();
  EXPECT_EQ(forms.shownLog.back(), "frmmenu");
  EXPECT_FALSE(forms.isOpen("frmredfermenu"));
}

TEST_F(ReduceWindows, ASessionRemovesAGapTheCheckerAccepts) {
  const test::ReduceSession& session = test::mediumReduceSession();
  test::copyReduceSessionFolder(temp_.path());
  useFolder(temp_.path());
  const SchoolData& before = test::sampleSchool("medium");
  test::TempFolder copy;
  fs::copy(program.folder, copy.path(), fs::copy_options::recursive);

  frmredfermenu& m = openMenu();
  const std::vector<std::string> answers = session.saveAnswers();
  queue(answers);
  std::map<std::string, int> shots;
  InputSource::global().onAsk = [&](const std::string& prompt) {
    frmorrfprb32* w = forms.find<frmorrfprb32>();
    if (!w) return;
    const std::string head = prompt.substr(0, prompt.find('\r'));
    if (head == "POSITION FOR MODIFICATION  :" && shots[head]++ == 0) test::screenshot(*w, "frmorrfprb32-position");
    if (head == "G - for guide" && shots[head]++ == 1) {
      test::screenshot(*w, "frmorrfprb32-level1-case");
      EXPECT_EQ(w->label("Label1")->text(), "- I -");
      EXPECT_TRUE(w->label("Label1")->isVisibleTo(w));
    }
  };
  captioned(m, session.caseValue == 1 ? 3 : 4)->click();
  EXPECT_EQ(InputSource::global().pending(), 0u);
  EXPECT_EQ(forms.shownLog.back(), "frmredfermenu");
  EXPECT_FALSE(forms.isOpen("frmorrfprb32"));
  program.files.closeAll();

  // Exactly two cells of the class in the shift's file and in L.txt; the result keeps the phases'
  // promises; the shift has fewer gaps.
  const std::vector<test::ChangedCell> cells = test::changedCells(copy.path(), program.folder);
  ASSERT_EQ(cells.size(), 4u) << ::testing::PrintToString(test::cellNames(cells));
  for (const test::ChangedCell& c : cells) EXPECT_TRUE(c.file == "L.txt" || c.file == "V.txt" || c.file == "W.txt");
  const test::SavedResult after = test::readSavedResult(before, program.folder);
  for (const std::string& f : test::checkResult(before, *after.after, *after.run, test::phaseRules()))
    ADD_FAILURE() << f;
  EXPECT_LT(session.gapsAfter, session.gapsBefore);

  // The benchmark's headless window, given the same answers, leaves the same files and counts the
  // gaps it removed.
  const test::BenchRun run = test::runRepairBench(copy.path(), "--reduce", session.caseValue, answers);
  EXPECT_EQ(run.status, 0);
  ASSERT_FALSE(run.lines.empty());
  EXPECT_EQ(run.lines.back(),
            "reduce case=" + std::to_string(session.caseValue) + " gaps_before=" + std::to_string(session.gapsBefore) +
                " gaps_after=" + std::to_string(session.gapsAfter) + " singles_before=" +
                std::to_string(session.singlesBefore) + " singles_after=" + std::to_string(session.singlesAfter));
  EXPECT_EQ(test::sha256OfFiles(copy.path()), test::sha256OfFiles(program.folder));
}

// The window on a timetable made by hand, shown as the menu's case button shows it: a case at
// level I with its guide, T, a case at level II with its guide, and M back to the menu.
TEST_F(ReduceWindows, TheWindowAtBothLevelsWithItsGuides) {
  test::DialogueFixture f;
  f.morning(1, 1, 1, 1).morning(1, 4, 1, 1);
  f.morning(1, 2, 1, 2).morning(1, 3, 1, 3).morning(2, 2, 1, 4);
  f.names(1, "Popescu", "Ana", "Matematica", "IX A");
  f.names(2, "Ionescu", "Dan", "Fizica", "IX B");
  f.names(3, "Marin", "Ion", "Chimie", "X A");
  for (WorkingFile w : {WorkingFile::A, WorkingFile::X, WorkingFile::Y, WorkingFile::W}) f.wf().open(w);
  f.program().files.closeAll();
  useFolder(f.folder());
  queue({"1", "N", "4", "N", "2", "G", "T", "N", "G", "M"});
  test::KeyPrompts seen;
  test::watchKeyPrompts<frmorrfprb32>(forms, seen,
                                      {{1, "frmorrfprb32-level1"},
                                       {2, "frmorrfprb32-level1-guide"},
                                       {3, "frmorrfprb32-level2"},
                                       {4, "frmorrfprb32-level2-guide"}},
                                      {2, 4}, {"Line1", "Line4"}, [](frmorrfprb32& w, int keyPrompts) {
                                        EXPECT_EQ(w.label("Label1")->text(), keyPrompts >= 3 ? "- II -" : "- I -");
                                      });
  program.results.modferestre = 1;
  forms.show<frmorrfprb32>();
  EXPECT_EQ(InputSource::global().pending(), 0u);
  EXPECT_EQ(seen.count, 5);
  EXPECT_EQ(seen.backs[1], (Rgb{180, 255, 190}));
  EXPECT_EQ(seen.backs[3], (Rgb{255, 217, 233}));
  EXPECT_EQ(forms.shownLog.back(), "frmredfermenu");
  EXPECT_FALSE(forms.isOpen("frmorrfprb32"));
}

}  // namespace
}  // namespace kv
