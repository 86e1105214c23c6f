#include "options/frmcodidincupsiop.h"

#include "input/frmafisareop1.h"

namespace kv {

void frmcodidincupsiop::load() {
  setCaption("Instructors of couplings and optional subjects into the options");
  setClientTwips(6000, 3000);
  moveToTopLeft();
  QPushButton* cmdstart = addButton("cmdstart", "START", {600, 1800, 2250, 600});
  cmdstart->setEnabled(false);  // the work itself is not built yet
  QPushButton* cmdmenu = addButton("cmdmenu", "OPTIONS MENU", {3150, 1800, 2250, 600});
  connect(cmdmenu, &QPushButton::clicked, this, [this] {
    program().control.stare = stareinapoicodi;
    forms().show<frmafisareop1>();
    unload();
  });
}

}  // namespace kv
