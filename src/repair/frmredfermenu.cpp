/*
 * Builds the menu of the reduce cases, where the number on a button is not necessarily the case it
 * stores. Each caption is converted once, while the buttons are built, and the click passes the
 * converted value to chooseCase(). That stores it in the program's results and opens the reduce
 * window, which reads it from there.
 */
#include "repair/frmredfermenu.h"

#include "data/ways_back.h"
#include "guide/frmguidepage.h"
#include "platform/qt/case_menu_style.h"
#include "repair/frmorrfprb32.h"
#include "repair/repair_case.h"

namespace kv {

using namespace case_menu;

namespace {

// The buttons' names by caption (the case each stores: kv::caseOfCaption). There is no Command7.
constexpr const char* kButtons[] = {"Command5", "Command6", "Command1", "Command2",
                                    "Command8", "Command9", "Command3", "Command4"};

}  // namespace

void frmredfermenu::load() {
  setCaption(title::kReduceMenu);
  setClientTwips(11520, 9360);
  setBackColor(kBackground);
  moveToTopLeft();

  const ControlStyle label{kBackground, {}, arialBold(8.25), true};
  QLabel* title = addLabel("Label1", "   REDUCE  BREAKS                    AND                  INDIVIDUAL  HOURS",
                           {3480, 600, 3375, 1215}, {kBackground, Rgb{128, 64, 0}, arialBold(13.5), true});
  // The label is narrow for its caption, so the text has to wrap over several lines.
  title->setWordWrap(true);
  // Created hidden; nothing shows it.
  addLabel("frmredfermenu", "SI  ORE  SINGULARE", {960, 8160, 3615, 375}, {kBackground, {}, arialBold(8.25), false});
  addLabel("Label4", "THE MORNING TIMETABLE", {6840, 2280, 1815, 495}, label);
  addLabel("Label5", "THE AFTERNOON TIMETABLE", {9120, 2280, 1815, 495}, label);
  addLabel("Label2", "COMPLYING WITH THE CONDITIONS", {480, 3960, 2175, 495}, label);
  addLabel("Label3", "WITHOUT COMPLYING WITH THE CONDITIONS ", {480, 6480, 2535, 495}, label);
  const char* automatic = "AUTOMATIC SELECTION OF THE INSTRUCTOR TO BE RESOLVED";
  const char* typed = "MENTION THE INSTRUCTOR FOR THE RESOLVED THROUGH TYPING";
  addLabel("Label6", automatic, {3720, 3240, 3495, 495}, label);
  addLabel("Label7", typed, {3720, 4440, 3495, 495}, label);
  addLabel("Label8", automatic, {3720, 5760, 3495, 495}, label);
  addLabel("Label9", typed, {3720, 6960, 3495, 495}, label);

  // Captions row by row, the morning in the left column.
  static const int rows[] = {3360, 4560, 5880, 7080};
  for (int caption = 1; caption <= 8; ++caption) {
    // The tops come from a table because the rows are not evenly spaced: 1200, 1320 and 1200
    // apart. Caption 6 is even, so it stands at 9480, in row (6 - 1) / 2 = 2 with top 5880, and
    // its button is kButtons[5], Command9.
    const TwipsRect place{caption % 2 == 1 ? 7440 : 9480, rows[(caption - 1) / 2], 615, 495};
    QPushButton* button =
        addButton(kButtons[caption - 1], QString::number(caption), place, {kButton, {}, arialBold(13.5), true});
    // The lambda holds the converted case, not the caption, so chooseCase() must not convert it
    // again.
    connect(button, &QPushButton::clicked, this, [this, value = caseOfCaption(RepairMode::Reduce, caption)] { chooseCase(value); });
  }
  QPushButton* menu = addButton("cmdmenu", back::kReduceMenu, {8040, 8520, 1695, 495}, {kButton, {}, arialBold(12), true});
  connect(menu, &QPushButton::clicked, this, [this] { cmdmenu_Click(); });
  // Created hidden; nothing shows it.
  connectGuideButton(*this, addButton("ghid", "ghid", {2760, 8640, 1335, 495}, {kButton, {}, arialBold(9.75), false}));
}

void frmredfermenu::chooseCase(int modferestre) {
  // Must be set before the window opens, since its dialogue starts from this value; a later change
  // would not reach the running dialogue.
  program().results.modferestre = static_cast<Integer>(modferestre);
  openWindow<frmorrfprb32>();
}

}  // namespace kv
