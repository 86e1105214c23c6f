// The phase I window opened by the loading chain on a sample school: its controls, the start
// button's run to the end, the menu button, and the hand-over during the unification.

#include "phases/phase1/frmalgoritmf5.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frmalgoritmd.h"
#include "app/frmmenu.h"
#include "phases/phase1/frmcomasare.h"
#include "support/qt/window_test.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

const char* const kWorkingFiles[] = {"L.txt", "V.txt",  "W.txt", "A.txt",   "X.txt",
                                     "Y.txt", "DI.txt", "B.txt", "nep.txt", "N.txt"};

class PhaseOneWindow : public ::testing::Test {
 protected:
  PhaseOneWindow() : sample_("medium") { program.folder = sample_.path(); }
  ~PhaseOneWindow() override {
    InputSource::global().setScripted(true);
    test::settle();
  }

  // The main menu's phase I button: the whole chain runs and opens the window.
  frmalgoritmf5& open(int comasarefaze) {
    program.control.comasarefaze = static_cast<std::int16_t>(comasarefaze);
    program.control.stare = starefaza1;
    frmalgoritmd::show(forms);
    frmalgoritmf5* w = forms.find<frmalgoritmf5>();
    if (!w) throw std::runtime_error("the loading chain did not open the phase I window");
    return *w;
  }
  void answer(std::initializer_list<std::string> answers) {
    for (const std::string& a : answers) InputSource::global().queue(a);
  }
  int filesWritten() const {
    int n = 0;
    for (const char* f : kWorkingFiles) n += fs::exists(program.folder / f) ? 1 : 0;
    return n;
  }
  bool printed(frmalgoritmf5& w, const std::string& fragment) {
    for (const std::string& t : w.canvas().printedTexts())
      if (t.find(fragment) != std::string::npos) return true;
    return false;
  }

  test::SampleDataFolder sample_;
  Program program;
  Forms forms{program};
};

TEST_F(PhaseOneWindow, ControlsAtTheirPlacesAndTheFrameDrawn) {
  frmalgoritmf5& w = open(0);
  EXPECT_EQ(w.windowTitle(), "execution time table phase - I -");
  EXPECT_EQ(w.size(), QSize(756, 628));  // 11340 x 9420 twips
  struct Control {
    const char* name;
    QString caption;
    QRect pixels;
    bool visible;
  };
  const Control controls[] = {
      {"Command1", "s t a r t", {320, 520, 121, 33}, true},
      {"Command2", "m e n u", {560, 520, 105, 33}, true},
      {"ghid", "ghid", {448, 568, 81, 33}, false},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.name);
    QPushButton* b = w.button(c.name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), c.caption);
    EXPECT_EQ(b->geometry(), c.pixels);
    EXPECT_EQ(b->isVisible(), c.visible);
  }
  EXPECT_FALSE(w.label("Label1")->isVisible()) << "hidden outside the unification";
  EXPECT_EQ(w.label("Label1")->text(), "7 - PHASE  I,  II  AND III  UNIFICATION");
  EXPECT_TRUE(w.label("Label3")->isVisible());
  EXPECT_EQ(w.label("Label3")->geometry(), QRect(184, 256, 353, 17));
}

TEST_F(PhaseOneWindow, RunOnTheMediumSampleSavesAndGoesBackToTheMenu) {
  frmalgoritmf5& w = open(0);
  const std::int16_t limit = program.data.maxorezi;
  answer({"5", std::to_string(limit), "Y"});
  std::string shot;
  forms.afterShow = [&](Form& shown) {
    // The menu comes to the front at the end of the run; the phase I window still holds
    // everything the run printed.
    if (shown.formName() == "frmmenu")
      if (auto* f = forms.find<frmalgoritmf5>()) shot = test::screenshot(*f, "frmalgoritmf5-medium");
  };
  w.button("Command1")->click();
  EXPECT_EQ(InputSource::global().pending(), 0u);
  EXPECT_EQ(forms.shownLog.back(), "frmmenu");
  EXPECT_FALSE(forms.isOpen("frmalgoritmf5")) << "the run closes its window";
  EXPECT_EQ(program.control.faza1salvata, 1);
  EXPECT_EQ(filesWritten(), 10);
  EXPECT_EQ(program.data.maxorezi, limit);
  EXPECT_EQ(program.results.varianta, "5");
  if (std::getenv("KVARTELO_SCREENSHOTS")) {
    EXPECT_FALSE(shot.empty());
  }
}

