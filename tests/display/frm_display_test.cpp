// The display menu and the display window on the medium sample school after phase I: the
// menu's buttons, a timetable page on the window, the class timetables printed to PDF.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/chain_loaders.h"
#include "app/frmmenu.h"
#include "display/frmafisare.h"
#include "display/frmafisaremenu.h"
#include "display/frmafisindivmenu.h"
#include "display/individual_pages.h"
#include "display/listings.h"
#include "display/timetable_display.h"
#include "phases/phase1/phase1.h"
#include "phases/phase1/phase1_save.h"
#include "platform/file_journal.h"
#include "platform/qt/pdf_printer.h"
#include "platform/scripted_screen.h"
#include "support/qt/pdf_text.h"
#include "support/qt/window_test.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

// The loading chain along a route; returns the window it ends on.
std::string loadRoute(Program& p, std::int16_t stare) {
  // The route goes in through a control state local to this call, so p.control stays as it was;
  // the loaded data lands in p.data.
  ControlState control;
  control.stare = stare;
  std::string opened, messages;
  // The host's callbacks write into the two locals above. Each opened window overwrites the one
  // before, so the last one is returned, while load messages are joined and any text at all fails
  // the test.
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
    // The second answer comes from the loaded data, so the route must have been loaded before the
    // answers are queued. The same scripted screen then serves both the run and the save.
    s.answers({"5", std::to_string(p.data.maxorezi), "Y"});
    ASSERT_EQ(runPhase1(p.data, run, search, s), Phase1Outcome::Built) << s.text();
    ASSERT_EQ(savePhase1(p, run, s), SaveOutcome::Saved) << s.text();
  }
  static void TearDownTestSuite() {
    // Resetting the pointer along with the delete leaves no dangling folder behind if the suite is
    // set up again.
    delete sample;
    sample = nullptr;
  }
  // Each test gets a fresh Program loaded from the shared folder. Files that a test leaves there
  // are seen by the tests after it, which is why the printing tests first remove the print folder.
  void SetUp() override {
    program.folder = sample->path();
    ASSERT_EQ(loadRoute(program, stareafisare), "frmafisaremenu");
    // The input source is global to the process. Once scripted, boxes take their answers from its
    // queue, so an answer left over in one test could be taken by a box in the next; the checks
    // that pending() is 0 catch that.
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
  // Positions and widths are in twips and are converted before the comparison; the height is
  // compared directly as 33 pixels.
  struct ButtonCase {
    const char* name;
    const char* caption;
    int left, top, width;
  };
  // Names and captions part ways at the end of the list: Command14 carries the caption 13, while
  // Command13 is the button back to the main menu.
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
  // The button must exist and yet stay hidden, so a missing button and a visible one both fail.
  ASSERT_NE(menu.button("ghid"), nullptr);
  EXPECT_FALSE(menu.button("ghid")->isVisible());
  // The comparison below is exact, so the doubled blanks and the trailing blank in these captions
  // count.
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
  // The log is emptied after the first show, so it holds only the windows that the click brings
  // up.
  forms.shownLog.clear();
  // The answer has to be queued before the click, because the display runs to its end inside
  // click(): the log checked right after it already shows the menu again.
  InputSource::global().queue("m");
  forms.find<frmafisaremenu>()->button("Command5")->click();
  EXPECT_EQ(program.control.modafisare, 5);
  EXPECT_EQ(forms.shownLog, (std::vector<std::string>{"frmafisare", "frmafisaremenu"}));
  // The display window is expected to be gone only after pending window work has been settled, so
  // the open and closed checks come after this call.
  test::settle();
  EXPECT_TRUE(forms.isOpen("frmafisaremenu"));
  EXPECT_FALSE(forms.isOpen("frmafisare"));
  EXPECT_EQ(InputSource::global().pending(), 0u);

  // The menu is looked up anew before each click, since the handovers close and reopen it and an
  // earlier pointer may no longer be valid.
  forms.find<frmafisaremenu>()->button("Command14")->click();
  test::settle();
  EXPECT_TRUE(forms.isOpen("frmafisindivmenu"));
  EXPECT_FALSE(forms.isOpen("frmafisaremenu"));
  // This Command5 belongs to the individual timetables menu and leads back to the display menu; it
  // is not the Command5 clicked above.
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
  // The hook runs on the menu's first show too, when no display window is open and find gives
  // null. On the second show, after the display has ended, the window is still there with its
  // texts, which is the moment to check and capture it.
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
  // Without this check the test would pass even if the expectations inside the hook had never run.
  EXPECT_TRUE(seen) << "the display window was open when the menu came back";
  // A picture is demanded only when the environment variable asks for screenshots.
  if (std::getenv("KVARTELO_SCREENSHOTS")) {
    EXPECT_FALSE(shot.empty());
  }
}

