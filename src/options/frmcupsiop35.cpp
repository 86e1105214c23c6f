/*
 * Opens as a bare link window and, when activated, hands itself and starecupsiop35 to
 * runChainLink.
 */
#include "options/frmcupsiop35.h"

#include "options/frmcomasopt.h"

namespace kv {

void frmcupsiop35::load() {
  setCaption(" ");
  setClientTwips(4680, 75);
}

void frmcupsiop35::activate() { runChainLink(*this, starecupsiop35); }

}  // namespace kv
