// The display menu and the display window on the medium sample school after phase I: the
// menu's buttons, a timetable page on the window, the class timetables printed to PDF.

#include <gtest/gtest.h>

#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/chain_loaders.h"
#include "app/frmmenu.h"
#include "display/frmafisare.h"
#include "display/frmafisaremenu.h"
#include "display/frmafisindivmenu.h"
#include "phases/phase1/phase1.h"
#include "phases/phase1/phase1_save.h"
#include "platform/scripted_screen.h"
#include "support/qt/window_test.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

// The loading chain along a route; returns the window it ends on.
std::string loadRoute(Program& p, std::int16_t stare) {
  ControlState control;
  control.stare = stare;
  std::string opened, messages;
  DataChainHost host(
      p.data, control, p.folder, [&](std::string_view w) { opened = w; },
      [&](const LoadResult& r) { messages += r.text(); });
  runLoadingPass(control, host);
  EXPECT_EQ(messages, "");
  return opened;
}

// The medium sample with the timetable of a phase I run saved, loaded along the display route.
class MediumSampleDisplayed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sample = new test::SampleDataFolder("medium");
    Program p;
    p.folder = sample->path();
    ASSERT_EQ(loadRoute(p, starefaza1), "frmalgoritmf5");
    Phase1Run run;
    SearchState search;
    ScriptedScreen s;
    s.answers({"5", std::to_string(p.data.maxorezi), "Y"});
    ASSERT_EQ(runPhase1(p.data, run, search, s), Phase1Outcome::Built) << s.text();
    ASSERT_EQ(savePhase1(p, run, s), SaveOutcome::Saved) << s.text();
  }
  static void TearDownTestSuite() {
    delete sample;
    sample = nullptr;
  }
  void SetUp() override {
    program.folder = sample->path();
    ASSERT_EQ(loadRoute(program, stareafisare), "frmafisaremenu");
    InputSource::global().setScripted(true);
  }
  void TearDown() override { test::settle(); }

  static inline test::SampleDataFolder* sample = nullptr;
  Program program;
};

TEST_F(MediumSampleDisplayed, DisplayMenuButtons) {
  Forms forms(program);
  frmafisaremenu& menu = forms.show<frmafisaremenu>();
  EXPECT_EQ(menu.windowTitle(), " DISPLAY TIMETABLE");
  EXPECT_EQ(menu.pos(), QPoint(0, 0));
  struct ButtonCase {
    const char* name;
    const char* caption;
    int left, top, width;
  };
  const ButtonCase buttons[] = {
      {"Command1", "1", 8640, 1080, 735},   {"Command2", "2", 8640, 1800, 735},
      {"Command3", "3", 8640, 2520, 735},   {"Command4", "4", 8640, 3240, 735},
      {"Command5", "5", 7800, 4800, 735},   {"Command6", "6", 9600, 4800, 735},
      {"Command7", "7", 7800, 5520, 735},   {"Command8", "8", 9600, 5520, 735},
      {"Command9", "9", 7800, 6360, 735},   {"Command10", "10", 9600, 6360, 735},
      {"Command11", "11", 7800, 7080, 735}, {"Command12", "12", 9600, 7080, 735},
      {"Command14", "13", 8640, 8040, 855}, {"Command13", "M E N U", 8160, 8880, 1815},
  };
  for (const ButtonCase& b : buttons) {
    SCOPED_TRACE(b.name);
    QPushButton* w = menu.button(b.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->text().toStdString(), b.caption);
    EXPECT_EQ(w->geometry(), QRect(twipsToPixels(b.left), twipsToPixels(b.top), twipsToPixels(b.width), 33));
    EXPECT_TRUE(w->isVisible());
  }
  ASSERT_NE(menu.button("ghid"), nullptr);
  EXPECT_FALSE(menu.button("ghid")->isVisible());
  for (const char* text : {"----  DISPLAY TIMETABLE  ----", "DISPLAY INSTRUCTORS' TIMETABLE",
                           "DISPLAY CLASS TIMETABLE ", "THE MORNING TIMETABLE", "THE AFTERNOON TIMETABLE",
                           "DISPLAY  TIMETABLE  INDIVIDUAL  FOR  INSTRUCTORS  AND  CLASSES"}) {
    bool found = false;
    for (QLabel* l : menu.findChildren<QLabel*>()) found = found || l->text().toStdString() == text;
    EXPECT_TRUE(found) << text;
  }
  test::screenshot(menu, "frmafisaremenu");
}

