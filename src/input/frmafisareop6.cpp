/*
 * Pairs the name frmafisareop6 with day 6, as findOptionsWindow expects.
 */
#include "input/frmafisareop6.h"

namespace kv {

frmafisareop6::frmafisareop6(Forms& forms) : frmafisareop(forms, "frmafisareop6", 6) {}

}  // namespace kv
