#include "options/frmcomasareop.h"

#include "input/frmoptiuni.h"

namespace kv {

void frmcomasareop::load() {
  setCaption("");
  setClientTwips(7980, 5370);
  setBackColor(rgb(192, 255, 192));
  moveToTopLeft();
  QPushButton* cmdstart = addButton("cmdstart", "S T A R T", {600, 3960, 2400, 735});
  cmdstart->setEnabled(false);  // the work itself is not built yet
  QPushButton* cmdmenu = addButton("cmdmenu", "", {4920, 3960, 2400, 735});
  cmdmenu->setText("MENU\nOPTIUNI");
  cmdmenu->setProperty("caption", "       MENU         OPTIUNI");
  connect(cmdmenu, &QPushButton::clicked, this, [this] {
    forms().show<frmoptiuni>();
    unload();
  });
}

}  // namespace kv
