#include "repair/frmnepromenu.h"

#include "app/frmmenu.h"

namespace kv {

void frmnepromenu::load() {
  setCaption("Resolve the non programmed hours");
  setClientTwips(6000, 3000);
  moveToTopLeft();
  QPushButton* cmdmenu = addButton("cmdmenu", "M E N U", {1875, 1800, 2250, 600});
  connect(cmdmenu, &QPushButton::clicked, this, [this] {
    forms().show<frmmenu>();
    unload();
  });
}

}  // namespace kv
