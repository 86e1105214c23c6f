#pragma once
// The loading chain: the loading windows read the input tables along the route of `stare`, and
// the last one opens the processing window that the value selects. The windows are plain steps
// here; reading a table and opening a window are left to a host, so a pass runs headless.

#include <cstdint>
#include <string_view>

#include "data/control_state.h"

namespace kv {

// The loading windows, in the order of the full chain.
enum class LoadingWindow : std::uint8_t {
  frmalgoritmd,
  frmalgoritmi,
  frmalgoritmc,
  frmalgoritmr,
  frmalgoritmcond1,
  frmalgoritmcond3,
  frmalgoritmoz1,
  frmalgoritmoz2,
  frmalgoritmoz3,
  frmalgoritmoz4,
  frmalgoritmoz5,
  frmalgoritmoz6,
  frmalgoritmo1,
  frmalgoritmo2,
  frmalgoritmo3,
  frmalgoritmo4,
  frmalgoritmo5,
  frmalgoritmo6,
  frmalgoritmcup,
  frmalgoritmopt,
};
inline constexpr int kLoadingWindows = 20;

std::string_view windowName(LoadingWindow w);

// What a pass needs from outside.
class ChainHost {
 public:
  virtual ~ChainHost() = default;
  // Reads the table of one loading window into the school data. False when it could not be
  // read whole (the host has told the planner why): the pass stops there and opens nothing.
  virtual bool load(LoadingWindow w) = 0;
  // Opens a processing window. It may store a new `stare` and begin a nested pass before it
  // returns.
  virtual void open(std::string_view window) = 0;
};

// One pass, as the activation of `frmalgoritmd` runs it: returns once every table of the route
// is read and the processing window has been opened and has returned.
//
// Every test of the pass compares the value of `stare` the pass started with, and once a nested
// pass has begun inside a window that a test opened, the remaining tests are skipped: the inner
// pass has taken over, and the outer one must not open a second processing window.
void runLoadingPass(ControlState& control, ChainHost& host);

}  // namespace kv
