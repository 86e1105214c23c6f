// Texts the planner must read whole: broken into lines at the room a window gives them, in a
// label made taller where the window leaves it room, on the canvas below the controls, and in a
// box where the window has no room left.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <string>
#include <vector>

#include "platform/qt/form.h"
#include "platform/qt/qt_screen.h"
#include "platform/qt/whole_text.h"
#include "support/qt/window_test.h"

namespace kv {
namespace {

const std::string kFolder =
    "/tmp/kvartelo-test-Ab12Cd/school-year-2025-2026/timetable-of-the-morning-and-afternoon-shifts/data-d";
const std::string kRefusal = "The working file B.txt in " + kFolder +
                             " is not a regular file (a link, a folder or a pipe stands under its name); nothing was "
                             "written. Move it out of the data folder and try again.";

std::vector<std::string> lines(const QStringList& l) {
  std::vector<std::string> out;
  for (const QString& s : l) out.push_back(s.toStdString());
  return out;
}

TEST(WrapWhole, EveryLineWithinTheWidthAndTheTextWhole) {
  const QFontMetrics m(toQFont({"MS Sans Serif", 8.25}));
  struct Case {
    const char* what;
    std::string text;
    int width;  // pixels
  };
  const Case cases[] = {
      {"words", kRefusal, 300},
      {"a path longer than a line", kRefusal, 160},
      {"a word without a '/' longer than a line", "Unbreakable" + std::string(60, 'x') + " word", 120},
      {"leading blanks and line breaks", "   Phase II stopped: " + kRefusal + "\nFor the MENU press Enter.", 400},
      {"a width narrower than a character", "ab/cd", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QStringList wrapped = wrapWhole(QString::fromStdString(c.text), c.width, m);
    EXPECT_GT(wrapped.size(), 1);
    for (const QString& l : wrapped) {
      // A line of one character is as narrow as a line can be.
      if (l.size() > 1) {
        EXPECT_LE(m.horizontalAdvance(l), c.width) << l.toStdString();
      }
    }
    EXPECT_TRUE(test::showsWhole({wrapped.join('\n').toStdString()}, c.text)) << wrapped.join('\n').toStdString();
  }
}

TEST(WrapWhole, BreaksBetweenWordsAndAPathAfterItsSlashes) {
  const QFontMetrics m(toQFont({"MS Sans Serif", 8.25}));
  // Room enough: the text as it is.
  EXPECT_EQ(lines(wrapWhole("   Phase II  stopped", 1000, m)), std::vector<std::string>{"   Phase II  stopped"});
  // A line break in the text starts a line; the blanks at a break are dropped.
  EXPECT_EQ(lines(wrapWhole("one two\nthree", 1000, m)), (std::vector<std::string>{"one two", "three"}));
  EXPECT_EQ(lines(wrapWhole("one two three", m.horizontalAdvance("one two") + 1, m)),
            (std::vector<std::string>{"one two", "three"}));
  // A path too long for a line goes on where the line has room, broken after a '/'.
  const QStringList path = wrapWhole(QString::fromStdString("in " + kFolder + " is"), 300, m);
  ASSERT_GE(path.size(), 2);
  EXPECT_TRUE(path[0].startsWith("in /tmp/")) << path[0].toStdString();
  for (qsizetype i = 0; i + 1 < path.size(); ++i) EXPECT_TRUE(path[i].endsWith('/')) << path[i].toStdString();
}

// A window of 400 x 300 pixels with a label near its top.
struct LabelWindow {
  QWidget window;
  QLabel* label = new QLabel(&window);
  LabelWindow() {
    window.resize(400, 300);
    label->setObjectName("message");
    label->setGeometry(10, 10, 200, 36);
    window.show();
  }
  void button(const QRect& place) {
    auto* b = new QPushButton("menu", &window);
    b->setGeometry(place);
    b->show();
  }
};

TEST(ShowWhole, TheLabelGrowsWhereTheWindowLeavesItRoomElseTheBoxTellsIt) {
  struct Case {
    const char* what;
    QRect below;  // a control under the label; empty for none
    int labelTop;
    bool inLabel;
  };
  const Case cases[] = {
      {"room below", {}, 10, true},
      {"a control below", {10, 60, 100, 20}, 10, false},
      {"the window's bottom below", {}, 250, false},
      {"a control beside, not below", {260, 60, 100, 20}, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LabelWindow w;
    if (!c.below.isEmpty()) w.button(c.below);
    w.label->move(10, c.labelTop);
    const QString text = QString::fromStdString(kRefusal);
    EXPECT_EQ(showWhole(w.label, text), c.inLabel);
    EXPECT_TRUE(w.label->isVisible());
    // Whatever it shows stands whole in its lines, inside the window and over no other control.
    EXPECT_EQ(test::labelsCutShort(w.window), std::vector<std::string>{});
    EXPECT_EQ(test::controlsOverlapping(w.window, *w.label), std::vector<std::string>{});
    EXPECT_LE(w.label->geometry().bottom(), w.window.height());
    if (c.inLabel) {
      EXPECT_TRUE(test::showsWhole({w.label->text().toStdString()}, kRefusal)) << w.label->text().toStdString();
      EXPECT_GT(w.label->height(), 36) << "taller than it was placed, to hold every line";
      EXPECT_EQ(boxText(&w.window), "");
    } else {
      EXPECT_TRUE(w.label->text().endsWith(QStringLiteral("…")));
      test::settle();  // the box comes once the window is on the screen
      EXPECT_TRUE(test::showsWhole({boxText(&w.window).toStdString()}, kRefusal)) << "the box tells it whole";
    }
    test::settle();
  }
}

TEST(ShowWhole, AShortTextAfterALongOneTakesThePlacedLabelAgain) {
  LabelWindow w;
  w.button({10, 60, 100, 20});
  EXPECT_FALSE(showWhole(w.label, QString::fromStdString(kRefusal)));
  EXPECT_TRUE(showWhole(w.label, "Short."));
  EXPECT_EQ(w.label->text(), "Short.");
  EXPECT_EQ(w.label->height(), w.label->fontMetrics().lineSpacing()) << "as tall as its one line";
  EXPECT_EQ(boxText(&w.window), "") << "the box of the earlier text is gone";
  EXPECT_TRUE(showWhole(w.label, ""));
  EXPECT_FALSE(w.label->isVisible());
  test::settle();
}

class CanvasForm : public Form {
 public:
  explicit CanvasForm(Forms& f) : Form(f, "frmcanvas") {}
  void load() override {
    setClientTwips(6000, 4500);  // 400 x 300 pixels
    addButton("Command1", "menu", {3000, 1500, 1500, 450});
  }
};

// Printed whole on the canvas: within the window's width, below a control a line would run
// under; and where the window has no room left, in a box as well.
TEST(PrintWhole, LinesStayInsideTheWindowAndOffItsControlsOrTheBoxTellsThem) {
  struct Case {
    const char* what;
    double y;  // twips
    bool inBox;
  };
  const Case cases[] = {{"room below", 300, false}, {"no room below", 3800, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Program program;
    Forms forms(program);
    CanvasForm& f = forms.show<CanvasForm>();
    f.canvas().pset(200, c.y);
    f.canvas().printWhole({"   Phase II stopped: " + kRefusal, "   For the MENU press Enter."});
    const std::vector<std::string> printed = f.canvas().printedTexts();
    EXPECT_GT(printed.size(), 2u);
    EXPECT_EQ(printed.front().substr(0, 21), "   Phase II stopped: ") << "the first line keeps its blanks";
    EXPECT_TRUE(test::showsWhole(printed, kRefusal));
    if (c.inBox) {
      test::settle();  // the box comes once the window is on the screen
      EXPECT_TRUE(test::showsWhole({boxText(&f).toStdString()}, "Phase II stopped: " + kRefusal));
      EXPECT_TRUE(test::showsWhole({boxText(&f).toStdString()}, "For the MENU press Enter."));
    } else {
      EXPECT_EQ(test::canvasTextsCutShort(f), std::vector<std::string>{});
      EXPECT_EQ(boxText(&f), "");
    }
    EXPECT_EQ(f.canvas().currentX(), 0);
  }
  test::settle();
}

// Two short lines, each well within any window's width: only the window's bottom edge decides
// whether the last one is seen, and a last line that would run past it, were it by one pixel,
// sends the text to the box; one that ends on the edge leaves it in the window.
struct PastTheBottom {
  const char* what;
  int pixels;     // how far the last line's bottom falls below the window's bottom edge
  bool halfLine;  // half a line further
};
const PastTheBottom kPastTheBottom[] = {
    {"ending on the bottom edge", 0, false}, {"one pixel past it", 1, false}, {"half a line past it", 0, true}};
const std::string kTwoLines = "The timetable was NOT saved.\nFor the MENU press Enter.";

TEST(ShowWhole, ALastLineRunningPastTheWindowsBottomIsShownInTheBox) {
  for (const PastTheBottom& c : kPastTheBottom) {
    SCOPED_TRACE(c.what);
    LabelWindow w;
    const int line = w.label->fontMetrics().lineSpacing();
    const int frame = w.label->height() - w.label->contentsRect().height();
    w.label->move(10, w.window.height() - 2 * line - frame + c.pixels + (c.halfLine ? line / 2 : 0));
    const bool past = c.pixels > 0 || c.halfLine;
    EXPECT_EQ(showWhole(w.label, QString::fromStdString(kTwoLines)), !past);
    EXPECT_LE(w.label->y() + w.label->height(), w.window.height()) << "the label ends inside the window";
    if (past) {
      test::settle();  // the box comes once the window is on the screen
      EXPECT_TRUE(test::showsWhole({boxText(&w.window).toStdString()}, kTwoLines)) << "the box tells it whole";
    } else {
      EXPECT_TRUE(test::showsWhole({w.label->text().toStdString()}, kTwoLines)) << w.label->text().toStdString();
      EXPECT_EQ(boxText(&w.window), "");
    }
    test::settle();
  }
}

TEST(PrintWhole, ALastLineRunningPastTheWindowsBottomIsShownInTheBox) {
  for (const PastTheBottom& c : kPastTheBottom) {
    SCOPED_TRACE(c.what);
    Program program;
    Forms forms(program);
    CanvasForm& f = forms.show<CanvasForm>();
    const double line = f.canvas().textHeight();
    const double past = c.pixels * kTwipsPerPixel + (c.halfLine ? line / 2 : 0);
    f.canvas().pset(200, f.height() * kTwipsPerPixel - 2 * line + past);
    f.canvas().printWhole({"   The timetable was NOT saved.", "   For the MENU press Enter."});
    ASSERT_EQ(f.canvas().printedTexts().size(), 2u) << "each text on one line";
    // What runs past the window's edge is what the box must tell.
    EXPECT_EQ(test::canvasTextsCutShort(f).size(), past > 0 ? 1u : 0u);
    test::settle();  // the box comes once the window is on the screen
    if (past > 0) {
      EXPECT_TRUE(test::showsWhole({boxText(&f).toStdString()}, kTwoLines)) << "the box tells it whole";
    } else {
      EXPECT_EQ(boxText(&f), "");
    }
  }
  test::settle();
}

// A text a control would stand among goes whole below the control, whichever of its lines meets
// it, the last as well as the first; a text that ends above the control stays where it is printed.
TEST(PrintWhole, ATextWhoseLastLineMeetsAControlGoesWholeBelowIt) {
  struct Case {
    const char* what;
    int linesAbove;  // the text's lines above the button's top, the next one meeting it
    bool below;
  };
  const Case cases[] = {
      {"its first line meets the button", 0, true},
      {"only its last line meets the button", 1, true},
      {"it ends above the button", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Program program;
    Forms forms(program);
    CanvasForm& f = forms.show<CanvasForm>();
    const QRect button = f.button("Command1")->geometry();
    const double top = button.top() * kTwipsPerPixel - c.linesAbove * f.canvas().textHeight() - kTwipsPerPixel;
    // Left of the button, each line running into its columns.
    f.canvas().pset(button.left() * kTwipsPerPixel - 300, top);
    f.canvas().printWhole({kTwoLines});
    const std::vector<QtScreen::PlacedText> placed = f.canvas().placedTexts();
    ASSERT_EQ(placed.size(), 2u) << "each line of the text on a line of its own";
    ASSERT_GT(placed[0].x + placed[0].width, button.left() * kTwipsPerPixel) << "a line that misses the button";
    EXPECT_EQ(test::canvasTextsCutShort(f), std::vector<std::string>{});
    if (c.below) {
      EXPECT_GT(placed[0].y, button.bottom() * kTwipsPerPixel) << "the text is not below the button";
    } else {
      EXPECT_DOUBLE_EQ(placed[0].y, top) << "the text was moved";
    }
    EXPECT_DOUBLE_EQ(placed[1].y, placed[0].y + f.canvas().textHeight()) << "the text is not in one piece";
  }
  test::settle();
}

}  // namespace
}  // namespace kv
