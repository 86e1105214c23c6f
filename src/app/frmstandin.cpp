#include "app/frmstandin.h"

#include "app/frmmenu.h"

namespace kv {

void frmstandin::load() {
  setCaption(caption_);
  setClientTwips(6000, 3000);
  moveToTopLeft();
  QPushButton* cmdmenu = addButton("cmdmenu", menuCaption_, {1875, 1800, 2250, 600});
  connect(cmdmenu, &QPushButton::clicked, this, [this] {
    forms().show<frmmenu>();
    unload();
  });
}

}  // namespace kv
