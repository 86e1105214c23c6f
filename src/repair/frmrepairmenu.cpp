/*
 * Leaves a repair menu by showing the main menu, then unloading.
 */
#include "repair/frmrepairmenu.h"

#include "app/frmmenu.h"

namespace kv {

void RepairMenu::cmdmenu_Click() {
  forms().show<frmmenu>();
  unload();
}

}  // namespace kv
