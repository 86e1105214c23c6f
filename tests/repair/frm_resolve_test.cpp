// The resolve menu and the resolve window on the medium sample after phases I and II, opened by
// the loading chain as the main menu's button opens them: the menu's controls and cases, a
// session that places one unplaced hour, the window on screen at both levels, the ways out
// (back to the resolve menu, out of the program), and the benchmark's headless window giving the
// same files as the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/frmalgoritmd.h"
#include "app/frmmenu.h"
#include "bench_process_support.h"
#include "repair/frmnepromenu.h"
#include "repair/frmorrfprb2.h"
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

class ResolveWindows : public test::RepairWindowsTest<frmnepromenu> {
 protected:
  ResolveWindows() {
    test::copySessionFolder(temp_.path());
    useFolder(temp_.path());
  }

  // The main menu's button: the loading chain ends in the resolve menu.
  frmnepromenu& openMenu() {
    return RepairWindowsTest::openMenu(stareneprogramari, "the chain did not open the resolve menu");
  }
};

TEST_F(ResolveWindows, TheMenuAndItsEightCases) {
  frmnepromenu& m = openMenu();
  test::screenshot(m, "frmnepromenu");
  EXPECT_EQ(m.windowTitle(), "   RESOLVE THE NON PROGRAMMED HOURS ");
  EXPECT_EQ(m.pos(), QPoint(0, 0));
  test::expectControls(
      m, {
             {"Label1", "RESOLVE THE NON PROGRAMMED HOURS", {152, 32, 433, 33}, true},
             {"Label8", "THE MORNING TIMETABLE", {472, 120, 113, 33}, true},
             {"Label9", "THE AFTERNOON TIMETABLE", {600, 120, 137, 33}, true},
             {"Label2", "COMPLYING WITH THE CONDITIONS", {32, 224, 145, 33}, true},
             {"Label3", "WITHOUT COMPLYING WITH THE CONDITIONS ", {32, 376, 161, 49}, true},
             {"Label4", "AUTOMATIC SELECTION OF THE INSTRUCTOR TO BE RESOLVED", {232, 184, 249, 33}, true},
             {"Label7", "MENTION THE INSTRUCTOR FOR THE RESOLVED THROUGH TYPING", {232, 424, 249, 33}, true},
             {"Command1", "1", {496, 192, 49, 33}, true},
             {"Command2", "2", {632, 192, 49, 33}, true},
             {"Command7", "7", {496, 432, 49, 33}, true},
             {"Command8", "8", {632, 432, 49, 33}, true},
             {"cmdmenu", "M E N U", {544, 520, 105, 33}, true},
             {"ghid", "ghid", {128, 528, 89, 33}, false},
         });

  // Each case button stores its own number before the resolve window starts.
  std::vector<int> seen;
  forms.beforeActivate = [&](Form& f) {
    if (f.formName() == "frmorrfprb2") seen.push_back(program.results.modneprogramari);
    return f.formName() != "frmorrfprb2";
  };
  for (int n = 1; n <= 8; ++n) {
    frmnepromenu& menu = forms.show<frmnepromenu>();
    menu.button(("Command" + std::to_string(n)).c_str())->click();
    if (frmorrfprb2* w = forms.find<frmorrfprb2>()) w->unload();
    test::settle();
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

  // M E N U goes back to the main menu.
  forms.beforeActivate = nullptr;
  forms.show<frmnepromenu>().button("cmdmenu")->click();
  EXPECT_EQ(forms.shownLog.back(), "frmmenu");
  EXPECT_FALSE(forms.isOpen("frmnepromenu"));
}

TEST_F(ResolveWindows, MLeavesToTheResolveMenuForAnotherCase) {
  frmnepromenu& m = openMenu();
  queue({"M"});
  m.button("Command3")->click();
  EXPECT_EQ(forms.shownLog.back(), "frmnepromenu");
  EXPECT_TRUE(forms.isOpen("frmnepromenu"));
  EXPECT_FALSE(forms.isOpen("frmorrfprb2"));
  // Another case from the same menu: the afternoon, left at its first prompt.
  queue({"M"});
  forms.find<frmnepromenu>()->button("Command4")->click();
  EXPECT_EQ(program.results.modneprogramari, 4);
  EXPECT_EQ(InputSource::global().prompts.back().substr(0, 14), " INSTRUCTOR  :");
  EXPECT_TRUE(forms.isOpen("frmnepromenu"));
  EXPECT_EQ(InputSource::global().pending(), 0u);
}

TEST_F(ResolveWindows, ASessionPlacesOneHourTheCheckerAccepts) {
  const test::ResolveSession& session = test::mediumSession();
  const SchoolData& before = test::sampleSchool("medium");
  const test::SavedResult was = test::readSavedResult(before, program.folder);
  test::TempFolder copy;
  fs::copy(program.folder, copy.path(), fs::copy_options::recursive);

  frmnepromenu& m = openMenu();
  const std::vector<std::string> answers = session.saveAnswers();
  queue(answers);
  // The window as the planner sees it at the table's question and at the first case.
  std::map<std::string, int> shots;
  InputSource::global().onAsk = [&](const std::string& prompt) {
    frmorrfprb2* w = forms.find<frmorrfprb2>();
    if (!w) return;
    const std::string head = prompt.substr(0, prompt.find('\r'));
    if (head == "SHOW AGAIN?  (Y/N)" && shots[head]++ == 0) test::screenshot(*w, "frmorrfprb2-table");
    if (head == "INTRODUCE THE DESIRED POSITION" && shots[head]++ == 0) test::screenshot(*w, "frmorrfprb2-positions");
    if (head == "UNDO OPTION?  (Y/N)" && shots[head]++ == 0) test::screenshot(*w, "frmorrfprb2-level1-case");
  };
  m.button(("Command" + std::to_string(session.caseValue)).c_str())->click();
  EXPECT_EQ(InputSource::global().pending(), 0u);
  // "N" at "CONTINUE?" leaves to the resolve menu.
  EXPECT_EQ(forms.shownLog.back(), "frmnepromenu");
  EXPECT_FALSE(forms.isOpen("frmorrfprb2"));
  program.files.closeAll();

  // Exactly the cells of the exchange changed; the result keeps the phases' promises; one unplaced
  // hour fewer in the shift.
  const std::vector<test::ChangedCell> cells = test::changedCells(copy.path(), program.folder);
  ASSERT_EQ(cells.size(), 5u) << ::testing::PrintToString(test::cellNames(cells));
  const test::SavedResult after = test::readSavedResult(before, program.folder);
  for (const std::string& f : test::checkResult(before, *after.after, *after.run, test::phaseRules()))
    ADD_FAILURE() << f;
  if (session.shift == Shift::Morning) {
    EXPECT_EQ(after.unplacedMorning, was.unplacedMorning - 1);
    EXPECT_EQ(after.unplacedAfternoon, was.unplacedAfternoon);
  } else {
    EXPECT_EQ(after.unplacedAfternoon, was.unplacedAfternoon - 1);
    EXPECT_EQ(after.unplacedMorning, was.unplacedMorning);
  }

  // The benchmark's headless window, given the same answers on the same timetable, leaves the
  // same files.
  const test::BenchRun run = test::runRepairBench(copy.path(), "--resolve", session.caseValue, answers);
  EXPECT_EQ(run.status, 0);
  ASSERT_FALSE(run.lines.empty());
  const int unplacedBefore = session.shift == Shift::Morning ? was.unplacedMorning : was.unplacedAfternoon;
  EXPECT_EQ(run.lines.back(), "resolve case=" + std::to_string(session.caseValue) +
                                  " unplaced_before=" + std::to_string(unplacedBefore) +
                                  " unplaced_after=" + std::to_string(unplacedBefore - 1));
  EXPECT_EQ(test::sha256OfFiles(copy.path()), test::sha256OfFiles(program.folder));
}

TEST_F(ResolveWindows, TheWindowAtBothLevelsWithItsGuides) {
  const test::ResolveSession& session = test::mediumSession();
  ASSERT_NE(session.levelTwoPosition, 0);
  frmnepromenu& m = openMenu();
  queue(session.answersTo({"G", "T", std::to_string(session.levelTwoPosition), "N", "S", "G", "M"}));
  // The key prompts: the first case, the case of the row (shot), its guide (shot); at level II the
  // first case, the row above it (shot), its guide (shot).
  test::KeyPrompts seen;
  test::watchKeyPrompts<frmorrfprb2>(forms, seen,
                                     {{1, "frmorrfprb2-level1"},
                                      {2, "frmorrfprb2-level1-guide"},
                                      {4, "frmorrfprb2-level2"},
                                      {5, "frmorrfprb2-level2-guide"}},
                                     {2, 5}, {"Line3", "Line7"},
                                     [](frmorrfprb2& w, int) { EXPECT_FALSE(w.label("Label1")->isVisibleTo(&w)); });
  m.button(("Command" + std::to_string(session.caseValue)).c_str())->click();
  EXPECT_EQ(InputSource::global().pending(), 0u);
  EXPECT_EQ(seen.count, 6);
  // Level I on its green background, level II on its pink one.
  EXPECT_EQ(seen.backs[1], (Rgb{180, 255, 190}));
  EXPECT_EQ(seen.backs[4], (Rgb{255, 217, 233}));
}

TEST_F(ResolveWindows, TheLegendStandsUnderTheFirstTable) {
  const test::ResolveSession& session = test::mediumSession();
  frmnepromenu& m = openMenu();
  std::vector<std::string> answers = session.answersTo({"M"});
  answers[3] = "Y";  // the table once more
  answers.insert(answers.begin() + 4, "N");
  queue(answers);
  std::vector<bool> legend;
  InputSource::global().onAsk = [&](const std::string& prompt) {
    frmorrfprb2* w = forms.find<frmorrfprb2>();
    if (w && prompt == "SHOW AGAIN?  (Y/N)") legend.push_back(w->label("Label6")->isVisibleTo(w));
    if (w) {
      EXPECT_EQ(w->windowTitle(), "resolve the non programmed hours");
      EXPECT_EQ(w->pos(), QPoint(0, 0));
    }
    if (w && prompt.rfind("INTRODUCE", 0) == 0) {
      EXPECT_TRUE(w->label("Label2")->isVisibleTo(w));
    }
  };
  m.button(("Command" + std::to_string(session.caseValue)).c_str())->click();
  EXPECT_EQ(legend, (std::vector<bool>{true, false}));
  EXPECT_EQ(InputSource::global().pending(), 0u);
}

TEST_F(ResolveWindows, EAfterTheTableEndsTheProgram) {
  const test::ResolveSession& session = test::mediumSession();
  const auto before = test::sha256OfFiles(program.folder);
  frmnepromenu& m = openMenu();
  std::vector<std::string> answers = session.answersTo({});
  answers[3] = "E";
  answers.pop_back();
  queue(answers);
  const int caseValue = session.caseValue;
  QTimer::singleShot(0, &m, [&m, caseValue] { m.button(("Command" + std::to_string(caseValue)).c_str())->click(); });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_EQ(program.files.openCount(), 0u);
  for (Form* f : forms.openForms()) EXPECT_FALSE(f->isVisible()) << f->formName();
  EXPECT_EQ(test::sha256OfFiles(program.folder), before);
}

}  // namespace
}  // namespace kv
