/*
 * Chooses from `stare` which window an activated options window shows next, and unloads the
 * activated one afterwards. Days 1 to 5 lead to the following day, and day 6 to the window that
 * ends the relay. Since host.show returns only when all it opened has run, a relay begun at day 1
 * unloads day 6 first and day 1 last.
 */
#include "input/options_relay.h"

#include <stdexcept>
#include <string>

namespace kv {

std::string_view windowName(RelayWindow w) {
  switch (w) {
    case RelayWindow::frmafisareop1:
      return "frmafisareop1";
    case RelayWindow::frmafisareop2:
      return "frmafisareop2";
    case RelayWindow::frmafisareop3:
      return "frmafisareop3";
    case RelayWindow::frmafisareop4:
      return "frmafisareop4";
    case RelayWindow::frmafisareop5:
      return "frmafisareop5";
    case RelayWindow::frmafisareop6:
      return "frmafisareop6";
    case RelayWindow::comasareop:
      return "comasareop";
    case RelayWindow::frmgolireoptiuni:
      return "frmgolireoptiuni";
    case RelayWindow::frmoptiuni:
      return "frmoptiuni";
  }
  return "";
}

// Relies on the six options windows being consecutive in RelayWindow: day 3 gives 0 + 3 - 1 = 2,
// which is frmafisareop3.
RelayWindow optionsWindow(int day) {
  if (day < 1 || day > 6) throw std::out_of_range("no options window for day " + std::to_string(day));
  return static_cast<RelayWindow>(static_cast<int>(RelayWindow::frmafisareop1) + day - 1);
}

bool isMergedRelayValue(std::int16_t s) { return s >= starecomasarecupsiop && s <= starecomasaregata; }

bool isRelayValue(std::int16_t s) {
  return s == stareinapoicomasopt || (s >= stareinapoicupsiop && s <= staregolireoptiuni) || isMergedRelayValue(s);
}

namespace {

// staregolireoptiuni is left out, because the last window sends it to the emptying window instead
// of the menu.
bool endsInOptionsMenu(std::int16_t s) {
  return s == stareinapoicomasopt || (s >= stareinapoicupsiop && s <= stareinapoicodi);
}

void activateMiddleWindow(int day, ControlState& control, RelayHost& host) {
  std::int16_t s = control.stare;
  if (isMergedRelayValue(s)) {
    host.show(optionsWindow(day + 1));
    host.unload(day);
    // The state is read again because the windows shown meanwhile may have changed it; the test
    // below must follow the current value, not the one this activation began with.
    s = control.stare;
  }
  if (endsInOptionsMenu(s) || s == staregolireoptiuni) {
    host.show(optionsWindow(day + 1));
    host.unload(day);
  }
}

void activateLastWindow(ControlState& control, RelayHost& host) {
  constexpr int day = 6;
  std::int16_t s = control.stare;
  if (isMergedRelayValue(s)) {
    host.show(RelayWindow::comasareop);
    host.unload(day);
    s = control.stare;
  }
  if (s == staregolireoptiuni) {
    // The state changes before the show, so the emptying window already finds staregolirerezolvata
    // when it is activated.
    control.stare = staregolirerezolvata;
    host.show(RelayWindow::frmgolireoptiuni);
    host.unload(day);
    s = control.stare;
  }
  if (endsInOptionsMenu(s)) {
    control.stare = starerepaus;
    host.show(RelayWindow::frmoptiuni);
    host.unload(day);
  }
}

}  // namespace

void activateOptionsWindow(int day, ControlState& control, RelayHost& host) {
  if (day < 1 || day > 6) throw std::out_of_range("no options window for day " + std::to_string(day));
  if (day < 6)
    activateMiddleWindow(day, control, host);
  else
    activateLastWindow(control, host);
}

}  // namespace kv
