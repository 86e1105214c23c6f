/*
 * Builds a window whose start button is disabled, leaving the menu button as its working control:
 * it opens frmmenu and then unloads this window.
 */
#include "phases/frmfaza4.h"

#include "app/frmmenu.h"

namespace kv {

void frmfaza4::load() {
  setCaption("Phase IV");
  setClientTwips(6000, 3000);
  moveToTopLeft();
  QPushButton* cmdstart = addButton("cmdstart", "s t a r t", {600, 1800, 2250, 600});
  cmdstart->setEnabled(false);  // the work itself is not built yet
  QPushButton* cmdmenu = addButton("cmdmenu", "m e n u", {3150, 1800, 2250, 600});
  connect(cmdmenu, &QPushButton::clicked, this, [this] {
    forms().show<frmmenu>();
    unload();
  });
}

}  // namespace kv
