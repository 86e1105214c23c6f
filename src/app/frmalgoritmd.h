#pragma once
// The first loading window. Showing it runs a whole pass of the loading chain for the current
// `stare`: the tables of the route are read and the processing window is opened before the
// show returns. It shows nothing itself.

#include <functional>

#include "platform/qt/form.h"

namespace kv::frmalgoritmd {

// What the pass does with the tables the program notes as read (Program::tablesRead) when it
// opens its window: the main menu's passes read the school anew for the windows they lead to;
// the passes of those windows (a print, a step's reload, a pass of the unification) add to it.
enum class Reading { Added, Anew };

// False when the pass did not start: an edit of a grid could not be stored (the planner was told
// which file and why), or a step left unfinished could not be undone.
bool show(Forms& forms, Reading reading = Reading::Added);

// A step's start: `prepare` sets the state of the step, then the pass runs. While an edit of a grid
// cannot be stored neither happens, so that nothing of the step is left behind.
bool start(Forms& forms, const std::function<void(ControlState&)>& prepare, Reading reading = Reading::Added);

}  // namespace kv::frmalgoritmd
