/*
 * Opens as a bare link window and, when activated, hands itself and staregolire35 to runChainLink.
 */
#include "options/frmgolire35.h"

#include "options/frmcomasopt.h"

namespace kv {

void frmgolire35::load() {
  setCaption(" ");
  setClientTwips(4680, 75);
}

void frmgolire35::activate() { runChainLink(*this, staregolire35); }

}  // namespace kv
