/*
 * Serves six windows with one load: the day given to the constructor picks the caption and heading
 * from kDays and the table key, "oz1" to "oz6", for the grid.
 */
#include "input/frmafisareoz.h"

#include <string>

#include "input/frmconditii.h"

namespace kv {

namespace {
struct FreeHoursDay {
  const char* caption;
  const char* dayLabel;
};
const FreeHoursDay kDays[6] = {
    {"free hours requested for Monday", "MONDAY"},       {"free hours requested for Tuesday", "TUESDAY"},
    {"free hours requested for Wednesday", "WEDNESDAY"}, {"free hours requested for  Thursday", "THURSDAY"},
    {"free hours requested for Friday", "FRIDAY"},       {"free hours requested for Saturday", "SATURDAY"},
};
}  // namespace

void frmafisareoz::load() {
  // Days count from 1 and the array from 0, so day_ must be 1 to 6; day 3 reads kDays[2],
  // Wednesday.
  const FreeHoursDay& d = kDays[day_ - 1];
  openEditor(d.caption, 12000, 8400);
  addHeading("Label1", d.dayLabel, {240, 120, 4200, 480})->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  GridStyle style;
  style.back = editor::freeHoursGridBack;
  style.columnWidth = 690;
  // Room for 15 columns of 690 twips and 360 more: 10710 in all.
  bindEditorGrid("DBGrid1", "oz" + std::to_string(day_), {240, 720, 15 * 690 + 360, 6000}, style);
  addRule("Label2",
          "Type \"n\" in the corresponding box for the instructor that cannot be included in the timetable  .",
          {240, 7080, 7200, 720});
  addMenuButton<frmconditii>("cmdmenu", "MENU  CONDITII", {9240, 7200, 2520, 840});
}

}  // namespace kv
