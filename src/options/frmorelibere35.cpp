/*
 * Opens as a bare link window and, when activated, hands itself and stareorelibere35 to
 * runChainLink.
 */
#include "options/frmorelibere35.h"

#include "options/frmcomasopt.h"

namespace kv {

void frmorelibere35::load() {
  setCaption(" ");
  setClientTwips(4680, 75);
}

void frmorelibere35::activate() { runChainLink(*this, stareorelibere35); }

}  // namespace kv
