#include "input/frmafiscond3.h"

#include "input/frmconditii.h"

namespace kv {

namespace {
constexpr int kGridLeft = 240;
constexpr int kColumn = 900;  // "The condition No :", "Instr 1".."Instr 10", the group's maximum
}  // namespace

void frmafiscond3::load() {
  openEditor("  Groups of instructors with concomitant teaching in which the number of instructors is limited", 12360,
             8400);
  GridStyle style;
  style.columnWidth = kColumn;
  style.headerLines = 5;
  bindEditorGrid("dbaafisarecond3", "cond3", {kGridLeft, 840, 12 * kColumn + 360, 6000}, style);
  // The group's maximum takes more room than the others for its heading: every column in view.
  fitGridToColumns();
  QLabel* members =
      addRule("Label1", "  __________________________________  instructor's code  __________________________________",
              {kGridLeft + kColumn, 480, 10 * kColumn, 300});
  members->setAlignment(Qt::AlignCenter);
  placeOverFields(members, 1, 10);
  addRule("Label2",
          "Out of a given number of instructors (maximum 10) a limited number may have hours at the same time.       "
          "          Such number is written in the last column.",
          {240, 7080, 7200, 720});
  addGuideButton({7680, 7320, 1200, 600});
  addMenuButton<frmconditii>("cmdmenu", "MENU CONDITIONS", {9600, 7200, 2520, 840});
}

}  // namespace kv
