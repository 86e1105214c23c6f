/*
 * Opens frmmenu and unloads itself as soon as the window is activated.
 */
#include "phases/frmgolire.h"

#include "app/frmmenu.h"

namespace kv {

void frmgolire::load() {
  setCaption("Inventory of variants");
  setClientTwips(6000, 3000);
  moveToTopLeft();
}

void frmgolire::activate() {
  forms().show<frmmenu>();
  unload();
}

}  // namespace kv
