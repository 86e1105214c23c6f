#include "options/frmcupsiop35.h"

#include "app/frmalgoritmd.h"

namespace kv {

void frmcupsiop35::load() {
  setCaption("Couplings and optional subjects");
  setClientTwips(6000, 3000);
  moveToTopLeft();
}

void frmcupsiop35::activate() {
  program().control.stare = stareorelibere35;
  frmalgoritmd::show(forms());
}

}  // namespace kv
