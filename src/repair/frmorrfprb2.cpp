/*
 * Lays out the resolve window and names the controls its dialogue works on. The labels and lines
 * are created hidden in load(), and the dialogue shows them later by name through the view. The
 * activation inherited from the base class runs the dialogue and calls showMenu() when the planner
 * goes back to the menu.
 */
#include "repair/frmorrfprb2.h"

#include <iterator>

#include "repair/frmdialogueview.h"
#include "repair/frmnepromenu.h"

namespace kv {

namespace {

// The system colours the guide frame was drawn in: an active title bar and the desktop.
constexpr Rgb kTitleBar{10, 36, 106};
constexpr Rgb kDesktop{58, 110, 165};

// The view looks the labels up by these names, so each must match a label added in load().
const char* const kLegend[] = {"Label3", "Label4", "Label5",  "Label6", "Label7",
                               "Label8", "Label9", "Label10", "Label11"};
// Used twice: load() hides these lines, and the view shows or hides them together as the guide's
// frame.
const char* const kGuideLines[] = {"Line3", "Line5", "Line6", "Line7"};

// The base window keeps a reference to this object, not a copy, so it must outlive every window;
// at namespace scope it does.
const DialogueControls kControls{
    "Label1", "Label2", {std::begin(kLegend), std::end(kLegend)}, {std::begin(kGuideLines), std::end(kGuideLines)}};

}  // namespace

frmorrfprb2::frmorrfprb2(Forms& forms) : RepairWindow(forms, "frmorrfprb2", RepairMode::Resolve, kControls) {}

void frmorrfprb2::load() {
  setCaption("resolve the non programmed hours");
  setClientTwips(18000, 10500);
  setBackColor(dialogue::kLevelOne);
  moveToTopLeft();
  canvas().setFont(Font{"MS Sans Serif", 8.25});

  const Font text{"MS Sans Serif", 8.25};
  const ControlStyle hidden{{}, {}, text, false};
  // Label1 carries the level's caption; nothing shows it in this window, so the level is seen by
  // the background alone.
  addLabel("Label1", "- I -", {360, 8280, 1335, 495}, hidden);
  addLabel("Label2", "(have shown no programming row with positions in analyzing class timetable )",
           {360, 7560, 9000, 255}, hidden);
  struct Legend {
    const char* name;
    const char* caption;
    int top, height;
  };
  const Legend legend[] = {
      {"Label3", "--  NC - serial number", 7560, 255},
      {"Label4", "--  CI  - instructor code used for shift", 7800, 255},
      {"Label5", "--  POZ - position from the instructor timetable used for shift ", 8040, 255},
      {"Label6",
       "--  OF1-OL1-GI1-ZL1 - for the way of fulfilling the conditions (fixed options, free hours, groups of "
       "instructors, free days) for the instructor in analysis: red colour means non fulfilment of condition",
       8280, 255},
      {"Label7", "--  OF2-OL2-GI2-ZL2 - for the instructor who shifts positions", 8520, 255},
      {"Label8", "      Resolve the non programmed hours is posible at a time onlyto same concessions, such as :", 8880,
       255},
      {"Label9", " - <maximum number of hours for an instructor a day> of <general data> to be exceeded", 9120, 255},
      {"Label10", " - breaks over one hour", 9360, 255},
      {"Label11", "   - instructor's timetable includes two hours a day with same class, but not consecutive", 9600,
       255},
  };
  // The rows differ only in name, caption, top and height; the left edge and width are common.
  for (const Legend& l : legend) addLabel(l.name, l.caption, {360, l.top, 17400, l.height}, hidden);

  // The four lines meet at their corners, from 9360 to 16440 across and 840 to 6240 down, a frame
  // of 7080 by 5400 twips.
  addLine("Line5", 9360, 840, 16440, 840, kDesktop);
  addLine("Line7", 9360, 6240, 16440, 6240, kDesktop);
  addLine("Line3", 9360, 840, 9360, 6240, kTitleBar);
  addLine("Line6", 16440, 840, 16440, 6240, kTitleBar);
  // The lines must exist before they can be hidden by name, so this follows the addLine calls.
  for (const char* name : kGuideLines) setLineVisible(name, false);
}

void frmorrfprb2::showMenu() { forms().show<frmnepromenu>(); }

}  // namespace kv
