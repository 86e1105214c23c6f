/*
 * Lays out the recommended order of work as a fixed column of labels, with one button that shows
 * the main menu and then unloads the page. The texts and places stand in a table; load() turns
 * each row into a label and lets setLabelText() wrap it and keep its leading blanks.
 */
#include "guide/frmh30.h"

#include "app/frmmenu.h"
#include "guide/frmguidepage.h"
#include "platform/qt/wrapped_caption.h"

namespace kv {

namespace {

// The rectangle is left, top, width and height in twips. Left edge and leading blanks belong
// together: rows at 240 start without blanks, those at 120 with two (one before the two-digit
// numbers 10 and 11), those at 0 with four. Change one and the step numbers no longer line up.
struct PathLabel {
  const char* name;
  const char* caption;
  TwipsRect r;
};

// Runs of blanks push the rest of a caption to the label's second line.
const PathLabel kLabels[] = {
    {"Label1", "RECOMMENDED  WORKING  PATH", {1080, 360, 4215, 255}},
    {"Label2", "1 -- MENU / general data ", {240, 840, 2895, 255}},
    {"Label3", "  2 ----------- / instructor's table", {120, 1200, 3615, 255}},
    {"Label4", "3 ----------- / the table of classes", {240, 1560, 3615, 255}},
    {"Label5", "  4 ----------- / hours assignment", {120, 1920, 3255, 255}},
    {"Label25", "    5 ----------- / conditions", {0, 2280, 6375, 255}},
    {"Label10", "    5 - 1 ---------------- / junctions -  Fixed options -  Free days ", {0, 2640, 6495, 255}},
    {"Label11",
     "  5 - 2 ---------------- / Groups of instructors with concomitant                                    teaching "
     "inwhich the number of instructors is limited",
     {120, 3000, 6735, 495}},
    {"Label22",
     "5 - 3  --------------- / indication instructors placement                                                      "
     "                  in extended area",
     {240, 3600, 6615, 495}},
    {"Label13", "  5 - 4 ---------------- / Free hours requested by instructors ", {120, 4080, 6495, 255}},
    {"Label6", "  6 ----------- / options", {120, 4440, 3615, 255}},
    {"Label21", "6 - 1 ---------------- / couplings\u2019 table", {240, 4800, 4935, 255}},
    {"Label7", "6 - 2 ---------------- / optional subjects table", {240, 5160, 4575, 255}},
    {"Label18", "  6 - 3 ---------------- / empty tables   with options ", {120, 5520, 5415, 255}},
    {"Label19",
     "  6 - 4 ---------------- / adding couplings and optional subjects                                              "
     "                    to options",
     {120, 5880, 6615, 495}},
    {"Label20",
     "  6 - 5 ---------------- / completing extended area and free hours                                             "
     "                  in options",
     {120, 6480, 6615, 495}},
    {"Label23", "6 - 5 - 1 ----------------- / completing extended area", {240, 7080, 6615, 255}},
    {"Label24", "  6 - 5 - 2 ----------------- /  placing free hours in tables with option", {120, 7440, 6735, 375}},
    {"Label26",
     "6 - 6 ---------------- / adding options  with instructors code                                    from "
     "couplings   and optional subjects     ",
     {240, 7800, 6495, 495}},
    {"Label9", "  6 - 7 ---------------- / individual timetables manually drawn up", {120, 8400, 6615, 255}},
    {"Label14", "  7 ----------- / unification  of phases  I, II and III ", {120, 8760, 5535, 255}},
    {"Label15", "  8 ----------- / resolve the non programmed hours", {120, 9120, 5535, 255}},
    {"Label16", "  9 ----------- /  reduce breaks and  individual hours", {120, 9480, 5295, 255}},
    {"Label12", " 10 ---------- / direct changes in the timetable", {120, 9840, 5415, 255}},
    {"Label17", " 11 ---------- / display timetable", {120, 10200, 3855, 255}},
};

const Font kPathFont{"Arial", 9.75, true};

}  // namespace

void frmh30::load() {
  setCaption("");
  // The widest labels end exactly at the client width, for example 240 + 6615 = 6855.
  setClientTwips(6855, 11055);
  setBackColor({224, 224, 224});
  moveToTopLeft();
  for (const PathLabel& l : kLabels) {
    // The label is created empty but with its width and font, which setLabelText() needs to break
    // the caption into lines.
    QLabel* label = addLabel(l.name, "", l.r, {{}, {}, kPathFont, true});
    // The captions are decoded as UTF-8 because one of them holds a typographic apostrophe outside
    // ASCII.
    setLabelText(label, QString::fromUtf8(l.caption));
  }
  // The button ends at 9960 + 495 = 10455, level with the bottom of the last label, 10200 + 255.
  QPushButton* menu = addButton("Command1", "", {4920, 9960, 1575, 495}, {Rgb{255, 192, 128}, {}, kPathFont, true});
  setWrappedCaption(menu, "MENU");
  connect(menu, &QPushButton::clicked, this, [this] {
    forms().show<frmmenu>();
    unload();
  });
}

}  // namespace kv
