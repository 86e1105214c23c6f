// The phase III shift menu and window opened by the loading chain on a saved sample school: the
// controls, the two shift buttons and the menu buttons, a pass run by the window's activation, and
// the hand-over during the unification.

#include "phases/phase3/frmfaza3.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <string>
#include <vector>

#include "app/frmalgoritmd.h"
#include "app/frmmenu.h"
#include "phases/phase3/frmfaza3menu.h"
#include "phases/phase3/phase3_report.h"
#include "support/file_digests.h"
#include "support/inventory_row.h"
#include "support/pinned.h"
#include "support/qt/window_test.h"
#include "support/saved_timetable.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

class PhaseThreeWindows : public ::testing::Test {
 protected:
  explicit PhaseThreeWindows(const char* school = "medium") {
    test::makeSavedTimetable(school, temp_.path(), "3", "");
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
  // A text printed and the number printed right after it, with a blank before and after.
  bool printedWithNumber(Form& w, const std::string& text, int number) {
    const std::vector<std::string> texts = w.canvas().printedTexts();
    for (std::size_t i = 0; i + 1 < texts.size(); ++i)
      if (texts[i] == text && texts[i + 1] == " " + std::to_string(number) + " ") return true;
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
  test::expectControls(*m, {
                               {"Label1", "EXECUTION  TIMETABLE  PHASE  - III -", {192, 120, 425, 25}, true},
                               {"Label4", "THE MORNING TIMETABLE", {264, 208, 121, 33}, true},
                               {"Label5", "THE AFTERNOON TIMETABLE", {408, 208, 121, 33}, true},
                               {"Command3", "1", {280, 296, 41, 33}, true},
                               {"Command4", "2", {424, 296, 41, 33}, true},
                               {"cmdmenu", "M  E  N  U", {576, 472, 113, 33}, true},
                               {"ghid", "ghid", {240, 400, 89, 33}, false},
                           });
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

TEST_F(PhaseThreeWindows, InTheUnificationAPassBelowTheFourthRunsWithoutTheMenuAndHandsOverToTheSequencer) {
  program.results.modferestre = 3;
  program.control.startcomasare = 1;
  program.results.neprogramaridi = 5;
  program.results.neprogramarida = 2;
  // One pass is enough here: the phase II run that the sequencer starts next is left out.
  forms.beforeActivate = [](Form& shown) { return shown.formName() != "frmneprogramari"; };
  openThroughChain(1);
  const auto& log = forms.shownLog;
  EXPECT_EQ(std::count(log.begin(), log.end(), "frmfaza3menu"), 0);
  const auto pass = std::find(log.begin(), log.end(), "frmfaza3");
  ASSERT_NE(pass, log.end());
  ASSERT_NE(pass + 1, log.end());
  EXPECT_EQ(*(pass + 1), "frmcomasare");
  EXPECT_EQ(program.control.pascomasare, 1);
  // The sequencer went on with phase II of the morning, which has more hours left.
  EXPECT_EQ(program.control.stare, starefaza2);
  EXPECT_EQ(program.results.modfaza2, 3);
  EXPECT_FALSE(std::filesystem::exists(program.folder / "c.txt"));
}

TEST_F(PhaseThreeWindows, TheFourthPassOfAUnificationReportsTheVariantAndFilesItsRow) {
  program.results.modferestre = 4;
  program.control.pascomasare = 3;
  program.results.varianta = "3";
  program.results.orezifaza1 = "4.5";
  program.results.neprogramaridi = 7;
  program.results.neprogramarida = 5;
  openThroughChain(1);
  frmfaza3* w = forms.find<frmfaza3>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(forms.shownLog.back(), "frmfaza3") << "the report stays until the planner leaves it";
  EXPECT_EQ(program.control.pascomasare, 4);
  const Phase3Outcome& out = w->lastOutcome();
  ASSERT_EQ(out.end, Phase3End::Walked);
  for (const std::string& line :
       {std::string("THE VERSION OF EXECUTION : 3"), std::string("                  for phase I : 4.5"),
        std::string(" the morning timetable ="), std::string(" 7 "), std::string("Total ="), std::string(" 12 ")})
    EXPECT_TRUE(printed(*w, line)) << line;
  EXPECT_TRUE(printedWithNumber(*w, "number of individual hours  = ", out.individualAfter));
  EXPECT_TRUE(printedWithNumber(*w, "number of hour gaps = ", out.breaksAfter));
  for (const char* head : {"Label1", "Label9", "Label4", "Label10", "Label5", "Label7", "Label8", "Label6", "Label20"})
    EXPECT_TRUE(w->label(head)->isVisible()) << head;
  EXPECT_FALSE(w->label("Label2")->isVisible());
  EXPECT_FALSE(w->lineVisible("Line5"));
  EXPECT_TRUE(w->lineVisible("Line1"));
  test::screenshot(*w, "frmfaza3-unification-report");

  // Row 3 of c.txt: the variant, the counts and their running totals, the hours a day.
  const std::string bytes = test::bytesOfFile(program.folder / "c.txt");
  ASSERT_GE(bytes.size(), 3u * 60);
  const std::vector<std::string> row = test::inventoryRow(program.folder, 3);
  auto field = [&](int k) { return row[static_cast<std::size_t>(k - 1)]; };
  const int total = 12 + out.individualAfter;
  const std::vector<std::string> expected = {"3",
                                             "7",
                                             "5",
                                             "12",
                                             std::to_string(out.individualAfter),
                                             std::to_string(total),
                                             std::to_string(out.breaksAfter),
                                             std::to_string(total + out.breaksAfter),
                                             "4.5",
                                             std::to_string(program.data.maxorezi)};
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(field(k), expected[static_cast<std::size_t>(k - 1)]) << "field " << k;
  EXPECT_EQ(bytes.find_first_not_of(' ', 0), 2u * 60) << "rows 1 and 2 untouched";
  EXPECT_EQ(program.results.tabelvariante(3, 11), shortDateToday());
}

// The same windows on the small sample, where a pass is quick.
class SmallPhaseThreeWindows : public PhaseThreeWindows {
 protected:
  SmallPhaseThreeWindows() : PhaseThreeWindows("small") {}
};

// Once the fourth pass has filed its row the unification is over: the report stays, and the
// shift menu reached through "MENU PHASE III" runs an ordinary pass that files nothing.
TEST_F(SmallPhaseThreeWindows, AfterTheReportOfAUnificationThePhaseThreeMenuRunsAnOrdinaryPass) {
  program.results.modferestre = 4;
  program.control.pascomasare = 3;
  program.results.varianta = "3";
  program.results.orezifaza1 = "4";
  openThroughChain(1);
  frmfaza3* w = forms.find<frmfaza3>();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(printed(*w, "THE VERSION OF EXECUTION : 3"));
  EXPECT_EQ(program.control.comasarefaze, 0);
  const auto inventory = [&] { return test::bytesOfFile(program.folder / "c.txt"); };
  const std::string filed = inventory();
  ASSERT_FALSE(filed.empty());

  w->Command1_Click();
  test::settle();
  frmfaza3menu* menu = forms.find<frmfaza3menu>();
  ASSERT_NE(menu, nullptr);
  menu->Command3_Click();
  frmfaza3* pass = forms.find<frmfaza3>();
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(program.results.modferestre, 3);
  EXPECT_EQ(pass->lastOutcome().end, Phase3End::Walked);
  EXPECT_TRUE(printed(*pass, "before execution of program :"));
  EXPECT_TRUE(printed(*pass, "( summing values for MO and AN )"));
  EXPECT_FALSE(printed(*pass, "THE VERSION OF EXECUTION : "));
  EXPECT_FALSE(pass->label("Label8")->isVisible());
  EXPECT_TRUE(pass->lineVisible("Line5"));
  EXPECT_EQ(program.control.pascomasare, 4);
  EXPECT_EQ(inventory(), filed);
  EXPECT_EQ(forms.shownLog.back(), "frmfaza3");
  test::screenshot(*pass, "frmfaza3-ordinary-pass-after-unification");
}

// The pass runs when the window is shown, not when the planner merely comes back to it.
TEST_F(SmallPhaseThreeWindows, ComingBackToThePhaseThreeWindowRunsNoSecondPass) {
  openThroughChain(0);
  forms.find<frmfaza3menu>()->Command3_Click();
  frmfaza3* w = forms.find<frmfaza3>();
  ASSERT_NE(w, nullptr);
  frmmenu& mainMenu = forms.show<frmmenu>();
  test::settle();
  const std::vector<std::string> drawn = w->canvas().printedTexts();
  const std::string before = files();
  test::comeBackTo(*w);
  test::comeBackTo(mainMenu);
  test::comeBackTo(*w);
  EXPECT_EQ(w->canvas().printedTexts(), drawn);
  EXPECT_EQ(files(), before);
}

}  // namespace
}  // namespace kv
