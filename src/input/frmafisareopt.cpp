/*
 * Lays out the optional subjects editor: a grid across the window, two headings over its groups of
 * columns, and the rules and buttons below. The grid is bound and fitted to its columns first, and
 * the headings are then placed over the fields they name. The print button passes
 * staretabeloptionale to startPrint.
 */
#include "input/frmafisareopt.h"

#include "input/frmoptiuni.h"

namespace kv {

namespace {
constexpr int kGridLeft = 240;
// "Name", then "c1".."c7" and "i1".."i7": seven columns as wide as the heading over them.
constexpr int kColumn = 750;
}  // namespace

void frmafisareopt::load() {
  openEditor("OPTIONS ", 14400, 8700);
  addHeading("Label1", "OPTIONAL SUBJECTS TABLE", {240, 120, 13920, 420});
  addRule("Label2",
          "optional subjects = at certain hours, some classes are reorganized at the students`"
          " choice regarding subjects,         each new class having separate instructor",
          {240, 600, 13920, 480});
  GridStyle style;
  // The same width sets the grid's columns and the first position of both headings, so the two
  // agree.
  style.columnWidth = kColumn;
  bindEditorGrid("DBGrid1", "tbopt", {kGridLeft, 1560, 13920, 4440}, style);
  fitGridToColumns();
  // The headings of the class and the instructor columns, each centred over its seven columns.
  const ControlStyle columnHeading{{}, editor::ruleInk, Font{"Arial", 8.25, false}, true};
  // The class columns run from 240 + 750 = 990 to 6240; the label reaches 600 further on each
  // side, 390 to 6840, and so has the same middle, 3615.
  addLabel("Label3", "  ------------------------------    CLASSES CODE   ---------------------------",
           {kGridLeft + kColumn - 600, 1260, 7 * kColumn + 1200, 300}, columnHeading)
      ->setAlignment(Qt::AlignCenter);
  // Fields count from 0 and field 0 is "Name", so c1 to c7 are fields 1 to 7 and i1 to i7 are 8 to
  // 14. A column added before them shifts both ranges.
  placeOverFields(label("Label3"), 1, 7);
  addLabel("Label4", " -----------------------------   INSTRUCTORS' CODE   ---------------------------",
           {kGridLeft + 8 * kColumn - 600, 1260, 7 * kColumn + 1200, 300}, columnHeading)
      ->setAlignment(Qt::AlignCenter);
  placeOverFields(label("Label4"), 8, 14);

  addRule("Label5",
          "< optional subjects name > shall consist of maximum three characters with the recommendation that        "
          " the first character be \"o\"",
          {240, 6360, 7200, 720});
  addRule("Label6", "The other columns shall be filled in with codes for classes, instructors, days and hours",
          {240, 7200, 7200, 480});
  addRule("Label7", "For < optional subjects code > the numbers 401 to 499 are reserved", {240, 7800, 7200, 480});
  const std::string print = std::string(31, ' ') + "TO   PRINT" + std::string(32, ' ') + "optional subjects table";
  QPushButton* cmdafistblopt = addEditorButton("cmdafistblopt", print.c_str(), {7920, 6600, 2400, 900});
  connect(cmdafistblopt, &QPushButton::clicked, this, [this] { startPrint(staretabeloptionale); });
  addGuideButton({7920, 7800, 1200, 600});
  addMenuButton<frmoptiuni>("Command1", "OPTIONS MENU", {10560, 6600, 2400, 900});
}

}  // namespace kv
