#pragma once
// Support for window tests: the application is created by the test main (offscreen), and
// screenshots of windows go to the folder named by KVARTELO_SCREENSHOTS when it is set.

#include <QRect>
#include <QString>
#include <string>
#include <vector>

#include "platform/qt/form.h"

namespace kv::test {

// Saves the window as <KVARTELO_SCREENSHOTS>/<name>.png; does nothing when the variable is unset.
// Returns the path written, or "".
std::string screenshot(QWidget& window, const std::string& name);

// Runs the posted events (deferred deletions, repaints) once.
void settle();

// A control as a test expects it: its caption (a button's or a label's text), its place in pixels
// and whether it is visible in its window.
struct ExpectedControl {
  const char* name;
  QString caption;
  QRect pixels;
  bool visible;
};
// Checks every control of the list on the window.
void expectControls(Form& window, const std::vector<ExpectedControl>& controls);

}  // namespace kv::test
