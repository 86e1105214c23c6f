/*
 * Builds the editor window for the input table with base name zonext: one heading, one grid, and a
 * button that leaves to frmconditii.
 */
#include "input/frmafisarezonext.h"

#include "input/frmconditii.h"

namespace kv {

void frmafisarezonext::load() {
  openEditor(" ", 9600, 8400);
  addHeading("Label1", "INDICATION INSTRUCTORS             PLACEMENT                    IN EXTENDED AREA",
             {240, 120, 4200, 1080});
  bindEditorGrid("DBGrid1", "zonext", {240, 1320, 4800, 6720});
  addMenuButton<frmconditii>("Command1", "MENU  CONDITII", {6000, 7200, 2520, 840});
}

}  // namespace kv
