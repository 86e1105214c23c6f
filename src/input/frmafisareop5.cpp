/*
 * Pairs the name frmafisareop5 with day 5, as findOptionsWindow expects.
 */
#include "input/frmafisareop5.h"

namespace kv {

frmafisareop5::frmafisareop5(Forms& forms) : frmafisareop(forms, "frmafisareop5", 5) {}

}  // namespace kv
