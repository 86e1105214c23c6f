#include "phases/phase1/frmcomasare.h"

#include "app/frmalgoritmd.h"
#include "app/frmmenu.h"
#include "phases/phase1/unification.h"

namespace kv {

void frmcomasare::load() {
  setCaption("comasare");
  setClientTwips(4680, 30);
  setBackColor(rgb(0, 255, 255));
  moveToTopLeft();
  // Outside the strip, out of the planner's reach.
  QPushButton* menu = addButton("Command1", "menu", {9360, 6480, 1215, 375});
  connect(menu, &QPushButton::clicked, this, [this] { forms().show<frmmenu>(); });
}

void frmcomasare::activate() {
  if (running_) {
    again_ = true;
    return;
  }
  running_ = true;
  do {
    again_ = false;
    decideNextRun(program().control, program().results);
    // Runs the loading chain of the new `stare` and the phase it opens; a phase II or III run
    // that wants the sequencer again has set again_ by the time this returns.
    frmalgoritmd::show(forms());
  } while (again_);
  running_ = false;
  unload();
}

}  // namespace kv
