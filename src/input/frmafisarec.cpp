/*
 * Lays out the classes editor: load opens the window, binds the grid under the key "col", then
 * sets rules and buttons beside it.
 */
#include "input/frmafisarec.h"

#include "app/frmmenu.h"

namespace kv {

void frmafisarec::load() {
  openEditor(" The table of classes", 12000, 8400);
  // The grid ends at 240 + 7200 = 7440 twips, so the rules start at 7680.
  bindEditorGrid("dbafisaretabel", "col", {240, 600, 7200, 7200});
  addRule("Label1", "Class name - maximum 7 characters", {7680, 600, 4080, 480});
  addRule("Label2", "Prerequisite: classes with morning classes (di) shall be listed in the first part of the table",
          {7680, 1200, 4080, 720});
  addRule("Label3",
          "The number of classes listed in the table represent < total number of classes > from < general info >",
          {7680, 2040, 4080, 720});
  addGuideButton({7680, 7200, 1200, 600});
  addMenuButton<frmmenu>("cmdmenu", "MENU", {9960, 7200, 1800, 600});
}

}  // namespace kv
