#include "options/frmorelibere35.h"

#include "app/frmalgoritmd.h"

namespace kv {

void frmorelibere35::load() {
  setCaption("Free hours");
  setClientTwips(6000, 3000);
  moveToTopLeft();
}

void frmorelibere35::activate() {
  program().control.stare = starecodi35;
  frmalgoritmd::show(forms());
}

}  // namespace kv
