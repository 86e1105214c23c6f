/*
 * Stores starefaza1 in `stare`, shows frmalgoritmd and unloads itself as soon as it is activated.
 */
#include "phases/frmcomasare.h"

#include "app/frmalgoritmd.h"

namespace kv {

void frmcomasare::load() {
  setCaption("Unification of phases I, II and III");
  setClientTwips(6000, 3000);
  moveToTopLeft();
}

void frmcomasare::activate() {
  program().control.stare = starefaza1;
  frmalgoritmd::show(forms());
  unload();
}

}  // namespace kv
