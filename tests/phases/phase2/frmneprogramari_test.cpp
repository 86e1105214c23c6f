// The phase II menu and window on the medium sample after phase I: controls, the route buttons
// that run phase II before the menu closes, the ways back, the hand-over in the unification and a
// run that cannot write.

#include "phases/phase2/frmneprogramari.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frmalgoritmd.h"
#include "phases/phase1/frmcomasare.h"
#include "phases/phase2/frmorfaza2menu.h"
#include "support/file_digests.h"
#include "support/pinned.h"
#include "support/qt/window_test.h"
#include "support/saved_timetable.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

class PhaseTwoWindows : public ::testing::Test {
 protected:
  PhaseTwoWindows() {
    test::makeSavedTimetable("medium", folder_.path());
    program.folder = folder_.path();
  }
  ~PhaseTwoWindows() override { test::settle(); }

  // The main menu's phase II button: the loading chain opens the menu (or, in the unification,
  // the window itself).
  void openByChain(int comasarefaze) {
    program.control.comasarefaze = static_cast<std::int16_t>(comasarefaze);
    program.control.stare = starefaza2;
    frmalgoritmd::show(forms);
  }
  bool printed(Form& w, const std::string& fragment) {
    for (const std::string& t : w.canvas().printedTexts())
      if (t.find(fragment) != std::string::npos) return true;
    return false;
  }

  test::TempFolder folder_;
  Program program;
  Forms forms{program};
};

TEST_F(PhaseTwoWindows, MenuControlsAtTheirPlaces) {
  openByChain(0);
  frmorfaza2menu* m = forms.find<frmorfaza2menu>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->windowTitle(), " ");
  EXPECT_EQ(m->size(), QSize(836, 512));  // 12540 x 7680 twips
  struct Control {
    const char* name;
    QString caption;
    QRect pixels;
    bool visible;
  };
  const Control buttons[] = {
      {"Command3", "1", {440, 208, 41, 33}, true},         {"Command4", "2", {592, 208, 41, 33}, true},
      {"Command7", "3", {440, 296, 41, 33}, true},         {"Command8", "4", {592, 296, 41, 33}, true},
      {"Command17", "M E N U", {664, 408, 113, 33}, true}, {"Command1", "1", {40, 120, 41, 33}, false},
      {"Command2", "2", {176, 136, 41, 33}, false},        {"Command5", "5", {40, 400, 41, 33}, false},
      {"Command6", "6", {184, 400, 41, 33}, false},        {"ghid", "ghid", {312, 408, 73, 33}, false},
  };
  for (const Control& c : buttons) {
    SCOPED_TRACE(c.name);
    QPushButton* b = m->button(c.name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), c.caption);
    EXPECT_EQ(b->geometry(), c.pixels);
    EXPECT_EQ(b->isVisible(), c.visible);
  }
  EXPECT_EQ(m->label("Label1")->text(), " EXECUTION TIMETABLE PHASE - II -");
  EXPECT_EQ(m->label("Label16")->text(), "THE MORNING TIMETABLE");
  EXPECT_EQ(m->label("Label3")->text(), "WITHOUT COMPLYING WITH THE CONDITIONS ");
  EXPECT_FALSE(m->label("Label4")->isVisible());
  test::screenshot(*m, "frmorfaza2menu");
}

TEST_F(PhaseTwoWindows, EachRouteButtonStoresItsCodeAndOpensTheWindow) {
  struct Case {
    const char* button;
    int code;
  } cases[] = {{"Command1", 1}, {"Command2", 2}, {"Command3", 3}, {"Command4", 4},
               {"Command5", 5}, {"Command6", 6}, {"Command7", 7}, {"Command8", 8}};
  // The window's activation is left out here: only what the click stores and opens is looked at.
  forms.beforeActivate = [](Form& f) { return f.formName() != "frmneprogramari"; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    frmorfaza2menu& m = forms.show<frmorfaza2menu>();
    m.button(c.button)->click();
    EXPECT_EQ(program.results.modfaza2, c.code);
    EXPECT_EQ(forms.shownLog.back(), "frmneprogramari");
    EXPECT_FALSE(forms.isOpen("frmorfaza2menu"));
    forms.find<frmneprogramari>()->unload();
    test::settle();
  }
}

