#pragma once
// The commit relay of the six options-table windows: shown one after another, each storing its
// grid as it unloads, and the last one opening the window that `stare` selects. Kept apart from
// the windows so that the route of every value can be followed without a screen.

#include <cstdint>
#include <string_view>

#include "data/control_state.h"

namespace kv {

enum class RelayWindow : std::uint8_t {
  frmafisareop1,
  frmafisareop2,
  frmafisareop3,
  frmafisareop4,
  frmafisareop5,
  frmafisareop6,
  comasareop,
  frmgolireoptiuni,
  frmoptiuni,
};

std::string_view windowName(RelayWindow w);
// The options window of day 1..6.
RelayWindow optionsWindow(int day);

// What the windows of the relay do to the outside.
class RelayHost {
 public:
  virtual ~RelayHost() = default;
  // Shows a window; its activation, and all it shows in turn, has run when this returns.
  virtual void show(RelayWindow w) = 0;
  // Unloads the options window of the day, storing its grid.
  virtual void unload(int day) = 0;
};

// The values that pass a relay on: 50 and 61 to 64 end in a menu or the emptying window, 74 to 78
// hand over to the merged execution.
bool isRelayValue(std::int16_t stare);
bool isMergedRelayValue(std::int16_t stare);

// The activation of the options window of day 1..6. With a relay value it shows the next window
// (the last one the window that ends the relay) and unloads itself when that returns; with any
// other value it does nothing and the window stays open for the planner.
void activateOptionsWindow(int day, ControlState& control, RelayHost& host);

}  // namespace kv
