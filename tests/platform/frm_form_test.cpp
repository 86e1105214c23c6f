#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QPixmap>
#include <QPixmapCache>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/heap_in_use.h"
#include "platform/qt/form.h"
#include "platform/qt/print_note.h"
#include "platform/qt/qt_screen.h"
#include "platform/qt/wrapped_caption.h"
#include "support/qt/window_test.h"

namespace kv {
namespace {

class ProbeForm : public Form {
 public:
  explicit ProbeForm(Forms& f) : Form(f, "frmprobe") {}
  void load() override {
    ++loads;
    setCaption("probe");
    setClientTwips(4680, 3000);
    setBackColor(rgb(0, 255, 255));
    addButton("Command1", "menu", {360, 480, 1215, 375}, {rgb(255, 192, 128), {}, {}, true});
    addButton("cmdhidden", "hidden", {360, 960, 1215, 375}, {{}, {}, {}, false});
  }
  void activate() override {
    ++activations;
    visibleAtActivation = isVisible();
    canvas().setForeColor(rgb(250, 0, 0));
    canvas().pset(300, 1500);
    canvas().print({"activated"});
  }
  int loads = 0, activations = 0;
  bool visibleAtActivation = false;
};

class UnloadingForm : public Form {
 public:
  explicit UnloadingForm(Forms& f) : Form(f, "frmunload") {}
  void activate() override { unload(); }
};

// A window whose work throws: the step it guards itself, and then a fault it leaves unhandled.
class FaultyForm : public Form {
 public:
  explicit FaultyForm(Forms& f) : Form(f, "frmfaulty") {}
  void activate() override {
    guardedStepWentOn = runStep([] { throw std::out_of_range("index 81 outside 0..80 of numecolective"); });
    if (throwUnhandled) throw std::runtime_error("The working file DI.txt cannot be opened: Is a directory");
  }
  bool guardedStepWentOn = true;
  bool throwUnhandled = false;
};

TEST(FormBase, AFaultIsShownInTheWindowAndNeverEndsTheProgram) {
  Program program;
  Forms forms(program);
  int menus = 0;
  forms.afterFault = [&menus] { ++menus; };
  InputSource::global().setScripted(true);
  InputSource::global().queue("");
  FaultyForm& f = forms.show<FaultyForm>();
  EXPECT_FALSE(f.guardedStepWentOn);
  EXPECT_EQ(InputSource::global().prompts.back(),
            "The work of this window stopped because of a fault:\nindex 81 outside 0..80 of numecolective\nFor the "
            "MENU press Enter.");
  const std::vector<std::string> lines = {"   The work of this window stopped because of a fault:",
                                          "   index 81 outside 0..80 of numecolective", "   For the MENU press Enter."};
  EXPECT_EQ(f.canvas().printedTexts(), lines);
  EXPECT_TRUE(forms.isOpen("frmfaulty")) << "a guarded step leaves the window to go on";
  EXPECT_EQ(menus, 0);

  // Unhandled: told the same way, the window closed and the menu shown.
  f.throwUnhandled = true;
  InputSource::global().queue("");
  InputSource::global().queue("");
  forms.show<FaultyForm>();
  EXPECT_EQ(InputSource::global().pending(), 0u);
  EXPECT_EQ(InputSource::global().prompts.back(),
            "The work of this window stopped because of a fault:\nThe working file DI.txt cannot be opened: Is a "
            "directory\nFor the MENU press Enter.");
  EXPECT_FALSE(forms.isOpen("frmfaulty"));
  EXPECT_EQ(menus, 1);
  test::settle();
}

TEST(FormBase, ActivationRunsBeforeShowReturnsAndWindowExistsOnce) {
  Program program;
  Forms forms(program);
  ProbeForm& a = forms.show<ProbeForm>();
  EXPECT_EQ(a.activations, 1);
  EXPECT_TRUE(a.visibleAtActivation);
  ProbeForm& b = forms.show<ProbeForm>();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a.loads, 1);
  EXPECT_EQ(a.activations, 2);
  EXPECT_EQ(forms.shownLog, (std::vector<std::string>{"frmprobe", "frmprobe"}));

