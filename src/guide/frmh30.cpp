#include "guide/frmh30.h"

#include "app/frmmenu.h"

namespace kv {

void frmh30::load() {
  setCaption("Recommended working path");
  setClientTwips(6000, 3000);
  moveToTopLeft();
  QPushButton* cmdmenu = addButton("cmdmenu", "M E N U", {1875, 1800, 2250, 600});
  connect(cmdmenu, &QPushButton::clicked, this, [this] {
    forms().show<frmmenu>();
    unload();
  });
}

}  // namespace kv