TEST_F(PhaseTwoWindows, ARouteRunsPhaseTwoBeforeTheMenuCloses) {
  openByChain(0);
  frmorfaza2menu* m = forms.find<frmorfaza2menu>();
  ASSERT_NE(m, nullptr);
  bool menuOpenDuringRun = false;
  forms.afterShow = [&](Form& shown) {
    if (shown.formName() == "frmneprogramari") menuOpenDuringRun = forms.isOpen("frmorfaza2menu");
  };
  m->button("Command3")->click();
  EXPECT_TRUE(menuOpenDuringRun);
  EXPECT_FALSE(forms.isOpen("frmorfaza2menu"));
  frmneprogramari* w = forms.find<frmneprogramari>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "execution timetable  phase - II -");
  EXPECT_EQ(w->size(), QSize(1149, 737));  // 17235 x 11055 twips
  EXPECT_EQ(w->button("Command1")->text(), "MENU  PHASE  II");
  EXPECT_EQ(w->button("Command1")->geometry(), QRect(888, 536, 209, 49));
  EXPECT_FALSE(w->lastRunFailed());
  EXPECT_GT(w->lastResult().before, 0);
  EXPECT_LE(w->lastResult().after, w->lastResult().before);
  EXPECT_TRUE(printed(*w, "SEQUENCE  NUMBER  OF  NON  SCHEDULED  HOUR  IN  ANALYSIS  :"));
  EXPECT_TRUE(printed(*w, std::to_string(w->lastResult().after)));
  test::screenshot(*w, "frmneprogramari-end-of-pass");
  // "MENU  PHASE  II" reopens the menu, the route code kept.
  w->button("Command1")->click();
  EXPECT_EQ(forms.shownLog.back(), "frmorfaza2menu");
  EXPECT_FALSE(forms.isOpen("frmneprogramari"));
  EXPECT_EQ(program.results.modfaza2, 3);
}

TEST_F(PhaseTwoWindows, MenuButtonGoesBackWithoutARun) {
  openByChain(0);
  program.results.modfaza2 = 7;
  forms.find<frmorfaza2menu>()->button("Command17")->click();
  EXPECT_EQ(forms.shownLog.back(), "frmmenu");
  EXPECT_FALSE(forms.isOpen("frmorfaza2menu"));
  EXPECT_EQ(program.results.modfaza2, 7);
}

TEST_F(PhaseTwoWindows, UnificationRunsBothShiftsWithoutTheMenuUntilNeitherChangesThenPhaseThree) {
  // Phase I has run: the sequencer picks phase II of the shift with more hours left, then the
  // other, and so on until a pass over each shift changed nothing; phase III follows.
  program.control.comasarefaze = 1;
  program.control.startcomasare = 1;
  // Three phase III passes counted already: the morning pass that phase II starts is the last.
  program.control.pascomasare = 3;
  int passes = 0;
  forms.afterShow = [&](Form& shown) {
    if (shown.formName() == "frmneprogramari") ++passes;
  };
  forms.show<frmcomasare>();
  const std::vector<std::string>& log = forms.shownLog;
  EXPECT_EQ(std::count(log.begin(), log.end(), "frmorfaza2menu"), 0);
  EXPECT_GE(passes, 2);
  EXPECT_EQ(log.back(), "frmfaza3");
  EXPECT_EQ(program.control.nepcitit, 1);
  EXPECT_EQ(program.control.faza2terminata, 1);
  EXPECT_EQ(program.results.modferestre, 3);
  EXPECT_EQ(program.results.neschimbatdi, 0);
  EXPECT_EQ(program.results.neschimbatda, 0);
  EXPECT_FALSE(program.results.orezifaza1.empty());
  EXPECT_FALSE(forms.isOpen("frmneprogramari")) << "the window closes itself in the unification";
}

TEST_F(PhaseTwoWindows, ARunThatCannotOpenItsFilesIsToldAndLeavesTheFilesAsTheyWere) {
  // A folder standing where Y.txt should be: the step refuses it before the run reads anything.
  auto others = [&] {
    return test::digestFiles(program.folder, {"L.txt", "V.txt", "W.txt", "X.txt", "DI.txt", "B.txt"});
  };
  const std::string before = others();
  fs::remove(program.folder / "Y.txt");
  fs::create_directory(program.folder / "Y.txt");
  program.results.modfaza2 = 4;
  frmneprogramari& win = forms.show<frmneprogramari>();
  EXPECT_TRUE(win.lastRunFailed());
  EXPECT_EQ(win.canvas().wholeTexts(),
            std::vector<std::string>{"   Phase II stopped: The working file Y.txt in " + program.folder.string() +
                                     " is not a regular file (a link, a folder or a pipe stands under its name); "
                                     "nothing was written. Move it out of the data folder and try again."});
  EXPECT_TRUE(forms.isOpen("frmneprogramari"));
  EXPECT_EQ(others(), before);
}

// On a data folder where no timetable is saved the window refuses the run as phases III and IV
// do, and makes none of the working files a run opens.
TEST_F(PhaseTwoWindows, ARunWithNoTimetableSavedIsRefusedAndMakesNoFile) {
  test::TempFolder imported;
  test::makeSampleDataFolder("small", imported.path());
  program.folder = imported.path();
  const auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(imported.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> before = listing();
  const auto digests = test::sha256OfFiles(imported.path());
  program.results.modfaza2 = 3;
  frmneprogramari& win = forms.show<frmneprogramari>();
  EXPECT_TRUE(win.lastRunFailed());
  EXPECT_EQ(win.canvas().wholeTexts(),
            std::vector<std::string>{"   Phase II stopped: no timetable is saved in the folder: DI.txt gives no "
                                     "instructors or no hour rows a day"});
  EXPECT_EQ(listing(), before);
  EXPECT_EQ(test::sha256OfFiles(imported.path()), digests);
  win.unload();
}

}  // namespace
}  // namespace kv
