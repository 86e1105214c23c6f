/*
 * Pairs the name frmafisareop2 with day 2, as findOptionsWindow expects.
 */
#include "input/frmafisareop2.h"

namespace kv {

frmafisareop2::frmafisareop2(Forms& forms) : frmafisareop(forms, "frmafisareop2", 2) {}

}  // namespace kv
