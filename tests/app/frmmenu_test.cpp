/*
 * Checks the main menu window against the real forms: how it looks, what a click on each button
 * writes into the program's control state, and which windows that click opens. The appearance
 * tests read captions, visibility and geometry straight from the controls. The click tests plant
 * marks in the control state, press a button, then compare the state and the tail of the log of
 * shown windows with what is expected. The last two follow open files and visible windows through
 * activation and exit.
 */
#include "app/frmmenu.h"

#include <QTimer>

#include "app/coperta.h"
#include "input/frmconditii.h"
#include "platform/qt/wrapped_caption.h"
#include "window_fixture.h"

namespace kv {
namespace {

class MenuTest : public test::SpineWindowTest {
 protected:
  // Each call goes through show(), which counts as an activation and so closes the open files, as
  // the activation test relies on. Use find() where the menu must be reached without that.
  frmmenu& menu() { return forms().show<frmmenu>(); }
  // The windows a click opens are shown but do none of their own work: what is checked is the
  // menu's doing.
  static void openWithoutTheirWork(Forms& forms) {
    // The menu and the cover are let through because their own activation is part of what the
    // tests check.
    forms.beforeActivate = [](Form& f) { return f.formName() == "frmmenu" || f.formName() == "coperta"; };
  }
  // A control's rectangle in the menu, in pixels.
  QRect at(const char* name) { return menu().control(name)->geometry(); }
};

TEST_F(MenuTest, CaptionsAndHiddenControls) {
  struct Row {
    const char* control;
    // nullptr leaves the caption unchecked, as for cmdfaza4 and cmdfza0.
    const char* caption;
    bool visible;
  };
  const std::vector<Row> rows = {
      {"Label1", "M E N U", true},
      {"Label10", "DATA  ENTRY", true},
      {"Label11", "IMPROVING  TIMETABLE", true},
      {"cmddate", "1 - general data", true},
      {"cmdinstructori", "2 - instructor's table", true},
      {"cmdcolective", "3 - the table of classes", true},
      {"cmdrepartizare", "4 - hours assignment", true},
      {"cmdconditii", "5 - conditions", true},
      {"cmdoptiuni", "6 - options", true},
      {"cmdrealizare", "execution timetable  phase - I -", true},
      {"cmdneprogramari", "execution timetable  phase - II -", true},
      {"cmdfaza3", "execution timetable  phase - III -", true},
      {"cmdcomasare", "   7 -  or unification           of phases          I, II and III ", true},
      {"cmdgolire", "   empty inventory    of variants", true},
      {"cmdreznep", "    8 - resolve     the non programmed hours", true},
      {"cmdschimbari", "9 -  reduce breaks             and           individual hours", true},
      {"cmdmodificari", "10 - direct changes   in the timetable", true},
      {"Command1", "recommended working path", true},
      {"Command2", "        diagram          the program", true},
      {"cmdafisare", "11 - display timetable", true},
      {"cmdexit", "exit", true},
      {"cmdhelp", "ghid", false},
      {"cmdprezentare", "     o prezentare       a programului", false},
      {"Label13", "         INCEPETI  CU", false},
      {"Label12", "               In ghid la pagina 18 :              O VARIANTA POSIBILA DE LUCRU ", false},
      {"cmdfaza4", nullptr, false},
      {"cmdfza0", nullptr, false},
  };
  frmmenu& m = menu();
  EXPECT_EQ(m.windowTitle(), " ");
  EXPECT_EQ(m.pos(), QPoint(0, 0));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.control);
    QWidget* c = m.control(row.control);
    ASSERT_NE(c, nullptr);
    if (row.caption) {
      // captionOf() gives the caption with its runs of blanks still in it, whereas the button's
      // text() holds the line breaks that the next test looks at.
      EXPECT_EQ(captionOf(c).toStdString(), row.caption);
    }
    // isHidden() is the control's own state, so the result does not depend on whether its parents
    // are on screen.
    EXPECT_EQ(!c->isHidden(), row.visible);
  }
  test::screenshot(m, "frmmenu");
}

