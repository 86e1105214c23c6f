// The windows of steps 6-3, 6-4 and 6-6 and the phase 0 menu, run from the options menu on the
// medium sample school as the planner runs them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "app/frmalgoritmd.h"
#include "data/csv_import.h"
#include "input/frmoptiuni.h"
#include "input/table_options_cells.h"
#include "options/frmcodidincupsiop.h"
#include "options/frmcupsiop.h"
#include "options/frmfaza0.h"
#include "options/frmgolireoptiuni.h"
#include "options/frmorelibere.h"
#include "platform/qt/form.h"
#include "platform/qt/wrapped_caption.h"
#include "support/file_digests.h"
#include "support/full_disk.h"
#include "support/qt/window_test.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

class OptionsStepsWindows : public ::testing::Test {
 protected:
  OptionsStepsWindows() : sample_("medium") {
    program_.folder = sample_.path();
    forms_ = std::make_unique<Forms>(program_);
  }
  ~OptionsStepsWindows() override {
    forms_.reset();
    test::settle();
  }
  Forms& forms() { return *forms_; }
  Program& program() { return program_; }

  frmoptiuni& optionsMenu() {
    program_.control.stare = stareoptiuni;
    frmalgoritmd::show(forms());
    auto* menu = forms().find<frmoptiuni>();
    EXPECT_NE(menu, nullptr);
    return *menu;
  }
  // The cell of hour row h and class c of the day as the table holds it.
  std::string stored(int day, int hour, int cls) {
    TableOptionsCells cells(program_.folder);
    return cells.text(day, hour - 1, cls);
  }

 private:
  test::SampleDataFolder sample_;
  Program program_;
  std::unique_ptr<Forms> forms_;
};

TEST_F(OptionsStepsWindows, EmptyThenCouplingsThenTheirInstructorsFromTheOptionsMenu) {
  ASSERT_EQ(stored(5, 6, 2), "500");

  // 6-3: START empties and the relay brings the window back with its mark.
  optionsMenu().button("cmdgolireoptiuni")->click();
  auto* golire = forms().find<frmgolireoptiuni>();
  ASSERT_NE(golire, nullptr);
  golire->button("cmdstart")->click();
  EXPECT_EQ(program().control.stare, starerepaus);
  EXPECT_EQ(golire->canvas().printedTexts(), std::vector<std::string>{"SOLVED"});
  test::screenshot(*golire, "frmgolireoptiuni-after-start");
  EXPECT_EQ(stored(5, 6, 1), "");
  EXPECT_EQ(stored(5, 6, 2), "");
  golire->button("Command2")->click();

  // 6-4: a reload opens the step; START writes the couplings; the menu button stores them.
  optionsMenu().button("cmdcuplajesioptionale")->click();
  auto* cupsiop = forms().find<frmcupsiop>();
  ASSERT_NE(cupsiop, nullptr);
  EXPECT_EQ(program().control.stare, starecupsiop);
  cupsiop->button("cmdstart")->click();
  EXPECT_EQ(cupsiop->canvas().printedTexts(), std::vector<std::string>{"SOLVED"});
  EXPECT_EQ(program().control.stare, starecupsiop);
  {
    // A second press starts again from the assignment as loaded: no instructor's hour is
    // counted twice.
    const Array2<Integer> once = program().data.repartizareore;
    cupsiop->button("cmdstart")->click();
    for (int i = 1; i <= program().data.nrinstructori; ++i)
      for (int c = 1; c <= program().data.nrcolective; ++c)
        ASSERT_EQ(program().data.repartizareore(i, c), once(i, c)) << i << ", class " << c;
  }
  test::screenshot(*cupsiop, "frmcupsiop-after-start");
  cupsiop->button("cmdmenu")->click();
  EXPECT_EQ(program().control.stare, starerepaus);
  EXPECT_TRUE(forms().isOpen("frmoptiuni"));
  EXPECT_FALSE(forms().isOpen("frmcupsiop"));
  EXPECT_EQ(stored(5, 6, 1), "201");
  EXPECT_EQ(stored(5, 6, 6), "202");
  EXPECT_EQ(stored(5, 6, 11), "203");

  // 6-6: the instructors of the couplings next to them, pressed twice.
  optionsMenu().button("cmdcupsiop")->click();
  auto* codi = forms().find<frmcodidincupsiop>();
  ASSERT_NE(codi, nullptr);
  const Array2<Integer> loaded = program().data.repartizareore;
  codi->button("cmdstart")->click();
  EXPECT_EQ(stored(5, 5, 2), "1");
  // The first press's walk of instructor 1 ended with both flags set, which stopped instructor
  // 2's walk at once; a second press, starting afresh from the assignment as loaded and the
  // cells as they stand, places him and counts every cell once.
  EXPECT_EQ(stored(5, 5, 5), "");
  codi->button("cmdstart")->click();
  EXPECT_EQ(stored(5, 5, 5), "2");
  {
    using Key = std::pair<int, int>;  // (instructor, class)
    std::map<Key, int> cells;
    TableOptionsCells now(program().folder);
    for (int d = 1; d <= 5; ++d)
      for (int h = 1; h <= 12; ++h)
        for (int c = 1; c <= 30; ++c)
          if (const std::string t = now.text(d, h - 1, c); !t.empty() && std::stoi(t) <= 200)
            ++cells[Key(std::stoi(t), c)];
    for (int i = 1; i <= program().data.nrinstructori; ++i)
      for (int c = 1; c <= program().data.nrcolective; ++c)
        ASSERT_EQ(program().data.repartizareore(i, c), loaded(i, c) - cells[Key(i, c)]) << i << ", class " << c;
  }
  // The second press's mark takes the place of the first's.
  EXPECT_EQ(codi->canvas().printedTexts(), std::vector<std::string>{"SOLVED"});
  test::screenshot(*codi, "frmcodidincupsiop-after-start");
  codi->button("cmdmenu")->click();
  EXPECT_EQ(program().control.stare, starerepaus);
  EXPECT_FALSE(forms().isOpen("frmcodidincupsiop"));

  // Every instructor of the couplings (1 to 6) stands on Friday next to his coupling, and none
  // stands twice at one hour.
  std::map<int, int> friday;
  for (int h = 1; h <= 12; ++h) {
    std::map<int, int> atHour;
    for (int c = 1; c <= 30; ++c) {
      const std::string t = stored(5, h, c);
      if (t.empty()) continue;
      const int code = std::stoi(t);
      if (code >= 1 && code <= 200) {
        EXPECT_EQ(++atHour[code], 1) << "instructor " << code << " twice at hour " << h;
        ++friday[code];
      }
    }
  }
  for (int i = 1; i <= 6; ++i) EXPECT_GT(friday[i], 0) << "instructor " << i;
}

