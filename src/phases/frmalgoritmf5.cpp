/*
 * Builds a window whose start button is disabled and whose menu button opens frmmenu before
 * unloading this one.
 */
#include "phases/frmalgoritmf5.h"

#include "app/frmmenu.h"

namespace kv {

void frmalgoritmf5::load() {
  setCaption("Phase I");
  setClientTwips(6000, 3000);
  moveToTopLeft();
  addLabel("Label1", "7 - PHASE  I,  II  AND III  UNIFICATION", {300, 300, 5400, 375}, {{}, rgb(250, 0, 0), {}, false});
  QPushButton* cmdstart = addButton("cmdstart", "s t a r t", {600, 1800, 2250, 600});
  cmdstart->setEnabled(false);  // the work itself is not built yet
  QPushButton* cmdmenu = addButton("cmdmenu", "m e n u", {3150, 1800, 2250, 600});
  connect(cmdmenu, &QPushButton::clicked, this, [this] {
    forms().show<frmmenu>();
    unload();
  });
}

void frmalgoritmf5::activate() {
  // Set on each activation, so the heading is hidden again once `comasarefaze` holds anything but
  // 1.
  label("Label1")->setVisible(program().control.comasarefaze == 1);
}

}  // namespace kv
