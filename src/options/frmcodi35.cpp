#include "options/frmcodi35.h"

#include "options/frmcomasopt.h"

namespace kv {

void frmcodi35::load() {
  setCaption("Instructors of couplings and optional subjects");
  setClientTwips(6000, 3000);
  moveToTopLeft();
}

void frmcodi35::activate() { forms().show<frmcomasopt>(); }

}  // namespace kv
