// The phase III shift menu and window opened by the loading chain on a saved sample school: the
// controls, the two shift buttons and the menu buttons, a pass run by the window's activation, and
// the hand-over during the unification.

#include "phases/phase3/frmfaza3.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <string>

#include "app/frmalgoritmd.h"
#include "app/frmmenu.h"
#include "phases/phase3/frmfaza3menu.h"
#include "support/pinned.h"
#include "support/qt/window_test.h"
#include "support/saved_timetable.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

class PhaseThreeWindows : public ::testing::Test {
 protected:
  PhaseThreeWindows() {
    test::makeSavedTimetable("medium", temp_.path(), "3", "");
    program.folder = temp_.path();
  }
  ~PhaseThreeWindows() override { test::settle(); }

  // The main menu's phase III button, or the unification's hand-over: the chain runs.
  void openThroughChain(int comasarefaze) {
    program.control.comasarefaze = static_cast<std::int16_t>(comasarefaze);
    program.control.stare = starefaza3;
    frmalgoritmd::show(forms);
  }
  bool printed(Form& w, const std::string& fragment) {
    for (const std::string& t : w.canvas().printedTexts())
      if (t.find(fragment) != std::string::npos) return true;
    return false;
  }
  std::string files() const { return test::digestTimetableFiles(program.folder); }

  test::TempFolder temp_;
  Program program;
  Forms forms{program};
};

TEST_F(PhaseThreeWindows, MenuControlsAtTheirPlaces) {
  openThroughChain(0);
  frmfaza3menu* m = forms.find<frmfaza3menu>();
  ASSERT_NE(m, nullptr);
  test::screenshot(*m, "frmfaza3menu");
  EXPECT_EQ(m->windowTitle(), " ");
  struct Control {
    const char* name;
    QString caption;
    QRect pixels;
    bool visible;
  };
  const Control controls[] = {
      {"Label1", "EXECUTION  TIMETABLE  PHASE  - III -", {192, 120, 425, 25}, true},
      {"Label4", "THE MORNING TIMETABLE", {264, 208, 121, 33}, true},
      {"Label5", "THE AFTERNOON TIMETABLE", {408, 208, 121, 33}, true},
      {"Command3", "1", {280, 296, 41, 33}, true},
      {"Command4", "2", {424, 296, 41, 33}, true},
      {"cmdmenu", "M  E  N  U", {576, 472, 113, 33}, true},
      {"ghid", "ghid", {240, 400, 89, 33}, false},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.name);
    QWidget* w = m->control(c.name);
    ASSERT_NE(w, nullptr);
    if (auto* b = qobject_cast<QPushButton*>(w)) {
      EXPECT_EQ(b->text(), c.caption);
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
      EXPECT_EQ(l->text(), c.caption);
    }
    EXPECT_EQ(w->geometry(), c.pixels);
    EXPECT_EQ(w->isVisibleTo(m), c.visible);
  }
}

TEST_F(PhaseThreeWindows, ShiftButtonRunsAPassAndTheWindowKeepsItsDrawing) {
  openThroughChain(0);
  program.results.modferestre = 0;
  forms.find<frmfaza3menu>()->Command4_Click();
  EXPECT_EQ(program.results.modferestre, 4);
  frmfaza3* w = forms.find<frmfaza3>();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(forms.isOpen("frmfaza3menu")) << "the menu closes once the run has returned";
  EXPECT_EQ(w->windowTitle(), "execution timetable  phase - III -");
  EXPECT_FALSE(w->lastOutcome().failed);
  EXPECT_EQ(w->lastOutcome().end, Phase3End::Walked);
  EXPECT_TRUE(printed(*w, "before execution of program :"));
  EXPECT_TRUE(printed(*w, "( summing values for MO and AN )"));
  EXPECT_TRUE(w->lineVisible("Line5"));
  EXPECT_FALSE(w->lineVisible("Line1"));
  EXPECT_FALSE(w->label("Label8")->isVisibleTo(w));
  test::screenshot(*w, "frmfaza3-end-of-pass");

  // "MENU PHASE III" goes back to the shift menu and touches no file.
  const std::string before = files();
  w->Command1_Click();
  EXPECT_EQ(forms.shownLog.back(), "frmfaza3menu");
  EXPECT_FALSE(forms.isOpen("frmfaza3"));
  EXPECT_EQ(files(), before);
}

TEST_F(PhaseThreeWindows, MenuButtonLeavesTheShiftAlone) {
  openThroughChain(0);
  program.results.modferestre = 3;
  const std::string before = files();
  forms.find<frmfaza3menu>()->cmdmenu_Click();
  EXPECT_EQ(program.results.modferestre, 3);
  EXPECT_EQ(forms.shownLog.back(), "frmmenu");
  EXPECT_FALSE(forms.isOpen("frmfaza3menu"));
  EXPECT_FALSE(forms.isOpen("frmfaza3"));
  EXPECT_EQ(files(), before);
}

TEST_F(PhaseThreeWindows, InTheUnificationThePassRunsWithoutTheMenuAndShowsNoOtherWindow) {
  program.results.modferestre = 3;
  openThroughChain(1);
  const auto& log = forms.shownLog;
  EXPECT_EQ(std::count(log.begin(), log.end(), "frmfaza3menu"), 0);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "frmfaza3");
  frmfaza3* w = forms.find<frmfaza3>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->lastOutcome().end, Phase3End::Walked);
}

}  // namespace
}  // namespace kv
