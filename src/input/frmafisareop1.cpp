/*
 * Pairs the name frmafisareop1 with day 1, as findOptionsWindow expects.
 */
#include "input/frmafisareop1.h"

namespace kv {

frmafisareop1::frmafisareop1(Forms& forms) : frmafisareop(forms, "frmafisareop1", 1) {}

}  // namespace kv
