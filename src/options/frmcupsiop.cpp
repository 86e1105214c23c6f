#include "options/frmcupsiop.h"

#include "input/frmafisareop1.h"

namespace kv {

void frmcupsiop::load() {
  setCaption("Couplings and optional subjects into the options");
  setClientTwips(6000, 3000);
  moveToTopLeft();
  QPushButton* cmdstart = addButton("cmdstart", "START", {600, 1800, 2250, 600});
  cmdstart->setEnabled(false);  // the work itself is not built yet
  QPushButton* cmdmenu = addButton("cmdmenu", "OPTIONS MENU", {3150, 1800, 2250, 600});
  connect(cmdmenu, &QPushButton::clicked, this, [this] {
    program().control.stare = stareinapoicupsiop;
    forms().show<frmafisareop1>();
    unload();
  });
}

void frmcupsiop::activate() {
  if (program().control.stare != staregolirerezolvata) return;
  program().control.stare = starerepaus;
  canvas().setForeColor(rgb(250, 0, 0));
  canvas().pset(1600, 2800);
  canvas().print({"SOLVED"});
}

}  // namespace kv
