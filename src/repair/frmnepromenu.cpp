/*
 * Builds the menu of the resolve cases and starts the one clicked. The click stores the case
 * number in the program's results before the resolve window opens, because that window reads it
 * from there when it is activated. The base class then closes this menu unless the window has
 * shown it again.
 */
#include "repair/frmnepromenu.h"

#include "data/ways_back.h"
#include "guide/frmguidepage.h"
#include "platform/qt/case_menu_style.h"
#include "repair/frmorrfprb2.h"

namespace kv {

using namespace case_menu;

void frmnepromenu::load() {
  setCaption(title::kResolveMenu);
  setClientTwips(11520, 8760);
  setBackColor(kBackground);
  moveToTopLeft();

  const ControlStyle label{kBackground, {}, arialBold(8.25), true};
  addLabel("Label1", "RESOLVE THE NON PROGRAMMED HOURS", {2280, 480, 6495, 495},
           {kBackground, Rgb{192, 64, 0}, arialBold(13.5), true});
  addLabel("Label8", "THE MORNING TIMETABLE", {7080, 1800, 1695, 495}, label);
  addLabel("Label9", "THE AFTERNOON TIMETABLE", {9000, 1800, 2055, 495}, label);
  addLabel("Label2", "COMPLYING WITH THE CONDITIONS", {480, 3360, 2175, 495}, label);
  addLabel("Label3", "WITHOUT COMPLYING WITH THE CONDITIONS ", {480, 5640, 2415, 735}, label);
  const char* automatic = "AUTOMATIC SELECTION OF THE INSTRUCTOR TO BE RESOLVED";
  const char* typed = "MENTION THE INSTRUCTOR FOR THE RESOLVED THROUGH TYPING";
  addLabel("Label4", automatic, {3480, 2760, 3735, 495}, label);
  addLabel("Label5", typed, {3480, 3960, 3735, 495}, label);
  addLabel("Label6", automatic, {3480, 5160, 3735, 495}, label);
  addLabel("Label7", typed, {3480, 6360, 3735, 495}, label);

  // Odd cases in the morning column, even ones in the afternoon column, two cases a row.
  static const char* const names[] = {"Command1", "Command2", "Command3", "Command4",
                                      "Command5", "Command6", "Command7", "Command8"};
  for (int n = 1; n <= 8; ++n) {
    // The integer division puts two neighbouring cases on one row: case 6 is even, so it stands at
    // 9480, and (6 - 1) / 2 = 2 gives the top 2880 + 2400 = 5280.
    const TwipsRect place{n % 2 == 1 ? 7440 : 9480, 2880 + 1200 * ((n - 1) / 2), 735, 495};
    QPushButton* b = addButton(names[n - 1], QString::number(n), place, {kButton, {}, arialBold(13.5), true});
    // The number is captured by value, since the loop variable is gone by the time of a click.
    connect(b, &QPushButton::clicked, this, [this, n] { chooseCase(n); });
  }
  QPushButton* menu = addButton("cmdmenu", back::kResolveMenu, {8160, 7800, 1575, 495}, {kButton, {}, arialBold(12), true});
  connect(menu, &QPushButton::clicked, this, [this] { cmdmenu_Click(); });
  // Created hidden; nothing shows it.
  connectGuideButton(*this, addButton("ghid", "ghid", {1920, 7920, 1335, 495}, {kButton, {}, arialBold(9.75), false}));
}

void frmnepromenu::chooseCase(int modneprogramari) {
  // Stored before the window opens, whose caseValue() reads this field.
  program().results.modneprogramari = static_cast<Integer>(modneprogramari);
  openWindow<frmorrfprb2>();
}

}  // namespace kv
