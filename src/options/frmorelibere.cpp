#include "options/frmorelibere.h"

#include "input/frmafisareop1.h"

namespace kv {

void frmorelibere::load() {
  setCaption("OPTIONS");
  setClientTwips(10920, 10215);
  setBackColor(rgb(192, 255, 192));
  moveToTopLeft();
  QPushButton* cmdorel = addButton("cmdorel", "OPTIONS MENU", {6600, 6240, 2295, 615});
  connect(cmdorel, &QPushButton::clicked, this, [this] {
    program().control.stare = stareinapoiorelibere;
    forms().show<frmafisareop1>();
    unload();
  });
}

}  // namespace kv
