#include "phases/phase1/frmcomasare.h"

#include "app/frmalgoritmd.h"
#include "app/frmmenu.h"

namespace kv {

void frmcomasare::load() {
  setCaption("comasare");
  setClientTwips(4680, 30);
  setBackColor(rgb(0, 255, 255));
  moveToTopLeft();
}

void frmcomasare::activate() {
  ControlState& k = program().control;
  if (k.startcomasare == 0) {
    k.startcomasare = 1;
    k.stare = starefaza1;
    frmalgoritmd::show(forms());
  } else {
    // Phases II and III do not exist yet, so nothing follows phase I.
    forms().show<frmmenu>();
  }
  unload();
}

}  // namespace kv
