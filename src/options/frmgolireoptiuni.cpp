#include "options/frmgolireoptiuni.h"

#include "input/frmoptiuni.h"

namespace kv {

void frmgolireoptiuni::load() {
  setCaption(" OPTIONS ");
  setClientTwips(6000, 3600);
  moveToTopLeft();
  addLabel("Label1", "EMPTY  TABLES   WITH  OPTIONS", {240, 240, 5520, 480})->setAlignment(Qt::AlignCenter);
  QPushButton* cmdstart = addButton("cmdstart", "S T A R T", {480, 960, 1920, 600});
  cmdstart->setEnabled(false);  // the work itself is not built yet
  QPushButton* menu = addButton("Command2", "MENU OPTIONS", {3600, 2400, 1920, 600});
  connect(menu, &QPushButton::clicked, this, [this] {
    forms().show<frmoptiuni>();
    unload();
  });
}

void frmgolireoptiuni::activate() {
  if (program().control.stare != staregolirerezolvata) return;
  program().control.stare = starerepaus;
  canvas().setForeColor(rgb(250, 0, 0));
  canvas().pset(1700, 1600);
  canvas().print({"SOLVED"});
}

}  // namespace kv
