#include "options/frmcodidincupsiop.h"

#include "input/frmafisareop1.h"

namespace kv {

void frmcodidincupsiop::back() {
  program().control.stare = stareinapoicodi;
  forms().show<frmafisareop1>();
}

}  // namespace kv