TEST_F(OptionsStepsWindows, TheHiddenEmptyingOfTheCouplingsStepEndsInTheEmptyingWindow) {
  optionsMenu().button("cmdcuplajesioptionale")->click();
  auto* cupsiop = forms().find<frmcupsiop>();
  ASSERT_NE(cupsiop, nullptr);
  EXPECT_FALSE(cupsiop->button("cmdgolire")->isVisibleTo(cupsiop));
  cupsiop->button("cmdgolire")->click();
  auto* golire = forms().find<frmgolireoptiuni>();
  ASSERT_NE(golire, nullptr);
  EXPECT_EQ(forms().shownLog.back(), "frmgolireoptiuni");
  EXPECT_EQ(golire->canvas().printedTexts(), std::vector<std::string>{"SOLVED"});
  EXPECT_TRUE(forms().isOpen("frmcupsiop"));
  EXPECT_EQ(stored(5, 6, 1), "");
}

TEST_F(OptionsStepsWindows, PhaseZeroOpensTheStepsAndStaysLoaded) {
  program().control.faza1salvata = 1;
  program().control.continuarefaza = 1;
  program().control.comasarefaze = 1;
  program().control.comasareinlant = 1;  // left by the chain: the step opens all the same
  auto& faza0 = forms().show<frmfaza0>();
  test::screenshot(faza0, "frmfaza0");
  faza0.button("Command1")->click();
  EXPECT_EQ(program().control.stare, starecupsiop);
  EXPECT_EQ(program().control.continuarefaza, 0);
  EXPECT_EQ(program().control.comasarefaze, 0);
  EXPECT_TRUE(forms().isOpen("frmcupsiop"));
  faza0.button("Command3")->click();
  EXPECT_EQ(program().control.stare, starecodidincupsiop);
  EXPECT_TRUE(forms().isOpen("frmcodidincupsiop"));
  InputSource::global().queue("");  // the free-hours table pauses after 20 classes
  faza0.button("Command2")->click();
  EXPECT_TRUE(forms().isOpen("frmorelibere"));
  faza0.button("Command4")->click();
  EXPECT_TRUE(forms().isOpen("frmmenu"));
  EXPECT_TRUE(forms().isOpen("frmfaza0"));
}