  EXPECT_EQ(a.width(), 312);  // 4680 twips at 15 twips a pixel
  EXPECT_EQ(a.button("Command1")->geometry(), QRect(24, 32, 81, 25));
  EXPECT_FALSE(a.button("cmdhidden")->isVisible());
  EXPECT_EQ(a.canvas().printedTexts().back(), "activated");
  test::screenshot(a, "platform-probe");
}

// Qt would show the program's name in an empty title bar.
TEST(FormBase, AWindowWithoutACaptionShowsABlankTitle) {
  Program program;
  Forms forms(program);
  ProbeForm& f = forms.show<ProbeForm>();
  f.setCaption("");
  EXPECT_EQ(f.windowTitle(), " ");
  EXPECT_EQ(f.windowHandle()->title(), " ");
  f.setCaption("probe");
  EXPECT_EQ(f.windowTitle(), "probe");
}

TEST(FormBase, UnloadedWindowIsDeletedLaterAndCreatedAnew) {
  Program program;
  Forms forms(program);
  forms.show<UnloadingForm>();
  EXPECT_FALSE(forms.isOpen("frmunload")) << "forgotten at once";
  test::settle();
  ProbeForm& p = forms.show<ProbeForm>();
  p.unload();
  test::settle();
  ProbeForm& q = forms.show<ProbeForm>();
  EXPECT_EQ(q.loads, 1) << "a fresh window";
}

// Windows that count their activations; a returning one runs its activation again when the
// planner comes back to it, a plain one only when code shows it.
template <bool Returns>
class CountingForm : public Form {
 public:
  explicit CountingForm(Forms& f) : Form(f, Returns ? "frmreturning" : "frmplain") {}
  void load() override { setClientTwips(3000, 2000); }
  void activate() override {
    ++activations;
    if (during) during();
  }
  bool activatesOnReturn() const override { return Returns; }
  int activations = 0;
  std::function<void()> during;
};
using ReturningForm = CountingForm<true>;
using PlainForm = CountingForm<false>;

TEST(FormReturn, ComingBackFromAnotherWindowRunsTheActivationOfAWindowThatAsksForIt) {
  Program program;
  Forms forms(program);
  ReturningForm& returning = forms.show<ReturningForm>();
  PlainForm& plain = forms.show<PlainForm>();
  test::settle();
  // The desktop's own answers to the two shows run nothing more.
  EXPECT_EQ(returning.activations, 1);
  EXPECT_EQ(plain.activations, 1);

  struct Step {
    QWidget* to;
    int returning, plain;
  } steps[] = {
      {&returning, 2, 1},  // back from the plain window
      {&returning, 2, 1},  // already in front: nothing
      {&plain, 2, 1},      // the plain window never runs its work again on a change of window
      {&returning, 3, 1},
  };
  for (const Step& s : steps) {
    test::comeBackTo(*s.to);
    EXPECT_EQ(returning.activations, s.returning);
    EXPECT_EQ(plain.activations, s.plain);
  }
  // A show by code runs the activation once, however the desktop answers it.
  forms.show<ReturningForm>();
  test::settle();
  EXPECT_EQ(returning.activations, 4);
}

TEST(FormReturn, NoActivationRunsInsideAnotherWindowsWork) {
  Program program;
  Forms forms(program);
  ReturningForm& returning = forms.show<ReturningForm>();
  test::settle();
  // The plain window's activation is a run that takes the events as it goes; the planner brings
  // the returning window to the front meanwhile.
  PlainForm* plain = nullptr;
  forms.beforeActivate = [&](Form& f) {
    if (auto* p = dynamic_cast<PlainForm*>(&f)) {
      plain = p;
      p->during = [&] { test::comeBackTo(returning); };
    }
    return true;
  };
  forms.show<PlainForm>();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(returning.activations, 1) << "not inside the plain window's activation";
  // The planner's next coming back is one again.
  test::comeBackTo(*plain);
  test::comeBackTo(returning);
  EXPECT_EQ(returning.activations, 2);
}

// A coloured button shows its colour itself, flat, inside its edge.
TEST(FormBase, ColouredButtonIsFlatInItsColour) {
  Program program;
  Forms forms(program);
  ProbeForm& f = forms.show<ProbeForm>();
  QPushButton* b = f.button("Command1");
  b->setText("");
  const QImage image = b->grab().toImage();
  for (const QPoint& p : {QPoint(6, 6), QPoint(image.width() / 2, image.height() / 2),
                          QPoint(image.width() - 7, image.height() - 7), QPoint(6, image.height() - 7)}) {
    SCOPED_TRACE(std::to_string(p.x()) + "," + std::to_string(p.y()));
    EXPECT_EQ(image.pixelColor(p), QColor(255, 192, 128));
  }
  test::screenshot(f, "platform-coloured-button");
}

// The style keeps the pictures of a window's controls in the process's pixmap cache, under keys
// that no later window uses: what closes a window lets them go, or each run of the unification
// would leave half a megabyte there. A picture put there while the window is open stands in for
// them. A planner's prompts are not kept either.
TEST(FormBase, WhatClosesAWindowLetsGoThePicturesOfItsControls) {
  const struct {
    const char* closing;
    std::function<void(ProbeForm&)> close;
  } cases[] = {
      {"the window unloaded", [](ProbeForm& f) { f.unload(); }},
      {"an input box answered by the planner",
       [](ProbeForm& f) {
         InputSource& input = InputSource::global();
         const std::size_t asked = input.prompts.size();
         QTimer accept;
         QObject::connect(&accept, &QTimer::timeout, [] {
           if (auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) box->accept();
         });
         accept.start(0);
         input.setScripted(false);
         const std::string answer = f.canvas().inputBox("DAY  :", "", "3");
         input.setScripted(true);
         EXPECT_EQ(answer, "3");
         EXPECT_EQ(input.prompts.size(), asked);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.closing);
    Program program;
    Forms forms(program);
    ProbeForm& f = forms.show<ProbeForm>();
    f.grab();
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    const QPixmapCache::Key key = QPixmapCache::insert(picture);
    c.close(f);
    test::settle();
    EXPECT_FALSE(QPixmapCache::find(key, &picture));
  }
}

// A step run again prints its mark and "SOLVED" again at their place: the window shows the same,
// and keeps one copy of them, however often the planner runs the step. What was drawn between runs
// stays beneath the copy drawn last, as on the window; a drawing elsewhere or in another colour is
// another drawing.
TEST(FormCanvas, AMarkDrawnAgainAtItsPlaceIsKeptOnce) {
  Program program;
  Forms forms(program);
  ProbeForm& f = forms.show<ProbeForm>();
  // Unseen, so that what is measured is the drawing kept, not what painting it fills in Qt.
  f.hide();
  QtScreen& canvas = f.canvas();
  canvas.cls();
  canvas.setForeColor(rgb(250, 0, 0));
  const auto solved = [&canvas] {
    canvas.pset(1700, 1600);
    canvas.print({"SOLVED"});
  };
  for (int run = 0; run < 10; ++run) solved();
  const std::size_t before = heapInUse();
  for (int run = 0; run < 2000; ++run) solved();
  EXPECT_LT(heapInUse(), before + 16 * 1024) << "memory followed the runs";
  EXPECT_EQ(canvas.printedTexts(), std::vector<std::string>{"SOLVED"});

  canvas.pset(1700, 1600);
  canvas.print({"NOTHING WAS CHANGED"});
  solved();
  EXPECT_EQ(canvas.printedTexts(), (std::vector<std::string>{"NOTHING WAS CHANGED", "SOLVED"}));
  canvas.setForeColor(rgb(0, 0, 0));
  solved();
  canvas.pset(1700, 1900);
  canvas.print({"SOLVED"});
  EXPECT_EQ(canvas.printedTexts(), (std::vector<std::string>{"NOTHING WAS CHANGED", "SOLVED", "SOLVED", "SOLVED"}));
}

// The note of a print names the files and their folder; a folder too long for one line of the
// note goes on over the next ones, shown whole. A print that wrote nothing leaves the note as it was.
TEST(PrintNote, NamesTheFilesAndTheirFolderWhole) {
  Program program;
  Forms forms(program);
  ProbeForm& f = forms.show<ProbeForm>();
  const std::filesystem::path folder = "/home/planner/Documents/school-2026-2027/timetables/kvartelo/print";
  showPrintNote(f, {}, {120, 1800, 2400, 1200});
  EXPECT_EQ(test::printNote(f), "");
  showPrintNote(f, {folder / "classes-table-1.pdf", folder / "classes-table-2.pdf"}, {120, 1800, 2400, 1200});
  EXPECT_EQ(test::printNote(f), "Printed: classes-table-1.pdf, classes-table-2.pdf\nin the folder " + folder.string());
  const QLabel* note = f.label("printNote");
  ASSERT_NE(note, nullptr);
  const QRect needs =
      QFontMetrics(note->font()).boundingRect(QRect(0, 0, note->width(), 10000), Qt::TextWordWrap, note->text());
  EXPECT_LE(needs.width(), note->width()) << "the whole note within its place";
  EXPECT_LE(needs.height(), note->height());
  showPrintNote(f, {folder / "timetable-class-1-by-codes-1.pdf"}, {120, 1800, 2400, 1200});
  EXPECT_EQ(test::printNote(f), "Printed: timetable-class-1-by-codes-1.pdf\nin the folder " + folder.string());
  showPrintNote(f, {}, {120, 1800, 2400, 1200});
  EXPECT_NE(test::printNote(f), "");
  EXPECT_EQ(f.findChildren<QLabel*>("printNote").size(), 1);
}

TEST(WrappedCaption, RunsOfBlanksBreakCentredLinesAndWidthBreaksEveryLine) {
  const QFontMetrics m(toQFont({"Arial", 8.25, true}));
  struct Case {
    const char* caption;
    int width;  // pixels
    bool centred;
    QStringList lines;
  };
  const Case cases[] = {
      // A run of five or more blanks in a centred caption starts a line, even where room is left.
      {"     5 - 2  Groups of instructors            with teaching  concurrent     in number limited",
       2000,
       true,
       {"5 - 2  Groups of instructors", "with teaching  concurrent", "in number limited"}},
      {"    options for     Thursday   ", 2000, true, {"options for", "Thursday"}},
      // Shorter runs space letters and words out on one line.
      {"F  R  E  E    D  A  Y  S    ( y/n )", 2000, true, {"F  R  E  E    D  A  Y  S    ( y/n )"}},
      // Set to the left, a run may line words up in columns.
      {"MO           AN", 2000, false, {"MO           AN"}},
      // The width breaks a line before a word that would pass it, the blanks dropped.
      {"one two three", m.horizontalAdvance("one two") + 1, false, {"one two", "three"}},
      {"one two three", m.horizontalAdvance("one two") - 1, true, {"one", "two", "three"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(wrapCaption(c.caption, c.width, m, c.centred), c.lines);
  }
}

// A scale of marks stays on its line, its last mark in view, however much wider the font draws it.
TEST(WrappedCaption, OneLineCaptionNarrowsItsBlanksToShowWhole) {
  QWidget parent;
  auto* label = new QLabel(&parent);
  label->setFont(toQFont({"MS Sans Serif", 8.25}));
  const QString scale =
      "       I         i          i          i          i          I          i           i"
      "           i           i          I";
  const int width = static_cast<int>(QFontMetricsF(label->font()).horizontalAdvance(scale)) - 8;
  label->resize(width, 17);
  setOneLineCaption(label, scale);
  EXPECT_EQ(label->text(), scale);
  EXPECT_FALSE(label->wordWrap());
  EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance(scale), width);
  EXPECT_GT(QFontMetricsF(label->font()).horizontalAdvance(scale), width - 2) << "no narrower than it must";

  // A caption that fits keeps its blanks as they are.
  setOneLineCaption(label, "I  i  I");
  EXPECT_EQ(label->font().wordSpacing(), 0);
}

// Print columns are as wide as a character of running text, the same in fonts of the same
// metrics: 5 pixels in the 8-point fonts of the windows.
TEST(QtScreenColumns, ColumnIsTheAverageWidthOfRunningText) {
  QWidget w;
  QtScreen s(&w);
  for (const Font& f : {Font{"Arial", 8.25, true}, Font{"Arial", 8.25, false}, Font{"MS Sans Serif", 8.25, false}}) {
    s.setFont(f);
    EXPECT_EQ(s.columnWidth(), 5 * kTwipsPerPixel) << f.name << (f.bold ? " bold" : "");
  }
  s.setFont({"Arial", 12, false});
  EXPECT_EQ(s.columnWidth(), 7 * kTwipsPerPixel) << "16 pixels high";
}

}  // namespace
}  // namespace kv