TEST_F(MediumSampleDisplayed, EachButtonHandsOverAndTheMenuIsOpenAgain) {
  Forms forms(program);
  forms.show<frmafisaremenu>();
  forms.shownLog.clear();
  InputSource::global().queue("m");
  forms.find<frmafisaremenu>()->button("Command5")->click();
  EXPECT_EQ(program.control.modafisare, 5);
  EXPECT_EQ(forms.shownLog, (std::vector<std::string>{"frmafisare", "frmafisaremenu"}));
  test::settle();
  EXPECT_TRUE(forms.isOpen("frmafisaremenu"));
  EXPECT_FALSE(forms.isOpen("frmafisare"));
  EXPECT_EQ(InputSource::global().pending(), 0u);

  forms.find<frmafisaremenu>()->button("Command14")->click();
  test::settle();
  EXPECT_TRUE(forms.isOpen("frmafisindivmenu"));
  EXPECT_FALSE(forms.isOpen("frmafisaremenu"));
  forms.find<frmafisindivmenu>()->button("Command5")->click();
  test::settle();
  EXPECT_TRUE(forms.isOpen("frmafisaremenu"));

  forms.find<frmafisaremenu>()->button("Command13")->click();
  test::settle();
  EXPECT_TRUE(forms.isOpen("frmmenu"));
  EXPECT_FALSE(forms.isOpen("frmafisaremenu"));
}

TEST_F(MediumSampleDisplayed, ScreenshotOfTheMorningByNames) {
  Forms forms(program);
  std::string shot;
  bool seen = false;
  forms.afterShow = [&](Form& f) {
    if (f.formName() != "frmafisaremenu") return;
    if (frmafisare* d = forms.find<frmafisare>()) {
      seen = true;
      EXPECT_EQ(d->windowTitle(), "display timetable ");
      auto texts = d->canvas().printedTexts();
      EXPECT_NE(std::find(texts.begin(), texts.end(), "   THE TIMETABLE OF THE CLASSES IN THE MORNING"), texts.end());
      EXPECT_NE(std::find(texts.begin(), texts.end(), "   M O N D A Y"), texts.end());
      shot = test::screenshot(*d, "frmafisare-morning-by-names");
    }
  };
  InputSource::global().queue("m");
  forms.show<frmafisaremenu>().showCase(7);
  EXPECT_EQ(InputSource::global().pending(), 0u);
  EXPECT_TRUE(seen) << "the display window was open when the menu came back";
  if (std::getenv("KVARTELO_SCREENSHOTS")) {
    EXPECT_FALSE(shot.empty());
  }
}

TEST_F(MediumSampleDisplayed, ClassTimetablesPrintedToPdf) {
  Forms forms(program);
  // 80 characters a line: Int((120 - 17) / 24) = 4 classes a band; 80 lines: 5 days a sheet.
  InputSource::global().queue("80");
  InputSource::global().queue("80");
  forms.show<frmafisaremenu>().showCase(9);
  EXPECT_EQ(InputSource::global().pending(), 0u);
  const std::filesystem::path pdf = program.folder / "print" / "timetable-1.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  if (const char* dir = std::getenv("KVARTELO_SCREENSHOTS"))
    std::filesystem::copy_file(pdf, std::filesystem::path(dir) / "timetable-medium-morning-codes.pdf",
                               std::filesystem::copy_options::overwrite_existing);

  // The text of the page reads back from the PDF where a text extractor is at hand.
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) return;
  const std::filesystem::path txt = program.folder / "print" / "timetable-1.txt";
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'").c_str()), 0);
  std::ifstream in(txt);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  for (const char* fragment : {"M O N D A Y", "F R I D A Y", "hour", "9A", "10A"})
    EXPECT_NE(text.find(fragment), std::string::npos) << fragment;
}

}  // namespace
}  // namespace kv
