// The continuation window opened by the loading chain on a saved sample timetable: its controls,
// a run to the end with the save, a failed save, the menu button and the answer that ends the
// program.

#include "phases/phase4/frmfaza4.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/frmalgoritmd.h"
#include "app/frmmenu.h"
#include "support/qt/window_test.h"
#include "support/saved_timetable.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder with a newly made timetable, and its own Program and Forms over
// it. Answers are queued before the click on Command1, because the whole run, questions included,
// takes place inside that click and the checks after it read the finished state.
class PhaseFourWindow : public ::testing::Test {
 protected:
  PhaseFourWindow() {
    test::makeSavedTimetable("medium", temp_.path(), "5", "3");
    program.folder = temp_.path();
  }
  ~PhaseFourWindow() override {
    // The input source is global and outlives the fixture. This body runs before the members are
    // destroyed, so settling happens while forms, program and the folder still exist.
    InputSource::global().setScripted(true);
    test::settle();
  }

  // Reaches the window through the loading form, with stare choosing the phase, instead of
  // building it directly. Replacing endProgram turns an ending of the program into a flag the test
  // can read.
  frmfaza4& open() {
    program.control.stare = starefaza4;
    frmalgoritmd::show(forms);
    frmfaza4* w = forms.find<frmfaza4>();
    if (!w) throw std::runtime_error("the loading chain did not open the phase IV window");
    w->endProgram = [this] { ended = true; };
    return *w;
  }
  void answer(std::initializer_list<std::string> answers) {
    for (const std::string& a : answers) InputSource::global().queue(a);
  }
  // The fragment must lie within one printed text; one split over two prints is not found.
  static bool printed(frmfaza4& w, const std::string& fragment) {
    for (const std::string& t : w.canvas().printedTexts())
      if (t.find(fragment) != std::string::npos) return true;
    return false;
  }
  // Read in binary so that line ends compare as stored. A file that cannot be opened gives an
  // empty string.
  static std::string bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  fs::file_time_type savedAt() const { return fs::last_write_time(program.folder / "V.txt"); }

  // The order matters: forms refers to program, so it is built after it and destroyed before it,
  // and the folder goes last.
  test::TempFolder temp_;
  Program program;
  Forms forms{program};
  bool ended = false;
};

TEST_F(PhaseFourWindow, ControlsAtTheirPlaces) {
  frmfaza4& w = open();
  EXPECT_EQ(w.windowTitle(), "realizare orar faza - IV -");
  // At 15 twips to a pixel, 10620 / 15 = 708 and 9120 / 15 = 608.
  EXPECT_EQ(w.size(), QSize(708, 608));  // 10620 x 9120 twips
  struct Control {
    const char* name;
    QString caption;
    QRect pixels;
  };
  const Control controls[] = {
      {"Command1", "s t a r t", {208, 496, 121, 33}},
      {"Command2", "m e n u", {376, 496, 97, 33}},
      {"Command3", "ghid", {576, 496, 73, 33}},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.name);
    QPushButton* b = w.button(c.name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), c.caption);
    EXPECT_EQ(b->geometry(), c.pixels);
    EXPECT_TRUE(b->isVisible());
  }
}

TEST_F(PhaseFourWindow, RunContinuesSavesAndGoesBackToTheMenu) {
  frmfaza4& w = open();
  answer({"d", "d", "5", "D"});
  std::string shot;
  bool resultShown = false;
  // The window is closed by the time click returns, so its printed texts and picture are taken
  // here, when the menu is shown and the window can still be found. If it were not found,
  // resultShown would stay false and the test would fail.
  forms.afterShow = [&](Form& shown) {
    if (shown.formName() == "frmmenu")
      if (auto* f = forms.find<frmfaza4>()) {
        resultShown = printed(*f, "NEPROGRAMARI : ");
        shot = test::screenshot(*f, "frmfaza4-medium");
      }
  };
  w.button("Command1")->click();
  EXPECT_EQ(InputSource::global().pending(), 0u);
  EXPECT_TRUE(resultShown);
  EXPECT_EQ(forms.shownLog.back(), "frmmenu");
  EXPECT_FALSE(forms.isOpen("frmfaza4"));
  EXPECT_EQ(program.control.faza1salvata, 1);
  EXPECT_FALSE(ended);
  if (std::getenv("KVARTELO_SCREENSHOTS")) {
    EXPECT_FALSE(shot.empty());
  }
}

TEST_F(PhaseFourWindow, FailedSaveIsToldAndNothingIsSaved) {
  program.control.faza1salvata = 0;
  // A folder standing where A.txt should be: the save stops after writing L, V and W.txt.
  fs::remove(program.folder / "A.txt");
  fs::create_directory(program.folder / "A.txt");
  const std::string saved = bytes(program.folder / "L.txt") + bytes(program.folder / "V.txt");
  frmfaza4& w = open();
  // The last, empty answer is one more than a successful run takes; the check that nothing is
  // pending shows that the failed save asks for it.
  answer({"d", "d", "5", "d", ""});
  bool told = false;
  forms.afterShow = [&](Form& shown) {
    if (shown.formName() == "frmmenu")
      if (auto* f = forms.find<frmfaza4>()) told = printed(*f, "Orarul NU a fost salvat.");
  };
  w.button("Command1")->click();
  EXPECT_EQ(InputSource::global().pending(), 0u);
  EXPECT_TRUE(told);
  EXPECT_EQ(program.control.faza1salvata, 0);
  EXPECT_EQ(forms.shownLog.back(), "frmmenu");
  // The files written before the failure were put back.
  EXPECT_EQ(bytes(program.folder / "L.txt") + bytes(program.folder / "V.txt"), saved);
}

TEST_F(PhaseFourWindow, DeclinedSaveLeavesTheSavedFlag) {
  program.control.faza1salvata = 0;
  frmfaza4& w = open();
  // Taken after the window has loaded, so the comparison covers only the run and its declined
  // save.
  const auto at = savedAt();
  answer({"d", "d", "5", "N"});
  w.button("Command1")->click();
  EXPECT_EQ(program.control.faza1salvata, 0);
  EXPECT_EQ(savedAt(), at);
  EXPECT_EQ(forms.shownLog.back(), "frmmenu");
}

TEST_F(PhaseFourWindow, NineAtTheSecondQuestionEndsTheProgram) {
  frmfaza4& w = open();
  answer({"9", "9"});
  w.button("Command1")->click();
  EXPECT_EQ(InputSource::global().pending(), 0u);
  EXPECT_TRUE(ended);
}

TEST_F(PhaseFourWindow, MenuBeforeStartTouchesNothing) {
  frmfaza4& w = open();
  const auto at = savedAt();
  w.button("Command2")->click();
  EXPECT_EQ(forms.shownLog.back(), "frmmenu");
  EXPECT_FALSE(forms.isOpen("frmfaza4"));
  EXPECT_EQ(savedAt(), at);
}

}  // namespace
}  // namespace kv