TEST_F(PhaseOneWindow, MenuBeforeStartTouchesNothing) {
  frmalgoritmf5& w = open(0);
  const ControlState before = program.control;
  const std::int16_t limit = program.data.maxorezi;
  w.button("Command2")->click();
  EXPECT_EQ(forms.shownLog.back(), "frmmenu");
  EXPECT_FALSE(forms.isOpen("frmalgoritmf5"));
  EXPECT_EQ(program.control.stare, before.stare);
  EXPECT_EQ(program.control.faza1salvata, before.faza1salvata);
  EXPECT_EQ(program.control.startcomasare, before.startcomasare);
  EXPECT_EQ(program.data.maxorezi, limit);
  EXPECT_EQ(filesWritten(), 0);
}

TEST_F(PhaseOneWindow, UnificationShowsTheLabelSavesUnaskedAndHandsOverToTheSequencer) {
  // The main menu's unification button: the sequencer's first activation starts phase I.
  program.control.comasarefaze = 1;
  forms.show<frmcomasare>();
  frmalgoritmf5* opened = forms.find<frmalgoritmf5>();
  ASSERT_NE(opened, nullptr);
  frmalgoritmf5& w = *opened;
  EXPECT_EQ(program.control.stare, starefaza1);
  EXPECT_EQ(program.control.startcomasare, 1);
  EXPECT_TRUE(w.label("Label1")->isVisible());
  answer({"11", "4"});  // no save question during the unification
  // The first phase II run: its route and the counts phase I left, as it starts.
  int firstRoute = 0, morning = 0, afternoon = 0;
  forms.beforeActivate = [&](Form& f) {
    if (f.formName() == "frmneprogramari" && firstRoute == 0) {
      firstRoute = program.results.modfaza2;
      morning = program.results.neprogramaridi;
      afternoon = program.results.neprogramarida;
    }
    return true;
  };
  w.button("Command1")->click();
  EXPECT_EQ(InputSource::global().pending(), 0u);
  EXPECT_EQ(filesWritten(), 10);
  EXPECT_EQ(program.control.faza1salvata, 1);
  EXPECT_EQ(program.control.startcomasare, 1);
  const std::vector<std::string>& log = forms.shownLog;
  // The sequencer sends phase II first to the shift with more hours left (the afternoon on a
  // tie); the unification then goes on until phase III.
  const auto first = std::find(log.begin(), log.end(), "frmneprogramari");
  ASSERT_NE(first, log.end());
  ASSERT_NE(first, log.begin());
  EXPECT_EQ(*(first - 1), "frmcomasare");
  EXPECT_EQ(firstRoute, morning > afternoon ? 3 : 4);
  EXPECT_EQ(log.back(), "frmfaza3");
  EXPECT_FALSE(forms.isOpen("frmalgoritmf5"));
}

TEST_F(PhaseOneWindow, FailedSaveIsToldAndTheUnificationStops) {
  // A folder standing where L.txt should be: the first file of the save cannot be opened.
  fs::create_directory(program.folder / "L.txt");
  frmalgoritmf5& w = open(1);
  answer({"5", "3", ""});
  bool toldBeforeClosing = false;
  forms.afterShow = [&](Form& shown) {
    if (shown.formName() == "frmmenu")
      if (auto* f = forms.find<frmalgoritmf5>()) toldBeforeClosing = printed(*f, "The timetable was NOT saved.");
  };
  w.button("Command1")->click();
  EXPECT_EQ(InputSource::global().pending(), 0u);
  EXPECT_TRUE(toldBeforeClosing);
  EXPECT_EQ(program.control.faza1salvata, 0);
  EXPECT_EQ(forms.shownLog.back(), "frmmenu");
  for (const std::string& name : forms.shownLog) EXPECT_NE(name, "frmcomasare");
}

}  // namespace
}  // namespace kv
