#pragma once
// The run of the phase I window's start button, from the reset of the unification flags to the
// window shown at its end, and the frame of the progress bar drawn on every activation. The
// window only supplies the two windows the run may hand over to.

#include "data/program.h"
#include "phases/phase1/construction.h"
#include "phases/phase1/phase1_save.h"
#include "platform/screen.h"

namespace kv {

// The windows a run can end on.
class Phase1Exits {
 public:
  virtual ~Phase1Exits() = default;
  // The main menu, brought to the front.
  virtual void showMenu() = 0;
  // The unification sequencer; its activation runs the next phase before it returns.
  virtual void showSequencer() = 0;
};

enum class Phase1End {
  Stopped,     // a check or a notice ended the run: main menu
  Declined,    // the save was refused: the window just closes
  SaveFailed,  // the save could not write: main menu, nothing reported as saved
  Saved,       // main menu, or the sequencer during the unification
};

// The four sides of the progress frame in red: top, right, bottom, left.
void drawProgressFrame(Screen& screen);

// One run of "s t a r t": checks, questions, construction, result lines and save, then the
// exit. However the run ends, maxorezi holds again the value it had when the run began. Before
// anything, under the folder's lock, the tables must stand as the window read them
// (program.tablesRead): another program's change to them since stops the run, said in red.
Phase1End runStartButton(Program& program, Screen& screen, Phase1Exits& exits, ConstructionOptions options = {});

}  // namespace kv
