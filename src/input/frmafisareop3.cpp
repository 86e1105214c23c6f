/*
 * Pairs the name frmafisareop3 with day 3, as findOptionsWindow expects.
 */
#include "input/frmafisareop3.h"

namespace kv {

frmafisareop3::frmafisareop3(Forms& forms) : frmafisareop(forms, "frmafisareop3", 3) {}

}  // namespace kv