// The runs of blanks break the captions into lines at the buttons' widths.
TEST_F(MenuTest, CaptionsBreakAtTheirRunsOfBlanks) {
  // Two blanks do not always break a line: they do in cmdrealizare, but after "9 -" in
  // cmdschimbari they stay inside the first line. Leading blanks, as in cmdgolire, leave no empty
  // line.
  const std::vector<std::pair<const char*, QStringList>> rows = {
      {"cmdrealizare", {"execution timetable", "phase - I -"}},
      {"cmdgolire", {"empty inventory", "of variants"}},
      {"cmdschimbari", {"9 -  reduce breaks", "and", "individual hours"}},
      {"cmdmodificari", {"10 - direct changes", "in the timetable"}},
      {"Command2", {"diagram", "the program"}},
  };
  for (const auto& [name, lines] : rows) {
    SCOPED_TRACE(name);
    EXPECT_EQ(menu().button(name)->text().split('\n'), lines);
  }
  const QStringList unification = menu().button("cmdcomasare")->text().split('\n');
  // Just the last two lines are fixed; how the words before "of phases" are divided is left open.
  EXPECT_EQ(unification.mid(unification.size() - 2), (QStringList{"of phases", "I, II and III"}));
}

TEST_F(MenuTest, ControlsAreArrangedAsTheMenuIsDrawn) {
  // The frame of each box is drawn by four labels, so their bounding rectangle stands for the box.
  // Positions are relative to the parent widget, and comparing them needs controls that share one.
  const QRect upper = at("Label2").united(at("Label3")).united(at("Label4")).united(at("Label5"));
  const QRect lower = at("Label6").united(at("Label7")).united(at("Label8")).united(at("Label9"));
  EXPECT_LT(upper.bottom(), lower.top());
  EXPECT_TRUE(upper.contains(at("Label10")));
  EXPECT_TRUE(lower.contains(at("Label11")));
  // Two rows of three in the data-entry box.
  const char* grid[2][3] = {{"cmddate", "cmdinstructori", "cmdcolective"},
                            {"cmdrepartizare", "cmdconditii", "cmdoptiuni"}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      SCOPED_TRACE(grid[r][c]);
      EXPECT_TRUE(upper.contains(at(grid[r][c])));
      EXPECT_GT(at(grid[r][c]).top(), at("Label10").bottom());
      if (c > 0) {
        // QRect's right() and bottom() name the last pixel inside, so a strict comparison means no
        // overlap, though the two may touch: a button at left 10 and 50 wide has right() 59, and a
        // neighbour starting at 60 passes.
        EXPECT_GT(at(grid[r][c]).left(), at(grid[r][c - 1]).right());
        EXPECT_EQ(at(grid[r][c]).top(), at(grid[r][c - 1]).top());
      }
      if (r > 0) {
        // Compares with the button straight above, for example cmdrepartizare with cmddate.
        EXPECT_GT(at(grid[r][c]).top(), at(grid[r - 1][c]).bottom());
      }
    }
  // The improving box: three in a row.
  const char* improving[] = {"cmdreznep", "cmdschimbari", "cmdmodificari"};
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(improving[c]);
    EXPECT_TRUE(lower.contains(at(improving[c])));
    if (c > 0) {
      EXPECT_GT(at(improving[c]).left(), at(improving[c - 1]).right());
    }
  }
  // The right column of phases, then the unification and the inventory further right.
  const char* phases[] = {"cmdrealizare", "cmdneprogramari", "cmdfaza3"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(phases[i]);
    EXPECT_GT(at(phases[i]).left(), upper.right());
    EXPECT_LT(at(phases[i]).right(), at("cmdcomasare").left());
    if (i > 0) {
      EXPECT_GT(at(phases[i]).top(), at(phases[i - 1]).bottom());
    }
  }
  EXPECT_LT(at("cmdcomasare").bottom(), at("cmdgolire").top());
  // A strip one pixel wide through the middle of cmdgolire must cross cmdcomasare, which puts the
  // two one above the other without asking for equal edges or widths.
  EXPECT_TRUE(at("cmdcomasare").intersects(QRect(at("cmdgolire").center().x(), 0, 1, 10000)));
  // The bottom row, below the boxes, the exit at the right.
  const char* bottom[] = {"Command1", "Command2", "cmdafisare", "cmdexit"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(bottom[i]);
    EXPECT_GT(at(bottom[i]).top(), lower.bottom());
    if (i > 0) {
      EXPECT_EQ(at(bottom[i]).top(), at(bottom[i - 1]).top());
      EXPECT_GT(at(bottom[i]).left(), at(bottom[i - 1]).right());
    }
  }
  // The exit has to reach at least as far right as the column that holds cmdgolire.
  EXPECT_GE(at("cmdexit").right(), at("cmdgolire").left());
  // Every visible control lies inside the window.
  for (QWidget* c : menu().findChildren<QWidget*>())
    if (!c->isHidden()) {
      EXPECT_TRUE(menu().rect().contains(c->geometry())) << c->objectName().toStdString();
    }
}

