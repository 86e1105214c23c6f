// The options menu and the conditions menu: what each button opens and whether the menu stays.

#include <QImage>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <utility>

#include "input/frmafisareop1.h"
#include "input/frmconditii.h"
#include "input/frmoptiuni.h"
#include "input/input_window_fixture.h"
#include "platform/qt/wrapped_caption.h"

namespace kv {
namespace {

using test::InputWindowTest;

// Clicks the buttons of two menus and checks which forms are open afterwards, along with captions,
// hidden buttons and the program state the clicks change. The table-driven menu tests run rows of
// this struct through one loop: show the menu, find the button by name, compare its caption, click
// it, then compare what is open. opens names the form that must be open after the click, and
// menuStays tells whether the menu itself must still be open. Forms and program state are reached
// through forms() and program(), so a loop closes what a row opened before the next row starts.
struct MenuButtonCase {
  std::string button;
  std::string caption;
  std::string opens;
  bool menuStays;
};

TEST_F(InputWindowTest, OptionsMenuButtonsOpenTheirWindows) {
  const std::vector<MenuButtonCase> cases = {
      {"cmdcup", "6 - 1 couplings’ table", "frmafisarecup", false},
      {"cmdopt", "6 - 2  optional subjects table ", "frmafisareopt", false},
      {"cmdgolireoptiuni", " 6 - 3   empty tables   with options", "frmgolireoptiuni", true},
      {"cmdolc", " 6 - 5   complecting     extended area         and free hours     in options", "frmorelibere", true},
      {"cmdcomasareop",
       "       or  merging  execution                  for  the  buttons            6-3  6-4  6-5  6-6",
       "frmcomasareop", true},
      {"cmdoptiuni1", "options for Monday", "frmafisareop1", false},
      {"cmdoptiuni2", "options for Tuesday", "frmafisareop2", false},
      {"cmdoptiuni3", "options for Wednesday", "frmafisareop3", false},
      {"cmdoptiuni4", "    options for     Thursday   ", "frmafisareop4", false},
      {"cmdoptiuni5", "options for Friday", "frmafisareop5", false},
      {"cmdoptiuni6", "options for Saturday", "frmafisareop6", false},
      {"cmdmenu", "menu", "frmmenu", false},
  };
  for (const MenuButtonCase& c : cases) {
    SCOPED_TRACE(c.button);
    // Shown again on every pass, because rows with menuStays false leave the menu closed.
    auto& menu = forms().show<frmoptiuni>();
    EXPECT_EQ(menu.windowTitle(), " OPTIONS  ");
    QPushButton* b = menu.button(c.button.c_str());
    // A fatal check, since the lines below dereference b; a wrong button name ends the whole test
    // here.
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isVisible());
    // Captions are compared literally, so runs of spaces and leading or trailing blanks count.
    EXPECT_EQ(captionOf(b).toStdString(), c.caption);
    b->click();
    EXPECT_TRUE(isOpen(c.opens));
    EXPECT_EQ(isOpen("frmoptiuni"), c.menuStays);
    // frmmenu is left open on purpose of the condition; any other opened form is unloaded so that
    // it cannot satisfy isOpen for a later row.
    if (Form* opened = forms().find(c.opens); opened && c.opens != "frmmenu") opened->unload();
    test::settle();
  }
  auto& menu = forms().show<frmoptiuni>();
  EXPECT_EQ(menu.label("Label1")->text(), "O P T I O N S   M E N U");
  // These buttons exist on the form but must stay invisible, so a lookup alone does not show that
  // a button is offered to the user.
  for (const char* hidden : {"cmdcomasare", "cmdcomasareopt", "ghid"}) {
    ASSERT_NE(menu.button(hidden), nullptr) << hidden;
    EXPECT_FALSE(menu.button(hidden)->isVisible()) << hidden;
  }
}

TEST_F(InputWindowTest, OptionsMenuCountsTheShiftsAtEveryActivation) {
  SchoolData& data = program().data;
  data.nrcolective = 5;
  const char* shifts[] = {"DI", "di", "DA", "Da", " "};
  // programcolective is indexed from 1 here and the array from 0, hence c - 1.
  for (int c = 1; c <= 5; ++c) data.programcolective(c) = shifts[c - 1];
  auto& menu = forms().show<frmoptiuni>();
  EXPECT_EQ(data.nrcolectivedi, 2);
  // "DI" and "di" both count, giving 2 above, but of "DA" and "Da" just one does: the mixed-case
  // spelling is left out, and the blank entry adds to neither total.
  EXPECT_EQ(data.nrcolectiveda, 1);

  // Back from an options window through its MENU button: counted again.
  data.programcolective(4) = "da";
  // Entry 4 changes from "Da" to "da" while the menu is open, so the total can rise from 1 to 2
  // only if returning to the menu counts again.
  menu.button("cmdoptiuni1")->click();
  EXPECT_FALSE(isOpen("frmoptiuni"));
  forms().find<frmafisareop1>()->button("cmdmenu")->click();
  EXPECT_TRUE(isOpen("frmoptiuni"));
  EXPECT_EQ(data.nrcolectiveda, 2);
}

TEST_F(InputWindowTest, StepButtonsReloadTheTablesAndOpenTheirStep) {
  struct StepCase {
    std::string button;
    // Input of the row, while the four numbers after it are expected results. For
    // cmdcuplajesioptionale, 1 must end with continuarefaza at 0, and 0 must end with it at 1.
    std::int16_t faza1salvata;
    std::int16_t stare, comasarefaze, comasareinlant, continuarefaza;
    std::string opens;
  };
  const std::vector<StepCase> cases = {
      {"cmdcuplajesioptionale", 1, starecupsiop, 0, 0, 0, "frmcupsiop"},
      {"cmdcuplajesioptionale", 0, starecupsiop, 0, 0, 1, "frmcupsiop"},
      {"cmdcupsiop", 1, starecodidincupsiop, 0, 1, 0, "frmcodidincupsiop"},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.button + " after save " + std::to_string(c.faza1salvata));
    ControlState& s = program().control;
    // The flags start at 1 so that clearing them is visible. In the third row comasarefaze must
    // drop to 0 while comasareinlant keeps its 1.
    s.comasarefaze = 1;
    s.comasareinlant = 1;
    s.faza1salvata = c.faza1salvata;
    s.continuarefaza = 1;
    // Zeroed before the click, so the 5 expected below has to come from the reload and not from an
    // earlier pass.
    program().data.nrzile = 0;
    auto& menu = forms().show<frmoptiuni>();
    menu.button(c.button.c_str())->click();
    EXPECT_EQ(s.stare, c.stare);
    EXPECT_EQ(s.comasarefaze, c.comasarefaze);
    EXPECT_EQ(s.comasareinlant, c.comasareinlant);
    EXPECT_EQ(s.continuarefaza, c.continuarefaza);
    EXPECT_EQ(program().data.nrzile, 5);  // the tables were read again
    // The step must be the latest form shown, which is stricter than merely being open.
    EXPECT_EQ(forms().shownLog.back(), c.opens);
    EXPECT_TRUE(isOpen("frmoptiuni"));
    if (Form* step = forms().find(c.opens)) step->unload();
    test::settle();
  }
}