// A step left unfinished by a killed process is undone as the display window reads the saved
// timetable: the window says so, whole and clear of its other texts, and waits for Enter before it
// draws the timetable.
TEST_F(MediumSampleDisplayed, TheWindowSaysWhatItsReadingUndid) {
  const std::filesystem::path n = program.folder / "N.txt";
  // The bytes of N.txt are read before anything is disturbed. They serve both as the content the
  // journal is given and as the state expected at the end.
  const std::string before = [&] {
    std::ifstream in(n, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  { FileJournal left(program.folder, {{"N.txt", before}}); }  // no commit: the journal stays
  // Appending to the file while the journal still stands imitates a process stopped in the middle
  // of a write.
  std::ofstream(n, std::ios::binary | std::ios::app) << "half written";
  const std::string told =
      "The last step on the working files did not end (the program was stopped while it wrote them, or they could "
      "not be put back at its end). It was undone: the working files are as they were before it (N.txt put back).";

  Forms forms(program);
  bool seen = false;
  // The texts are checked at the moment the box is asked, because the window goes on to draw the
  // timetable once it is answered. The seen flag limits the checks to the first "Press Enter"
  // asked while the display window is open.
  InputSource::global().onAsk = [&](const std::string& prompt) {
    frmafisare* d = forms.find<frmafisare>();
    if (seen || !d || prompt != "Press Enter") return;
    seen = true;
    EXPECT_TRUE(test::showsWhole(d->canvas().printedTexts(), told));
    EXPECT_EQ(test::canvasTextsCutShort(*d), std::vector<std::string>{});
    test::screenshot(*d, "frmafisare-step-undone");
  };
  // The empty answer goes to the "Press Enter" box of the notice, and "m" then leaves the
  // timetable; the order of the two matters.
  InputSource::global().queue("");
  InputSource::global().queue("m");
  forms.show<frmafisaremenu>().showCase(7);
  // The hook captures locals of this test by reference while the input source outlives them, so it
  // must be removed before the test returns.
  InputSource::global().onAsk = nullptr;
  EXPECT_TRUE(seen) << "the window did not wait with the text on it";
  EXPECT_EQ(InputSource::global().pending(), 0u);
  // The file must match byte for byte, and the journal must be gone, or the undoing would not be
  // complete. This also hands the shared folder on to the other tests as it was found.
  std::ifstream in(n, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
  EXPECT_FALSE(std::filesystem::exists(program.folder / kJournalName));
}

TEST_F(MediumSampleDisplayed, ClassTimetablesPrintedToPdf) {
  // A file left by another test under the same name would satisfy the existence check below, so
  // the folder is removed first.
  std::filesystem::remove_all(program.folder / "print");
  Forms forms(program);
  // 80 characters a line: Int((120 - 17) / 24) = 4 classes a band; 80 lines: 5 days a sheet.
  InputSource::global().queue("80");
  InputSource::global().queue("80");
  forms.show<frmafisaremenu>().showCase(9);
  EXPECT_EQ(InputSource::global().pending(), 0u);
  const std::filesystem::path pdf = program.folder / "print" / "timetable-morning-classes-by-codes-1.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  if (const char* dir = std::getenv("KVARTELO_SCREENSHOTS"))
    std::filesystem::copy_file(pdf, std::filesystem::path(dir) / "timetable-medium-morning-codes.pdf",
                               std::filesystem::copy_options::overwrite_existing);

  // The text of the page reads back from the PDF where a text extractor is at hand.
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
  // From here on the test needs the extractor. The existence of the PDF has been checked before
  // that point, so that part runs even where the test ends as skipped.
  const std::filesystem::path txt = program.folder / "print" / "timetable-morning-classes-by-codes-1.txt";
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'").c_str()), 0);
  std::ifstream in(txt);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  for (const char* fragment : {"M O N D A Y", "F R I D A Y", "hour", "9A", "10A"})
    EXPECT_NE(text.find(fragment), std::string::npos) << fragment;
}

// The codes and the names versions of a timetable are files of their own, and the display menu
// the planner comes back to names the file and its folder, clear of the menu's own texts.
TEST_F(MediumSampleDisplayed, EachVersionIsAFileOfItsOwnNamedInTheMenu) {
  std::filesystem::remove_all(program.folder / "print");
  Forms forms(program);
  struct Case {
    int modafisare;
    std::vector<std::string> answers;
    const char* file;
  };
  // The two instructor cases answer four boxes and the class cases two. Odd and even numbers do
  // not separate codes from names: 9 and 10 are the codes versions for morning and afternoon, 11
  // and 12 the names versions.
  const Case cases[] = {
      {3, {"1", "57", "100", "80"}, "timetable-instructors-by-codes-1.pdf"},
      {4, {"1", "57", "100", "80"}, "timetable-instructors-by-names-1.pdf"},
      {9, {"100", "80"}, "timetable-morning-classes-by-codes-1.pdf"},
      {11, {"100", "80"}, "timetable-morning-classes-by-names-1.pdf"},
      {10, {"100", "80"}, "timetable-afternoon-classes-by-codes-1.pdf"},
      {12, {"100", "80"}, "timetable-afternoon-classes-by-names-1.pdf"},
  };
  const std::filesystem::path folder = program.folder / "print";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modafisare);
    for (const std::string& a : c.answers) InputSource::global().queue(a);
    forms.show<frmafisaremenu>().showCase(c.modafisare);
    EXPECT_EQ(InputSource::global().pending(), 0u);
    EXPECT_TRUE(std::filesystem::exists(folder / c.file));
    frmafisaremenu* menu = forms.find<frmafisaremenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(test::printNote(*menu), std::string("Printed: ") + c.file + "\nin the folder " + folder.string());
    const QLabel* note = menu->label("printNote");
    ASSERT_NE(note, nullptr);
    // An overlap would hide the note or one of the menu's own texts, and a note reaching past the
    // window's edge would be cut, so both are checked.
    EXPECT_EQ(test::controlsOverlapping(*menu, *note), std::vector<std::string>{});
    EXPECT_TRUE(menu->rect().contains(note->geometry()));
    if (c.modafisare == 4) test::screenshot(*menu, "frmafisaremenu-print-note");
    test::settle();
  }
  // Exactly six files for six cases shows that no version overwrote another and that none produced
  // an extra document.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 6);
  // A display on the window prints nothing, and the menu it ends in has no note.
  InputSource::global().queue("m");
  // This display follows six printouts, so the empty note also shows that the note of the last one
  // is not carried over.
  forms.show<frmafisaremenu>().showCase(5);
  ASSERT_NE(forms.find<frmafisaremenu>(), nullptr);
  EXPECT_EQ(test::printNote(*forms.find<frmafisaremenu>()), "");
}

// Answers every box as a planner going through the printouts would: the offered defaults, yes to
// printing, a line of `lineWidth` characters, and two more pages before leaving the pages.
class PrintingPlanner : public ScriptedScreen {
 public:
  std::string lineWidth = "100";
  // The prompt is looked at before the default, so the printing and line width boxes get their own
  // answers whatever default they offer. A box that matches none of the rules gets its default
  // back.
  std::string inputBox(const std::string& prompt, const std::string&, const std::string& defaultAnswer, double,
                       double) override {
    if (prompt.find("printing") != std::string::npos) return "Y";
    if (prompt.find("ON A LINE") != std::string::npos) return lineWidth;
    // The counter is raised before the comparison: the first two boxes give 1 and 2 and are
    // answered "C", the third gives 3 and is answered "N", which ends the paging.
    if (defaultAnswer == "C") return ++pages_ <= 2 ? "C" : "N";
    return defaultAnswer;
  }

 private:
  int pages_ = 0;
};

// Every kind of printed document, printed from the medium sample: the text of each stays inside
// the margins of its sheet, and each file is named after what it holds.
TEST_F(MediumSampleDisplayed, EveryPrintoutStaysInsideTheMargins) {
  if (!test::havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  std::filesystem::remove_all(program.folder / "print");
  struct Printout {
    std::string file;  // the file name it gets
    std::function<void(Printer&)> print;
  };
  // Returns a job that runs later, so the case number and the width are captured by value. The
  // planner is created inside the job, which starts its page counter at 0 for each printout.
  auto display = [this](int modafisare, const std::string& width = "100") {
    return [this, modafisare, width](Printer& printer) {
      PrintingPlanner planner;
      planner.lineWidth = width;
      TimetableDisplay(program, planner, printer).run(modafisare);
    };
  };
  auto individual = [this](const std::string& mode) {
    return [this, mode](Printer& printer) {
      PrintingPlanner planner;
      IndividualPages(program, planner, printer).run(mode);
    };
  };
  // Each listing loads a Program of its own along the route it is given, because the tables differ
  // in the route that loads their data and the test's program was loaded only for the display.
  auto listing = [this](std::int16_t route, void (*print)(const SchoolData&, Printer&)) {
    return [this, route, print](Printer& printer) {
      Program p;
      p.folder = program.folder;
      loadRoute(p, route);
      print(p.data, printer);
    };
  };
  // Two of the names versions are printed with a line of 250 characters in place of 100, so the
  // margins are also tested with much longer lines.
  const std::vector<Printout> printouts = {
      {"timetable-instructors-by-codes-1", display(3)},
      {"timetable-instructors-by-names-1", display(4, "250")},
      {"timetable-morning-classes-by-codes-1", display(9)},
      {"timetable-afternoon-classes-by-codes-1", display(10)},
      {"timetable-morning-classes-by-names-1", display(11, "250")},
      {"timetable-afternoon-classes-by-names-1", display(12)},
      // After the morning by names on the window, its table of non-programmed hours on paper.
      {"non-programmed-hours-1", display(7)},
      {"timetable-instructor-1-by-codes-1", individual("2")},
      {"timetable-instructor-3-by-names-1", individual("4")},
      {"timetable-class-1-by-codes-1", individual("6")},
      {"timetable-class-3-by-names-1", individual("8")},
      {"classes-table-1", listing(stareafisare, printClassesTable)},
      {"instructors-table-1", listing(stareafisare, printInstructorsTable)},
      {"hours-assignment-table-1", listing(staretabelrepartizare, printHoursAssignment)},
      {"couplings-table-1", listing(staretabelcuplaje, printCouplingsTable)},
      {"optional-subjects-table-1", listing(staretabeloptionale, printOptionalSubjectsTable)},
  };
  // Millimetres become inches and then points at 72 to the inch; a margin of 10 mm, for example,
  // would be about 28.3 points.
  const double margin = PdfPrinter::kMarginMm / 25.4 * 72;
  constexpr double kSlack = 0.5;  // points: the extractor's rounding
  for (const Printout& printout : printouts) {
    SCOPED_TRACE(printout.file);
    // The printer starts with the name "unnamed", so finding the file under the expected name
    // proves that the document set its own.
    PdfPrinter printer(program.folder, "unnamed");
    printout.print(printer);
    const std::filesystem::path pdf = program.folder / "print" / (printout.file + ".pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf)) << "written: " << printer.written().size() << " " << printer.error();
    if (const char* dir = std::getenv("KVARTELO_SCREENSHOTS"))
      std::filesystem::copy_file(pdf, std::filesystem::path(dir) / pdf.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    const std::vector<test::PdfPage> pages = test::textBoxes(pdf);
    ASSERT_FALSE(pages.empty());
    std::size_t words = 0;
    for (std::size_t n = 0; n < pages.size(); ++n) {
      const test::PdfPage& page = pages[n];
      words += page.words.size();
      // Each word's box is held against all four edges. The right and bottom limits come from the
      // page's own size, so sheets of different sizes or orientations can be checked by the same
      // code.
      for (const test::TextBox& w : page.words) {
        EXPECT_GE(w.xMin, margin - kSlack) << "page " << n + 1 << " \"" << w.word << "\"";
        EXPECT_GE(w.yMin, margin - kSlack) << "page " << n + 1 << " \"" << w.word << "\"";
        EXPECT_LE(w.xMax, page.width - margin + kSlack) << "page " << n + 1 << " \"" << w.word << "\"";
        EXPECT_LE(w.yMax, page.height - margin + kSlack) << "page " << n + 1 << " \"" << w.word << "\"";
      }
    }
    // A document without words would pass the loops above with nothing checked, so at least one
    // word is required.
    EXPECT_GT(words, 0u);
  }
}

}  // namespace
}  // namespace kv