// What each button stores and which window it opens, directly or at the end of the loading
// chain. The state starts from marks (99 for `stare`, 5 for the flags) so that what a button
// leaves alone shows.
TEST_F(MenuTest, EachButtonStoresItsValuesAndOpensItsWindow) {
  struct Row {
    const char* button;
    int stare;
    int comasarefaze;
    // One expected value stands for all four, because a button either clears them together or
    // leaves them all at 5.
    int unificationCounters;  // pascomasare, faza2terminata, startcomasare, nepcitit
    int continuarefaza;
    std::vector<std::string> shown;
  };
  // For example, cmdrealizare sets stare to 1, clears comasarefaze and continuarefaza, and leaves
  // the four counters at 5. Just cmdcomasare clears the counters.
  const std::vector<Row> rows = {
      {"cmddate", 99, 5, 5, 5, {"frmafisaredg"}},
      {"cmdinstructori", 99, 5, 5, 5, {"frmafisarei"}},
      {"cmdcolective", 99, 5, 5, 5, {"frmafisarec"}},
      {"cmdrepartizare", 99, 5, 5, 5, {"frmafisarer"}},
      {"cmdconditii", 99, 5, 5, 5, {"frmconditii"}},
      {"cmdoptiuni", 7, 5, 5, 5, {"frmoptiuni"}},
      {"cmdrealizare", 1, 0, 5, 0, {"frmalgoritmf5"}},
      {"cmdneprogramari", 2, 0, 5, 5, {"frmorfaza2menu"}},
      {"cmdfaza3", 22, 0, 5, 5, {"frmfaza3menu"}},
      // The sequencer chooses the value.
      {"cmdcomasare", 99, 1, 0, 0, {"frmcomasare"}},
      {"cmdgolire", 99, 5, 5, 5, {"frmgolire"}},
      {"cmdreznep", 4, 5, 5, 5, {"frmnepromenu"}},
      {"cmdschimbari", 3, 5, 5, 5, {"frmredfermenu"}},
      {"cmdmodificari", 99, 5, 5, 5, {"frmmodif"}},
      {"Command1", 99, 5, 5, 5, {"frmh30"}},
      {"Command2", 99, 5, 5, 5, {"frmafisareschema"}},
      {"cmdafisare", 8, 5, 5, 5, {"frmafisaremenu"}},
      // Hidden buttons.
      {"cmdfaza4", 11, 5, 5, 0, {"frmfaza4"}},
      {"cmdfza0", 99, 5, 5, 5, {"frmfaza0"}},
      {"cmdhelp", 99, 5, 5, 5, {"frmh1"}},
      {"cmdprezentare", 99, 5, 5, 5, {"frmh25"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.button);
    // A new program for each row keeps one button's flags and windows from reaching the next; the
    // data folder alone is shared. It is declared before the forms, so it is destroyed after them.
    Program p;
    p.folder = program().folder;
    Forms forms(p);
    openWithoutTheirWork(forms);
    frmmenu& m = forms.show<frmmenu>();
    ControlState& c = p.control;
    // The marks are set after the menu is shown, so that whatever showing it may write cannot be
    // taken for the click's work.
    c.stare = 99;
    c.comasarefaze = c.comasareinlant = c.pascomasare = c.faza2terminata = c.startcomasare = c.nepcitit = 5;
    c.continuarefaza = 5;
    // With a phase saved, the buttons that clear continuarefaza do so and the 0 shows; with 0 here
    // they would leave the 5.
    c.faza1salvata = 1;
    // The menu's own entry is already in the log, so the part from here on belongs to the click.
    const std::size_t before = forms.shownLog.size();

    m.button(row.button)->click();

    EXPECT_EQ(c.stare, row.stare);
    EXPECT_EQ(c.comasarefaze, row.comasarefaze);
    for (std::int16_t counter : {c.pascomasare, c.faza2terminata, c.startcomasare, c.nepcitit})
      EXPECT_EQ(counter, row.unificationCounters);
    EXPECT_EQ(c.continuarefaza, row.continuarefaza);
    // No button in the table touches these two, hence fixed values instead of columns.
    EXPECT_EQ(c.comasareinlant, 5);
    EXPECT_EQ(c.faza1salvata, 1);
    // Comparing the whole tail also catches an extra window or a wrong order.
    EXPECT_EQ(std::vector<std::string>(forms.shownLog.begin() + before, forms.shownLog.end()), row.shown);
    EXPECT_TRUE(m.isVisible()) << "the menu stays open behind";
  }
}

// The continuation flag is cleared only once a phase has saved; before that it is left alone.
TEST_F(MenuTest, ContinuationRuleOfThePhaseButtons) {
  openWithoutTheirWork(forms());
  // The first three buttons follow the rule; cmdneprogramari is the contrast that leaves the flag
  // alone in both states.
  for (const char* button : {"cmdrealizare", "cmdcomasare", "cmdfaza4", "cmdneprogramari"}) {
    for (int saved : {0, 1}) {
      SCOPED_TRACE(std::string(button) + ", faza1salvata " + std::to_string(saved));
      program().control.faza1salvata = static_cast<std::int16_t>(saved);
      program().control.continuarefaza = 7;
      menu().button(button)->click();
      const bool rule = std::string(button) != "cmdneprogramari";
      // The condition reads as (rule && saved) ? 0 : 7. So cmdrealizare gives 7 with nothing saved
      // and 0 after a save, while cmdneprogramari gives 7 both times.
      EXPECT_EQ(program().control.continuarefaza, rule && saved ? 0 : 7);
    }
  }
}

TEST_F(MenuTest, EveryActivationHidesTheCoverAndClosesEveryFile) {
  openWithoutTheirWork(forms());
  coperta& cover = forms().show<coperta>();
  // Opened after the cover is shown, so that the count of 0 below is owed to what follows the
  // cover's button.
  openSomeFile();
  cover.button("Command2")->click();
  EXPECT_TRUE(cover.isHidden());
  EXPECT_EQ(program().files.openCount(), 0u);

  // Coming back from another window is an activation too.
  menu().button("Command1")->click();
  // Two files, to show that an activation closes them all and not just the latest.
  openSomeFile();
  openSomeFile();
  forms().show<frmmenu>();
  EXPECT_EQ(program().files.openCount(), 0u);
  EXPECT_TRUE(cover.isHidden());

  // And so is the planner's coming back to it from another window of the program.
  frmmenu& m = *forms().find<frmmenu>();
  Form& other = forms().show<frmconditii>();
  test::settle();
  openSomeFile();
  test::comeBackTo(other);
  // The file must survive the move to the other window; otherwise the 0 after the return would
  // prove nothing about the menu's activation.
  EXPECT_EQ(program().files.openCount(), 1u) << "leaving the menu closes nothing";
  test::comeBackTo(m);
  EXPECT_EQ(program().files.openCount(), 0u);
}

TEST_F(MenuTest, ExitEndsTheProgramAtOnce) {
  openWithoutTheirWork(forms());
  forms().show<coperta>();
  frmmenu& m = menu();
  forms().show<frmconditii>();
  openSomeFile();
  // exec() blocks, so the click has to be queued beforehand; the zero timer fires once the event
  // loop runs. A quit requested before the loop starts would not end it.
  QTimer::singleShot(0, &m, [&m] { m.button("cmdexit")->click(); });
  // Coming back from exec() at all shows that the exit ended the loop, and 0 is its normal exit
  // code.
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_EQ(program().files.openCount(), 0u);
  // Forms may still be listed as open after the exit; what counts is that none of them is on
  // screen, the cover and the conditions window included.
  for (Form* f : forms().openForms()) EXPECT_FALSE(f->isVisible()) << f->formName();
}

}  // namespace
}  // namespace kv
