#include "input/frmafiscond1.h"

#include "input/frmconditii.h"

namespace kv {

namespace {
constexpr int kGridLeft = 240;
constexpr int kColumn = 1080;  // "Instructor code", the two y/n columns, then the six days
}  // namespace

void frmafiscond1::load() {
  openEditor(" Junctions – Fixed options – Free days", 12000, 8400);
  GridStyle style;
  style.columnWidth = kColumn;
  bindEditorGrid("dbaafisarecond1", "cond1", {kGridLeft, 960, 9 * kColumn + 360, 6000}, style);
  // Some headings widen their columns: every column in view, Saturday's too.
  fitGridToColumns();
  QLabel* days = addRule("Label1", "F  R  E  E    D  A  Y  S    ( y/n )", {kGridLeft, 600, 6 * kColumn, 300});
  days->setAlignment(Qt::AlignCenter);
  placeOverFields(days, 3, 8);
  addRule("Label2", "Jonction :  means that an instructor has two consecutive hours at the same class",
          {240, 7080, 6000, 480});
  addRule("Label3",
          "Fixed options means that the timetables filled in manually remain the same after making the timetable at "
          "phases I, II and III",
          {240, 7620, 6000, 720});
  addGuideButton({6600, 7560, 1200, 600});
  addMenuButton<frmconditii>("cmdmenu", "MENU CONDITIONS", {9240, 7320, 2520, 840});
}

}  // namespace kv
