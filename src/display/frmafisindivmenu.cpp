/*
 * Builds the individual display menu and sends each button to its window. The eight mode buttons
 * share showPages(), which records the choice in modindividual_ and opens the page window; that
 * window looks this form up and reads the choice from it. For this reason the menu stays loaded
 * while pages are shown, whereas the display menu and main menu buttons unload it. The visible
 * grid buttons also leave it open.
 */
#include "display/frmafisindivmenu.h"

#include "app/frmmenu.h"
#include "display/frmafisarec2.h"
#include "display/frmafisarei1.h"
#include "display/frmafisareindividual.h"
#include "display/frmafisaremenu.h"

namespace kv {

namespace {
constexpr Rgb kBack = rgb(128, 255, 255);
constexpr Rgb kButtonBack = rgb(255, 192, 128);
constexpr int kModeWidth = 735;
constexpr int kModeHeight = 495;

struct ModeButton {
  const char* name;
  const char* caption;
  int left, top;
};
// The caption is the mode; "5" to "8" are Command6 to Command9.
constexpr ModeButton kModes[] = {
    {"Command1", "1", 6720, 2520}, {"Command2", "2", 9240, 2520}, {"Command3", "3", 6720, 3480},
    {"Command4", "4", 9240, 3480}, {"Command6", "5", 6720, 4680}, {"Command7", "6", 9240, 4680},
    {"Command8", "7", 6720, 5760}, {"Command9", "8", 9240, 5760},
};

struct MenuLabel {
  const char* name;
  const char* caption;
  TwipsRect rect;
};
// The trailing underscores and blanks are part of the captions, drawing a line from the text
// towards the buttons on its right.
constexpr MenuLabel kLabels[] = {
    {"Label1", "DISPLAY  INDIVIDUALLY", {3960, 600, 4200, 495}},
    {"Label2", "ON THE MONITOR", {6600, 1800, 1815, 300}},
    {"Label3", "TO PRINT", {9120, 1800, 1455, 300}},
    {"Label4", "DISPLAY INSTRUCTORS' TIMETABLE", {960, 3000, 2400, 495}},
    {"Label5", "THROUGH CODES_______        ", {3480, 2640, 3000, 255}},
    {"Label6", "NOMINAL _______________", {3480, 3600, 3000, 255}},
    {"Label7", "DISPLAY CLASS TIMETABLE ", {960, 5160, 2400, 495}},
    {"Label8", "THROUGH CODES_______        ", {3480, 4800, 3000, 255}},
    {"Label9", "NOMINAL _______________", {3480, 5880, 3000, 255}},
};
}  // namespace

void frmafisindivmenu::load() {
  setCaption(" ");
  setClientTwips(11400, 8760);
  setBackColor(kBack);
  moveToTopLeft();

  const Font bold{"MS Sans Serif", 8.25, true};
  for (const MenuLabel& l : kLabels) addLabel(l.name, l.caption, l.rect, {{}, rgb(0, 0, 0), bold, true});
  // The heading is restyled after the loop, which gave it the same black colour and small font as
  // the others. The label must already exist here, since it is fetched by name.
  label("Label1")->setStyleSheet("color: rgb(255, 128, 0);");
  label("Label1")->setFont(toQFont({"MS Sans Serif", 13.5, true}));

  const ControlStyle button{kButtonBack, {}, {}, true};
  // Mode and control name part ways after 4: mode 5 takes row 4, which is Command6, and calls
  // showPages(5). The name Command5 belongs to the display menu button below, so the number must
  // come from the row and not from the name.
  for (int mode = 1; mode <= 8; ++mode) {
    const ModeButton& b = kModes[mode - 1];
    connect(addButton(b.name, b.caption, {b.left, b.top, kModeWidth, kModeHeight}, button), &QPushButton::clicked, this,
            [this, mode] { showPages(mode); });
  }
  connect(addButton("Command5", "DISPLAY MENU", {5400, 6960, 1935, 495}, button), &QPushButton::clicked, this,
          [this] { showDisplayMenu(); });
  connect(addButton("Command10", "instructor's table", {1200, 3720, 1935, 495}, button), &QPushButton::clicked, this,
          [this] { showInstructorsGrid(); });
  connect(addButton("Command11", "the table of classes", {1200, 5880, 1935, 495}, button), &QPushButton::clicked, this,
          [this] { showClassesGrid(); });
  connect(addButton("Command14", "M E N U", {5520, 7920, 1695, 495}, button), &QPushButton::clicked, this,
          [this] { showMainMenu(); });

  // Created hidden, and nothing shows them.
  const ControlStyle hidden{kButtonBack, {}, {}, false};
  // Unlike the visible grid buttons, these two handlers close the menu once the grid is shown.
  connect(addButton("Command12", "tabel  instructori", {3360, 6960, 1815, 495}, hidden), &QPushButton::clicked, this,
          [this] {
            forms().show<frmafisarei1>();
            unload();
          });
  connect(addButton("Command13", "tabel colective", {7920, 6960, 1815, 495}, hidden), &QPushButton::clicked, this,
          [this] {
            forms().show<frmafisarec2>();
            unload();
          });
}

// The pages take the menu's place; they end by bringing this menu, still open, to the front.
void frmafisindivmenu::showPages(int mode) {
  // The mode is stored before the window is shown, because that window's activation reads it; in
  // the other order it could still find the previous choice. Mode 3, for example, is kept as the
  // text "3".
  modindividual_ = std::to_string(mode);
  forms().show<frmafisareindividual>();
}

void frmafisindivmenu::showDisplayMenu() {
  forms().show<frmafisaremenu>();
  unload();
}

// There is no unload here or in showClassesGrid(), so the menu and its last chosen mode remain
// behind the grid.
void frmafisindivmenu::showInstructorsGrid() { forms().show<frmafisarei1>(); }

void frmafisindivmenu::showClassesGrid() { forms().show<frmafisarec2>(); }

void frmafisindivmenu::showMainMenu() {
  forms().show<frmmenu>();
  unload();
}

}  // namespace kv
