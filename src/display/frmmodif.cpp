/*
 * Sets up a window with fixed help texts and, on activation, hands its canvas and the program to
 * DirectChanges, which carries the whole dialogue. When that step is over, the main menu is shown
 * and the window unloads.
 */
#include "display/frmmodif.h"

#include "app/frmmenu.h"
#include "display/direct_changes.h"

namespace kv {

namespace {
constexpr Rgb kBack = rgb(192, 255, 192);
const Font kFont{"Arial", 8.25, true};

struct HelpLabel {
  const char* name;
  int top, height;
  const char* text;
};
// The texts start 3000 twips down, which leaves the upper part of the window free of labels. The
// left edge and width are common to all and are set in load().
constexpr HelpLabel kHelp[] = {
    {"Label6", 3000, 1095,
     "  Example of a situation that requires a direct change in the timetable: the instructors' table consists in all "
     "instructors counted only once, even if they teach multiple subjects, the total number of hours for each "
     "instructor per week being cumulated. Further these instructors will receive a code for a secondary subject. "
     "The new codes will be inserted in the  timetable with the subprogram that ensures direct changes."},
    {"Label1", 4080, 255,
     "  Using this subprogram you can also enter the code for \"homeroom class\" in the timetable."},
    {"Label3", 4440, 975,
     "  To find a box in the classes' timetable it is asked for the day, the hour and the class of students (it's "
     "answered with the corresponding codes) where the code for the soliciting instructor is typed. The operation can "
     "be repeted. If for the day code it is typed \"0\" (zero) the confirmation to save the changes made is asked, "
     "afterwards it wil come back in the MENU. "},
};
}  // namespace

void frmmodif::load() {
  setCaption("  direct changes in the timetable");
  setClientTwips(9030, 7245);
  setBackColor(kBack);
  moveToTopLeft();
  setFont(toQFont(kFont));
  // The canvas gets the font separately from the form, so that what is drawn on it matches the
  // labels.
  canvas().setFont(kFont);
  for (const HelpLabel& l : kHelp) addLabel(l.name, l.text, {480, l.top, 8055, l.height}, {kBack, {}, kFont, true});
}

void frmmodif::activate() {
  runStep([&] { DirectChanges(program(), canvas()).run(); });
  forms().show<frmmenu>();
  unload();
}

}  // namespace kv
