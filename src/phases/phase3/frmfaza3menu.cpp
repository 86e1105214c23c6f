/*
 * Draws the shift menu of phase III and turns its two numbered buttons into a stored mode followed
 * by the opening of the phase III window. The mode in program().results is the one thing passed
 * on: the pass reads its shift from there. The third button leads back to the main menu, and each
 * way out unloads this form after the next one is shown.
 */
#include "phases/phase3/frmfaza3menu.h"

#include "app/frmmenu.h"
#include "data/ways_back.h"
#include "guide/frmguidepage.h"
#include "phases/phase3/frmfaza3.h"
#include "platform/qt/case_menu_style.h"

namespace kv {

using case_menu::kBackground;
using case_menu::kButton;

namespace {

Font boldFont(double size) {
  Font f;
  f.size = size;
  f.bold = true;
  return f;
}

}  // namespace

void frmfaza3menu::load() {
  setCaption(" ");
  setClientTwips(12000, 8400);
  setBackColor(kBackground);
  moveToTopLeft();

  addLabel("Label1", "EXECUTION  TIMETABLE  PHASE  - III -", {2880, 1800, 6375, 375},
           {kBackground, Rgb{128, 64, 0}, boldFont(13.5), true});
  addLabel("Label4", "THE MORNING TIMETABLE", {3960, 3120, 1815, 495}, {kBackground, {}, boldFont(9.75), true});
  addLabel("Label5", "THE AFTERNOON TIMETABLE", {6120, 3120, 1815, 495}, {kBackground, {}, boldFont(8.25), true});
  QPushButton* morning = addButton("Command3", "1", {4200, 4440, 615, 495}, {kButton, {}, boldFont(13.5), true});
  QPushButton* afternoon = addButton("Command4", "2", {6360, 4440, 615, 495}, {kButton, {}, boldFont(13.5), true});
  QPushButton* menu = addButton("cmdmenu", back::kPhaseThreeMenu, {8640, 7080, 1695, 495}, {kButton, {}, boldFont(12), true});
  // The guide page of phase III is reached from the guide itself; nothing shows this button.
  connectGuideButton(*this, addButton("ghid", "ghid", {3600, 6000, 1335, 495}, {kButton, {}, boldFont(9.75), false}));

  connect(morning, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(afternoon, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(menu, &QPushButton::clicked, this, [this] { cmdmenu_Click(); });
}

void frmfaza3menu::runShift(Integer mode) {
  // Stored before the window is shown, since the activation starts the pass at once and would
  // otherwise run on the previous mode.
  program().results.modferestre = mode;
  // The run takes place in the phase III window's activation; the menu stays until it returns.
  forms().show<frmfaza3>();
  unload();
}

// The pass takes 2 and 4 as afternoon and 1 and 3 as morning, so 3 here is the morning.
void frmfaza3menu::Command3_Click() { runShift(3); }

void frmfaza3menu::Command4_Click() { runShift(4); }

void frmfaza3menu::cmdmenu_Click() {
  forms().show<frmmenu>();
  unload();
}

}  // namespace kv
