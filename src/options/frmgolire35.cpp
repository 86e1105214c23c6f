#include "options/frmgolire35.h"

#include "app/frmalgoritmd.h"

namespace kv {

void frmgolire35::load() {
  setCaption("Emptying the options tables");
  setClientTwips(6000, 3000);
  moveToTopLeft();
}

void frmgolire35::activate() {
  program().control.stare = starecupsiop35;
  frmalgoritmd::show(forms());
}

}  // namespace kv