TEST_F(OptionsStepsWindows, TheFreeHoursWindowShowsPlacesAndPrintsTheFreeHours) {
  // Emptied first, so that the free hours have cells to go to.
  optionsMenu().button("cmdgolireoptiuni")->click();
  forms().find<frmgolireoptiuni>()->button("cmdstart")->click();
  forms().find<frmgolireoptiuni>()->button("Command2")->click();

  InputSource::global().queue("");  // the box after class 20
  optionsMenu().button("cmdolc")->click();
  auto* w = forms().find<frmorelibere>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(InputSource::global().pending(), 0u);
  EXPECT_EQ(InputSource::global().prompts.back(), "To display the table below, type enter");
  // The second page: classes 21 to 30 below the repeated header.
  const std::vector<std::string> page = w->canvas().printedTexts();
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page.front(), "              class code                 free hours");
  EXPECT_EQ(w->freeHours().orelibere(21), 1);
  EXPECT_EQ(w->freeHours().orelibere(1), 0);  // its coupling takes its one free cell
  test::screenshot(*w, "frmorelibere-second-page");
  // Every label shows its whole text; "   12" beside the first button shows its number.
  EXPECT_EQ(test::labelsCutShort(*w), std::vector<std::string>{});
  EXPECT_EQ(captionOf(w->label("Label1")), "   12");
  EXPECT_EQ(w->label("Label1")->text(), "12");

  w->button("cmdzonaextinsa")->click();  // no extended shift: only the mark
  EXPECT_EQ(w->zonextgata(), 1);
  w->button("cmdamplasare")->click();
  EXPECT_EQ(w->canvas().printedTexts(), (std::vector<std::string>{"SOLVED", "SOLVED"}));
  test::screenshot(*w, "frmorelibere-after-placing");

  w->button("cmdimprimare")->click();
  const std::filesystem::path pdf = program().folder / "print" / "free-hours-1.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  // The window names the file and its folder, clear of its buttons.
  EXPECT_EQ(test::printNote(*w), "Printed: free-hours-1.pdf\nin the folder " + pdf.parent_path().string());
  ASSERT_NE(w->label("printNote"), nullptr);
  EXPECT_EQ(test::controlsOverlapping(*w, *w->label("printNote")), std::vector<std::string>{});
  test::screenshot(*w, "frmorelibere-print-note");
  if (const char* dir = std::getenv("KVARTELO_SCREENSHOTS"))
    std::filesystem::copy_file(pdf, std::filesystem::path(dir) / "free-hours-medium.pdf",
                               std::filesystem::copy_options::overwrite_existing);
  // A print that cannot be written whole (a full disk) is said in a box; what the window showed
  // stays.
  InputSource::global().queue("");
  {
    test::FullDisk full(512);
    w->button("cmdimprimare")->click();
  }
  const std::filesystem::path second = pdf.parent_path() / "free-hours-2.pdf";
  EXPECT_FALSE(std::filesystem::exists(second));
  EXPECT_EQ(InputSource::global().pending(), 0u);
  EXPECT_EQ(InputSource::global().prompts.back(),
            "The document was not printed: the file " + second.string() + " could not be written whole (" +
                std::strerror(EFBIG) +
                "), so it was removed. Print the document again once the disk can take it.\n"
                "Press Enter");
  EXPECT_EQ(w->canvas().printedTexts(), (std::vector<std::string>{"SOLVED", "SOLVED"}));
  EXPECT_EQ(test::printNote(*w), "Printed: free-hours-1.pdf\nin the folder " + pdf.parent_path().string());

  w->button("cmdorel")->click();
  EXPECT_EQ(program().control.stare, starerepaus);
  EXPECT_TRUE(forms().isOpen("frmoptiuni"));
  EXPECT_FALSE(forms().isOpen("frmorelibere"));
  // Morning classes on Friday's last morning hour, afternoon classes on Friday's last hour.
  EXPECT_EQ(stored(5, 6, 2), "500");
  EXPECT_EQ(stored(5, 12, 21), "500");
  EXPECT_EQ(stored(5, 6, 1), "");

  // Last, the printed page read back as text, where a text extractor is at hand.
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
  const std::filesystem::path txt = program().folder / "print" / "free-hours-1.txt";
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'").c_str()), 0);
  std::ifstream in(txt);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  for (const char* fragment : {"TABLE WITH FREE HOURS PER CLASS AND PER WEEK", "class code", "free hours",
                               "-----------------------------------------------------"})
    EXPECT_NE(text.find(fragment), std::string::npos) << fragment;
  // Class 2 with its one free hour, class 30 the last line.
  EXPECT_NE(text.find(" 2" + std::string(32, ' ') + "1\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" 30"), std::string::npos);
}

TEST_F(OptionsStepsWindows, TheExtendedZoneMarksAskUntilZero) {
  InputSource::global().queue("");
  optionsMenu().button("cmdolc")->click();
  auto* w = forms().find<frmorelibere>();
  ASSERT_NE(w, nullptr);
  for (const char* a : {"", "3", "y", "0"}) InputSource::global().queue(a);  // the page box, then the questions
  w->button("cmdprecizare")->click();
  EXPECT_EQ(InputSource::global().pending(), 0u);
  EXPECT_EQ(w->canvas().printedTexts(), std::vector<std::string>{"3  - Y"});
  EXPECT_EQ(program().data.acceptzonext(3), "Y");
  test::screenshot(*w, "frmorelibere-extended-zone-marks");
}

// Another program imports another school while the list asks about instructor 3: the import moves
// ipze.txt into backup/, and the answer is stored nowhere (backup/ keeps the file as the list read
// it, no new file is made at the name). The window says why, whole and inside it, with the way
// back to the main menu (the list of another school's instructors is no list of this one); the
// list ends.
TEST_F(OptionsStepsWindows, AnAnswerAfterAnImportOfAnotherSchoolIsStoredNowhereAndSaidWhole) {
  const std::filesystem::path ipze = program().folder / "ipze.txt";
  std::ofstream(ipze, std::ios::binary) << "nnn";
  InputSource::global().queue("");
  optionsMenu().button("cmdolc")->click();
  auto* w = forms().find<frmorelibere>();
  ASSERT_NE(w, nullptr);
  std::map<std::string, std::string> imported;
  InputSource::global().onAsk = [&](const std::string& prompt) {
    if (prompt != "Selected instructor accepted in area extended  y/n") return;
    ImportOptions quick;
    quick.syncToDisk = false;
    const LoadResult r = importCsvSchool(test::sampleCsvFolder("small"), program().folder, quick);
    EXPECT_TRUE(r.ok) << r.text();
    imported = test::sha256OfFiles(program().folder);
  };
  for (const char* a : {"", "3", "y"}) InputSource::global().queue(a);  // the page box, then the questions
  w->button("cmdprecizare")->click();
  InputSource::global().onAsk = nullptr;
  EXPECT_EQ(InputSource::global().pending(), 0u);
  EXPECT_FALSE(std::filesystem::exists(ipze));
  EXPECT_EQ(test::sha256OfFiles(program().folder), imported) << "backup/ keeps the file as it was read";
  const std::string refusal =
      "The answer for instructor 3 was not stored. The school's tables were changed by another program (date.db, "
      "inst.db, col.db and 9 more, in the data folder " +
      program().folder.string() +
      ") since this window read them; nothing was saved. Go back to the main menu (\"OPTIONS MENU\", then \"menu\") "
      "and choose \"6 - options\" again: it reads the school's tables as they are now.";
  const std::vector<std::string> texts = w->canvas().printedTexts();
  EXPECT_TRUE(test::showsWhole(texts, refusal)) << ::testing::PrintToString(texts);
  EXPECT_EQ(test::canvasTextsCutShort(*w), std::vector<std::string>{});
  test::screenshot(*w, "frmorelibere-extended-zone-marks-refused");
}

// The planner leaves the free-hours window for the options menu and comes back: the window's
// activation runs again, the menu's as well on its turn.
TEST_F(OptionsStepsWindows, ComingBackToTheFreeHoursWindowPrintsTheTableAgainAndLetsTheZoneBeFilled) {
  frmoptiuni& menu = optionsMenu();
  InputSource::global().queue("");  // the box after class 20
  menu.button("cmdolc")->click();
  auto* w = forms().find<frmorelibere>();
  ASSERT_NE(w, nullptr);
  test::settle();
  auto headers = [&] {
    const std::vector<std::string> t = w->canvas().printedTexts();
    return std::count(t.begin(), t.end(), "              class code                 free hours");
  };
  EXPECT_EQ(headers(), 1);
  w->button("cmdzonaextinsa")->click();
  EXPECT_EQ(w->zonextgata(), 1);
  w->button("cmdzonaextinsa")->click();
  EXPECT_EQ(w->canvas().printedTexts(), std::vector<std::string>{"SOLVED"}) << "once per activation";

  // To the options menu: its activation counts the shifts again.
  program().data.programcolective(1) = "DA";
  test::comeBackTo(menu);
  EXPECT_EQ(program().data.nrcolectivedi, 19);
  EXPECT_EQ(program().data.nrcolectiveda, 11);
  program().data.programcolective(1) = "DI";

  // Back to the free hours: the table below what the window shows (paused after class 20), the
  // zone to fill again.
  InputSource::global().queue("");
  test::comeBackTo(*w);
  EXPECT_EQ(InputSource::global().pending(), 0u);
  EXPECT_EQ(InputSource::global().prompts.back(), "To display the table below, type enter");
  EXPECT_EQ(w->zonextgata(), 0);
  EXPECT_GE(headers(), 1);
  w->button("cmdzonaextinsa")->click();
  EXPECT_EQ(w->zonextgata(), 1);
  EXPECT_EQ(w->canvas().printedTexts(), std::vector<std::string>{"SOLVED"});

  // Nothing more runs while the window stays in front.
  test::comeBackTo(*w);
  EXPECT_EQ(w->zonextgata(), 1);
}

}  // namespace
}  // namespace kv
