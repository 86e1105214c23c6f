/*
 * Builds a small titled window with a single button, which shows the main menu and then unloads
 * the window.
 */
#include "guide/frmh1.h"

#include "app/frmmenu.h"

namespace kv {

void frmh1::load() {
  setCaption("Guide");
  setClientTwips(6000, 3000);
  moveToTopLeft();
  QPushButton* cmdmenu = addButton("cmdmenu", "M E N U", {1875, 1800, 2250, 600});
  connect(cmdmenu, &QPushButton::clicked, this, [this] {
    forms().show<frmmenu>();
    unload();
  });
}

}  // namespace kv
