#include "options/frmcupsiop.h"

#include "input/frmafisareop1.h"

namespace kv {

void frmcupsiop::back() {
  program().control.stare = stareinapoicupsiop;
  forms().show<frmafisareop1>();
}

void frmcupsiop::activate() {
  if (program().control.stare != staregolirerezolvata) return;
  program().control.stare = starerepaus;
  canvas().setForeColor(rgb(250, 0, 0));
  canvas().pset(1600, 2800);
  canvas().print({"SOLVED"});
}

}  // namespace kv
