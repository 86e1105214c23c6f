/*
 * Builds the route menu from fixed labels and a table of buttons, each tied to a numeric route
 * code. A click passes through chooseRoute(), which leaves the code in the shared program results
 * and opens the window that runs the phase. The other way out, Command17_Click(), opens frmmenu
 * and stores no code.
 */
#include "phases/phase2/frmorfaza2menu.h"

#include "app/frmmenu.h"
#include "data/ways_back.h"
#include "guide/frmguidepage.h"
#include "phases/phase2/frmneprogramari.h"
#include "platform/qt/case_menu_style.h"

namespace kv {

using namespace case_menu;

void frmorfaza2menu::load() {
  setCaption(" ");
  setClientTwips(12540, 7680);
  setBackColor(kBackground);
  moveToTopLeft();

  const ControlStyle label{kBackground, {}, arialBold(9.75), true};
  // Same look as the visible labels, but the last field is false: these captions belong to the
  // routes whose buttons are hidden below.
  const ControlStyle hiddenLabel{kBackground, {}, arialBold(9.75), false};
  addLabel("Label1", " EXECUTION TIMETABLE PHASE - II -", {3600, 600, 5655, 495},
           {kBackground, Rgb{128, 64, 0}, arialBold(13.5), true});
  addLabel("Label16", "THE MORNING TIMETABLE", {6240, 1920, 1815, 495}, label);
  addLabel("Label17", "THE AFTERNOON TIMETABLE", {8640, 1920, 2295, 495}, label);
  addLabel("Label2", "COMPLYING WITH THE CONDITIONS", {2640, 3120, 2175, 495}, label);
  addLabel("Label3", "WITHOUT COMPLYING WITH THE CONDITIONS ", {2640, 4320, 2535, 735}, label);
  addLabel("Label4", "HOURS WITHOUT      A SINGLE", {240, 840, 1575, 735}, hiddenLabel);
  addLabel("Label5", "WITH         SINGLE HOUR", {2520, 1320, 1935, 615}, hiddenLabel);
  addLabel("Label6", "HOURS WITHOUT      A SINGLE", {360, 5040, 1695, 735}, hiddenLabel);
  addLabel("Label7", "WITH         SINGLE HOUR", {2640, 5280, 1935, 495}, hiddenLabel);

  // The captions do not follow the control names: the visible four read 1 to 4.
  struct Route {
    const char* name;
    const char* caption;
    TwipsRect place;
    bool visible;
    int code;
  };
  // Place and code must agree: caption 3 stands in the morning column, on the row without the
  // conditions, and stores 7. Hidden entries are created and connected too, with codes 1, 2, 5 and
  // 6.
  const Route routes[] = {
      {"Command3", "1", {6600, 3120, 615, 495}, true, 3}, {"Command4", "2", {8880, 3120, 615, 495}, true, 4},
      {"Command7", "3", {6600, 4440, 615, 495}, true, 7}, {"Command8", "4", {8880, 4440, 615, 495}, true, 8},
      {"Command1", "1", {600, 1800, 615, 495}, false, 1}, {"Command2", "2", {2640, 2040, 615, 495}, false, 2},
      {"Command5", "5", {600, 6000, 615, 495}, false, 5}, {"Command6", "6", {2760, 6000, 615, 495}, false, 6},
  };
  for (const Route& r : routes) {
    QPushButton* b = addButton(r.name, r.caption, r.place, {kButton, {}, arialBold(13.5), r.visible});
    // The handler outlives this loop and the local table, so it captures a copy of the code rather
    // than the reference r.
    const int code = r.code;
    connect(b, &QPushButton::clicked, this, [this, code] { chooseRoute(code); });
  }
  QPushButton* menu = addButton("Command17", back::kPhaseTwoMenu, {9960, 6120, 1695, 495}, {kButton, {}, arialBold(13.5), true});
  connect(menu, &QPushButton::clicked, this, [this] { Command17_Click(); });
  // The guide page of phase II is reached from the guide itself; nothing shows this button.
  connectGuideButton(*this, addButton("ghid", "ghid", {4680, 6120, 1095, 495}, {kButton, {}, arialBold(13.5), false}));
}

void frmorfaza2menu::chooseRoute(int modfaza2) {
  // Stored before the window is shown, because the run started by that window's activation decodes
  // its route from this value.
  program().results.modfaza2 = static_cast<Integer>(modfaza2);
  forms().show<frmneprogramari>();
  unload();
}

void frmorfaza2menu::Command17_Click() {
  forms().show<frmmenu>();
  unload();
}

}  // namespace kv
