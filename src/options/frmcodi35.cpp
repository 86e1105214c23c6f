/*
 * Opens as a bare link window and, when activated, hands itself and starecodi35 to runChainLink.
 */
#include "options/frmcodi35.h"

#include "options/frmcomasopt.h"

namespace kv {

void frmcodi35::load() {
  setCaption(" ");
  setClientTwips(4680, 75);
}

void frmcodi35::activate() { runChainLink(*this, starecodi35); }

}  // namespace kv
