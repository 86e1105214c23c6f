#include "options/comasareop.h"

namespace kv {

void comasareop::load() {
  setCaption("Merged execution of the options steps");
  setClientTwips(6000, 3000);
  moveToTopLeft();
}

void comasareop::activate() { unload(); }

}  // namespace kv
