/*
 * Pairs the name frmafisareop4 with day 4, as findOptionsWindow expects.
 */
#include "input/frmafisareop4.h"

namespace kv {

frmafisareop4::frmafisareop4(Forms& forms) : frmafisareop(forms, "frmafisareop4", 4) {}

}  // namespace kv
