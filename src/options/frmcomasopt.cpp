#include "options/frmcomasopt.h"

#include "input/frmafisareop1.h"

namespace kv {

void frmcomasopt::load() {
  setCaption("Options steps done");
  setClientTwips(6000, 3000);
  moveToTopLeft();
  QPushButton* Command1 = addButton("Command1", "OPTIONS MENU", {1875, 1800, 2250, 600});
  connect(Command1, &QPushButton::clicked, this, [this] {
    program().control.stare = stareinapoicomasopt;
    forms().show<frmafisareop1>();
    unload();
  });
}

}  // namespace kv
