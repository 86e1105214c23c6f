#pragma once
// Phase II without its window: the run that resolves the non-programmed hours of one shift by
// exchanges of hours, printing its progress into the screen, and the hand-over that follows it
// in the unification of phases I, II and III.

#include <memory>

#include "data/program.h"
#include "platform/screen.h"
#include "records/grid_layout.h"

namespace kv {

struct Phase2Result {
  Shift shift = Shift::Afternoon;
  int before = 0;    // totalinitial
  int after = 0;     // totalneprogramate at the end
  int resolved = 0;  // exchanges committed
  int analysed = 0;  // numarsecventa
};

struct Phase2Options {
  // The reference form: every case judged by scanning the week, the hour column, the groups
  // and the couplings, and every level II search made anew. It gives the same timetable.
  bool plain = false;
};

// The whole run of the phase II window's activation: set-up, walk, commits, end screen. The
// route is the program's modfaza2. The working files the run writes change as a set: a failure
// (thrown) puts every one of them back. The files the run opens are closed at its end. Under its
// step's lock it first checks that the tables stand as its window read them (program.tablesRead),
// and throws, nothing written, when another program changed them since.
Phase2Result runPhase2(Program& program, Screen& screen, Phase2Options options = {});

// What follows a run in the unification.
enum class Phase2Next {
  Stay,       // not in a unification: the window keeps the result
  PhaseIII,   // both shifts unchanged: stare is phase III's, the loading chain follows
  Sequencer,  // the sequencer chooses the next run
};
// Outside a unification nothing changes. In one, the count of the shift is compared with the
// one stored for it and stored, and the flags that choose what follows are set.
Phase2Next phase2HandOver(Program& program, const Phase2Result& result);

// The frames of the progress bar and of the final count, in red.
void drawProgressFrame2(Screen& screen);
void drawCountFrame(Screen& screen);

}  // namespace kv
