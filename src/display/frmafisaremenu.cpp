/*
 * Builds the display menu from two tables of captions and positions and turns each press into a
 * change of window. load() creates the controls and wires the buttons to the show methods. A
 * numbered button goes through showCase(), which leaves its number in the program's shared control
 * data before the display window is opened, so the choice travels there and not as an argument.
 * The other two ways out pass nothing on and simply exchange this window for another menu.
 */
#include "display/frmafisaremenu.h"

#include "app/frmmenu.h"
#include "display/frmafisare.h"
#include "display/frmafisindivmenu.h"
#include "guide/frmguidepage.h"

namespace kv {

namespace {
constexpr int kButtonWidth = 735;
constexpr int kButtonHeight = 495;
const Font kLabelFont{"MS Sans Serif", 8.25, true};
const Font kTitleFont{"MS Sans Serif", 13.5, true};

// Only the name, caption and top left corner vary from button to button; load() adds the common
// width and height.
struct CaseButton {
  const char* name;
  const char* caption;
  int left, top;
};
// The button number is the display case.
constexpr CaseButton kCases[] = {
    {"Command1", "1", 8640, 1080},   {"Command2", "2", 8640, 1800},   {"Command3", "3", 8640, 2520},
    {"Command4", "4", 8640, 3240},   {"Command5", "5", 7800, 4800},   {"Command6", "6", 9600, 4800},
    {"Command7", "7", 7800, 5520},   {"Command8", "8", 9600, 5520},   {"Command9", "9", 7800, 6360},
    {"Command10", "10", 9600, 6360}, {"Command11", "11", 7800, 7080}, {"Command12", "12", 9600, 7080},
};

struct MenuLabel {
  const char* name;
  const char* caption;
  TwipsRect rect;
};
constexpr MenuLabel kLabels[] = {
    {"Label1", "----  DISPLAY TIMETABLE  ----", {2400, 240, 7200, 495}},
    {"Label2", "DISPLAY INSTRUCTORS' TIMETABLE", {240, 1800, 2400, 735}},
    {"Label3", "ON THE MONITOR", {2880, 1380, 2040, 300}},
    {"Label4", "THROUGH CODES", {5160, 1200, 2400, 300}},
    {"Label5", "NOMINAL", {5160, 1920, 2400, 300}},
    {"Label6", "TO PRINT", {2880, 2820, 2040, 300}},
    {"Label7", "THROUGH CODES", {5160, 2640, 2400, 300}},
    {"Label8", "NOMINAL", {5160, 3360, 2400, 300}},
    {"Label9", "THE MORNING TIMETABLE", {7080, 4080, 1680, 555}},
    {"Label10", "THE AFTERNOON TIMETABLE", {9000, 4080, 1920, 555}},
    {"Label11", "DISPLAY CLASS TIMETABLE ", {240, 5760, 2400, 735}},
    {"Label12", "ON THE MONITOR", {2880, 5100, 2040, 300}},
    {"Label13", "THROUGH CODES", {5160, 4920, 2400, 300}},
    {"Label14", "NOMINAL", {5160, 5640, 2400, 300}},
    {"Label15", "TO PRINT", {2880, 6660, 2040, 300}},
    {"Label16", "THROUGH CODES", {5160, 6480, 2400, 300}},
    {"Label17", "NOMINAL", {5160, 7200, 2400, 300}},
    {"Label18", "DISPLAY  TIMETABLE  INDIVIDUAL  FOR  INSTRUCTORS  AND  CLASSES", {240, 8100, 7800, 300}},
};
}  // namespace

void frmafisaremenu::load() {
  setCaption(" DISPLAY TIMETABLE");
  setClientTwips(11280, 9960);
  moveToTopLeft();

  // The title is recognised by its top of 240, which only Label1 has. Another label placed at that
  // height would get the large font too, and moving Label1 would lose it.
  for (const MenuLabel& l : kLabels)
    addLabel(l.name, l.caption, l.rect, {{}, {}, l.rect.top == 240 ? kTitleFont : kLabelFont, true});
  label("Label1")->setAlignment(Qt::AlignCenter);

  // The case n sits in row n - 1, so the order of the table decides what a button does: n = 5
  // takes row 4, Command5 at 7800, 4800. The number is captured by value because the press comes
  // long after the loop has ended.
  for (int n = 1; n <= 12; ++n) {
    const CaseButton& b = kCases[n - 1];
    connect(addButton(b.name, b.caption, {b.left, b.top, kButtonWidth, kButtonHeight}), &QPushButton::clicked, this,
            [this, n] { showCase(n); });
  }
  // The caption continues the numbering, but 13 is no display case: this button bypasses
  // showCase() and leaves the stored case as it was.
  connect(addButton("Command14", "13", {8640, 8040, 855, kButtonHeight}), &QPushButton::clicked, this,
          [this] { showIndividualMenu(); });
  connect(addButton("Command13", "M E N U", {8160, 8880, 1815, kButtonHeight}), &QPushButton::clicked, this,
          [this] { showMainMenu(); });
  // Created hidden, and nothing shows it.
  connectGuideButton(*this, addButton("ghid", "ghid", {1800, 9240, 1215, kButtonHeight}, {{}, {}, {}, false}));
}

void frmafisaremenu::showCase(int modafisare) {
  // The cases 1 to 12 fit the 16 bits easily. The number is stored unchecked, so a caller other
  // than the buttons must keep to that range itself.
  program().control.modafisare = static_cast<std::int16_t>(modafisare);
  // Closed first: the display ends by showing a display menu, which must then stay open.
  unload();
  forms().show<frmafisare>();
}

void frmafisaremenu::showIndividualMenu() {
  forms().show<frmafisindivmenu>();
  unload();
}

void frmafisaremenu::showMainMenu() {
  forms().show<frmmenu>();
  unload();
}

}  // namespace kv
