/*
 * Drives the cover window and the information window it opens through real widgets, and checks
 * what a user would see: title letters, colours, button captions and which window is visible. Each
 * test asks the fixture for the cover, then clicks its buttons, ticks it by hand or lets its timer
 * run, and reads the result back from the labels and the form registry. The title's colours depend
 * on a counter that each tick advances, so the colour test stops the timer before it counts.
 */
#include "app/coperta.h"

#include <QRegularExpression>

#include "app/about.h"
#include "app/frmmenu.h"
#include "window_fixture.h"

namespace kv {
namespace {

class CoverTest : public test::SpineWindowTest {
 protected:
  CoverTest() {
    // The menu's own activation is part of what the cover leads to; the windows beyond it are not.
    forms().beforeActivate = [](Form& f) {
      // Forms other than these three get false, so a click that leads further does not set off
      // their activation.
      return f.formName() == "frmmenu" || f.formName() == "coperta" || f.formName() == "about";
    };
  }
  coperta& cover() { return forms().show<coperta>(); }
  // Labels are numbered from 1, so j runs from 1 to 7 across the title; the label is dereferenced
  // without a check.
  static QColor letterColour(coperta& c, int j) {
    return c.label(("Label" + std::to_string(j)).c_str())->palette().color(QPalette::WindowText);
  }
};

TEST_F(CoverTest, TitleLettersInARowAndTheOtherControls) {
  coperta& c = cover();
  EXPECT_EQ(c.windowTitle(), " ");
  EXPECT_EQ(c.pos(), QPoint(0, 0));
  const char* letters[] = {"k", "v", "a", "r", "t", "e", "l"};
  for (int j = 1; j <= 7; ++j) {
    SCOPED_TRACE(j);
    QLabel* l = c.label(("Label" + std::to_string(j)).c_str());
    // Fatal on purpose, because the lines below dereference the pointer.
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->text().toStdString(), letters[j - 1]);
    EXPECT_DOUBLE_EQ(l->font().pointSizeF(), 68.25);
    EXPECT_EQ(l->font().family(), "Liberation Sans Narrow");  // stands in for Impact
    // Comparing each letter with its left neighbour proves one row in reading order without fixing
    // pixel positions.
    if (j > 1) {
      QLabel* before = c.label(("Label" + std::to_string(j - 1)).c_str());
      EXPECT_EQ(l->y(), before->y());
      EXPECT_GT(l->x(), before->x());
    }
  }
  EXPECT_EQ(c.label("Label9")->text(), "Success !");
  EXPECT_EQ(c.label("Label11")->text(), "en");
  EXPECT_EQ(c.button("Command2")->text(), "M E N U");
  EXPECT_NE(c.button("Command1"), nullptr);
  EXPECT_EQ(c.Timer1().interval(), 12);
  EXPECT_TRUE(c.Timer1().isActive()) << "running from the cover's creation";
}

// Ticks 1 to 8: the first and the last letter of each row (the whole rows are the title
// rotation's own test).
TEST_F(CoverTest, EachTickRecoloursTheLetters) {
  coperta& c = cover();
  // With the timer stopped, only the explicit calls below move the counter, so the expected
  // colours cannot slip by a tick.
  c.Timer1().stop();
  const QColor before = letterColour(c, 1);
  c.CLIPIRE();  // counter 0: nothing to paint
  EXPECT_EQ(letterColour(c, 1), before);

  const QColor white(250, 250, 250), yellow(250, 250, 50), magenta(250, 50, 250), cyan(50, 250, 250), red(250, 50, 50),
      green(50, 250, 50), blue(50, 50, 250);
  // Each tick hands the last letter's colour to the first: tick 1 ends in blue and tick 2 starts
  // with blue. The eighth pair repeats the first, which shows a cycle of seven.
  const std::vector<std::pair<QColor, QColor>> firstAndLast = {{white, blue},   {blue, green},   {green, red},
                                                               {red, cyan},     {cyan, magenta}, {magenta, yellow},
                                                               {yellow, white}, {white, blue}};
  for (std::size_t t = 0; t < firstAndLast.size(); ++t) {
    SCOPED_TRACE("tick " + std::to_string(t + 1));
    c.tick();
    EXPECT_EQ(letterColour(c, 1), firstAndLast[t].first);
    EXPECT_EQ(letterColour(c, 7), firstAndLast[t].second);
  }
  // Eight ticks from 0 leave 1, not 8, because the counter wraps after the seventh.
  EXPECT_EQ(c.rotation().counter(), 1);
  c.tick();
  test::screenshot(c, "coperta");
}

TEST_F(CoverTest, TimerTicksWhileTheEventLoopRuns) {
  coperta& c = cover();
  QEventLoop loop;
  // 100 ms leaves room for about eight intervals of 12 ms, while the check needs just one tick, so
  // a slow machine still passes.
  QTimer::singleShot(100, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_NE(letterColour(c, 1), QColor(Qt::black)) << "some tick has painted the letters";
}

TEST_F(CoverTest, LosingTheActivationClosesEveryFile) {
  coperta& c = cover();
  openSomeFile();
  // A second open file makes the test fail if only one is closed.
  openSomeFile();
  loseActivation(c);
  EXPECT_EQ(program().files.openCount(), 0u);
}

TEST_F(CoverTest, MenuButtonOpensTheMenuWhichHidesTheCover) {
  coperta& c = cover();
  c.button("Command2")->click();
  frmmenu* m = forms().find<frmmenu>();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->isVisible());
  EXPECT_TRUE(c.isHidden());
  EXPECT_TRUE(c.Timer1().isActive()) << "the hidden letters keep turning";
}

TEST_F(CoverTest, InformationWindowHidesWhenLeftAndComesBackUnchanged) {
  coperta& c = cover();
  c.button("Command1")->click();
  about* info = forms().find<about>();
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->isVisible());
  EXPECT_EQ(info->windowTitle(), " ");
  test::screenshot(*info, "about");
  const QString shown = info->label("Label1")->text();

  // The planner clicks on the cover.
  c.activateWindow();
  test::settle();
  loseActivation(*info);
  EXPECT_TRUE(info->isHidden());

  c.button("Command1")->click();
  // The same pointer as before shows that the window was hidden and reused, not built again.
  EXPECT_EQ(forms().find<about>(), info);
  EXPECT_TRUE(info->isVisible());
  EXPECT_EQ(info->label("Label1")->text(), shown);
}

// 37 blanks, "INFORMATION", 66 blanks, the program's name, 23 blanks, what it is for: each of
// the three pieces starts a line of its own.
TEST_F(CoverTest, InformationCaptionPutsEachPieceOnItsOwnLine) {
  const QString caption = about::informationCaption();
  EXPECT_EQ(caption.size(), 270);
  about& info = forms().show<about>();
  QLabel* label = info.label("Label1");
  EXPECT_EQ(label->property("caption").toString(), caption);
  EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
  const QStringList lines = label->text().split('\n');
  // The indexing below needs at least three lines.
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[0].toStdString(), "INFORMATION");
  EXPECT_EQ(lines[1].toStdString(), "regarding the program -kvartel-");
  // The last piece may wrap over several lines, so they are rejoined and their blanks collapsed
  // before comparing.
  EXPECT_EQ(lines.mid(2).join(' ').simplified().toStdString(),
            "useful program for the execution of the timetable of an educational institution of maximum 80 classes");
}

}  // namespace
}  // namespace kv
