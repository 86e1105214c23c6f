#include "phases/phase2/frmneprogramari.h"

#include <exception>
#include <string>
#include <vector>

#include "app/frmalgoritmd.h"
#include "data/ways_back.h"
#include "phases/phase1/frmcomasare.h"
#include "phases/phase1/unification_step.h"
#include "phases/phase2/frmorfaza2menu.h"

namespace kv {

void frmneprogramari::load() {
  setCaption("execution timetable  phase - II -");
  setClientTwips(17235, 11055);
  setBackColor({192, 255, 192});
  moveToTopLeft();
  Font font;
  font.name = "Arial";
  font.size = 12;
  font.bold = true;
  canvas().setFont(font);
  QPushButton* menu = addButton("Command1", back::kPhaseTwoWindow, {13320, 8040, 3135, 735});
  connect(menu, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmneprogramari::activate() {
  // The run draws while it works and takes no event of the planner's until it returns.
  if (running_) return;
  running_ = true;
  failed_ = false;
  try {
    lastResult_ = runPhase2(program(), canvas());
  } catch (const std::exception& e) {
    // The planner is told why the run stopped and what became of the working files.
    failed_ = true;
    canvas().setBusy(false);
    canvas().setForeColor({250, 0, 0});
    canvas().pset(500, 9500);
    std::vector<std::string> lines = {std::string("   Phase II stopped: ") + e.what()};
    tellSavedBeforeStop(program(), lines);
    canvas().printWhole(lines);
  }
  running_ = false;
  if (failed_) return;
  const Phase2Next next = phase2HandOver(program(), lastResult_);
  if (next == Phase2Next::Stay) return;
  unload();
  if (next == Phase2Next::PhaseIII)
    frmalgoritmd::show(forms());
  else
    forms().show<frmcomasare>();
}

void frmneprogramari::Command1_Click() {
  if (running_) return;
  unload();
  forms().show<frmorfaza2menu>();
}

}  // namespace kv