TEST_F(InputWindowTest, ConditionsMenuButtonsOpenTheirEditors) {
  const std::vector<MenuButtonCase> cases = {
      {"Command1", "           5 - 1  Junctions                       Fixed options             Free days ",
       "frmafiscond1", false},
      {"Command3", "     5 - 2  Groups of instructors            with teaching  concurrent     in number limited",
       "frmafiscond3", false},
      {"cmdzonext", " 5 - 3  indication instructors                   placement               in extended area",
       "frmafisarezonext", true},
      {"cmdluni", "Monday", "frmafisareoz1", true},
      {"cmdmarti", "Tuesday", "frmafisareoz2", true},
      {"cmdmiercuri", "Wednesday", "frmafisareoz3", true},
      {"cmdjoi", "Thuresday", "frmafisareoz4", true},
      {"cmdvineri", "Friday", "frmafisareoz5", true},
      {"cmdsambata", "Saturday", "frmafisareoz6", true},
      {"Command4", "M E N U", "frmmenu", false},
  };
  for (const MenuButtonCase& c : cases) {
    SCOPED_TRACE(c.button);
    auto& menu = forms().show<frmconditii>();
    EXPECT_EQ(menu.windowTitle(), " ");
    // The menu must sit at the top left origin each time it is shown.
    EXPECT_EQ(menu.pos(), QPoint(0, 0));
    QPushButton* b = menu.button(c.button.c_str());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(captionOf(b).toStdString(), c.caption);
    b->click();
    EXPECT_TRUE(isOpen(c.opens));
    EXPECT_EQ(isOpen("frmconditii"), c.menuStays);
    if (Form* opened = forms().find(c.opens); opened && c.opens != "frmmenu") opened->unload();
    test::settle();
  }
  // The last row closed the menu through Command4, so it is shown once more for the label checks.
  auto& menu = forms().show<frmconditii>();
  EXPECT_EQ(menu.label("Label1")->text(), "M E N U   C O N D I T I O N S");
  EXPECT_EQ(menu.label("Label2")->text(), "5 - 4   Free hours requested by instructors for :");
  EXPECT_FALSE(menu.button("ghid")->isVisible());
}

