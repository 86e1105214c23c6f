/*
 * Builds a simple window whose menu button stands centred when alone, and moves right when a start
 * caption adds a second, disabled button.
 */
#include "app/frmstandin.h"

#include "app/frmmenu.h"

namespace kv {

void frmstandin::load() {
  setCaption(caption_);
  setClientTwips(6000, 3000);
  moveToTopLeft();
  TwipsRect menuPlace{1875, 1800, 2250, 600};
  if (startCaption_) {
    QPushButton* cmdstart = addButton("cmdstart", startCaption_, {600, 1800, 2250, 600});
    cmdstart->setEnabled(false);  // the work itself is not built yet
    menuPlace.left = 3150;
  }
  QPushButton* cmdmenu = addButton("cmdmenu", menuCaption_, menuPlace);
  connect(cmdmenu, &QPushButton::clicked, this, [this] {
    // back() is virtual, so a derived window decides what is shown; it runs while this window
    // still exists.
    back();
    unload();
  });
}

void frmstandin::back() { forms().show<frmmenu>(); }

}  // namespace kv
