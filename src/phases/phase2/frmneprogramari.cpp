#include "phases/phase2/frmneprogramari.h"

#include "phases/phase2/frmorfaza2menu.h"

namespace kv {

void frmneprogramari::load() {
  setCaption("Phase II");
  setClientTwips(6000, 3000);
  moveToTopLeft();
  QPushButton* cmdmenu = addButton("cmdmenu", "MENU  PHASE  II", {1875, 1800, 2250, 600});
  connect(cmdmenu, &QPushButton::clicked, this, [this] {
    unload();
    forms().show<frmorfaza2menu>();
  });
}

}  // namespace kv