TEST_F(InputWindowTest, ConditionsMenuComesBackOrOpensAnew) {
  // After "Monday" the menu is still loaded: the free-hours window's menu button brings back the
  // same menu and the free-hours window closes.
  auto& menu = forms().show<frmconditii>();
  // Taken after the menu is shown, so only later entries count: one click to the free-hours window
  // and one back make loads + 2.
  const std::size_t loads = forms().shownLog.size();
  menu.button("cmdluni")->click();
  forms().find("frmafisareoz1")->findChild<QPushButton*>("cmdmenu")->click();
  // Comparing addresses proves that the same form object came back, not a new one of the same
  // type.
  EXPECT_EQ(forms().find<frmconditii>(), &menu);
  EXPECT_FALSE(isOpen("frmafisareoz1"));
  EXPECT_EQ(forms().shownLog.size(), loads + 2);

  // After "5 - 1" the menu is closed; the junctions window's menu button opens it anew.
  menu.button("Command1")->click();
  test::settle();
  EXPECT_FALSE(isOpen("frmconditii"));
  forms().find("frmafiscond1")->findChild<QPushButton*>("cmdmenu")->click();
  EXPECT_TRUE(isOpen("frmconditii"));
  EXPECT_FALSE(isOpen("frmafiscond1"));
}

// What a picture of each menu shows: the whole window drawn on its background, and every visible
// button inside it, none cut off by the window's edge.
TEST_F(InputWindowTest, ScreenshotsOfTheMenus) {
  // show takes the form type as a template argument, so each lambda fixes one type and returns the
  // common Form&, letting a single loop handle both menus.
  const std::pair<std::function<Form&(Forms&)>, const char*> menus[] = {
      {[](Forms& f) -> Form& { return f.show<frmoptiuni>(); }, "input-frmoptiuni"},
      {[](Forms& f) -> Form& { return f.show<frmconditii>(); }, "input-frmconditii"},
  };
  for (const auto& [show, name] : menus) {
    SCOPED_TRACE(name);
    Form& w = show(forms());
    ASSERT_TRUE(w.isVisible());
    const QImage picture = w.grab().toImage();
    // Equal sizes assume a device pixel ratio of 1, since the image is measured in device pixels
    // and the widget in logical ones.
    EXPECT_EQ(picture.size(), w.size());
    int buttons = 0;
    for (QPushButton* b : w.findChildren<QPushButton*>()) {
      if (!b->isVisible()) continue;
      ++buttons;
      // geometry() is relative to the button's parent, so this comparison fits buttons placed
      // directly on the window.
      EXPECT_TRUE(w.rect().contains(b->geometry())) << b->objectName().toStdString();
    }
    // Without this, a menu showing no buttons would pass the loop above unnoticed.
    EXPECT_GT(buttons, 0);
    // The background shows in a corner, and the buttons make the picture more than that.
    const QRgb corner = picture.pixel(1, picture.height() - 2);
    EXPECT_EQ(QColor(corner), w.palette().color(QPalette::Window));
    bool drawn = false;
    // Samples every third pixel in both directions and stops at the first one that differs from
    // the corner.
    for (int y = 0; y < picture.height() && !drawn; y += 3)
      for (int x = 0; x < picture.width() && !drawn; x += 3) drawn = picture.pixel(x, y) != corner;
    EXPECT_TRUE(drawn);
    test::screenshot(w, name);
  }
}

}  // namespace
}  // namespace kv
