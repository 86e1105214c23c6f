#pragma once
// Support for window tests: the application is created by the test main (offscreen), and
// screenshots of windows go to the folder named by KVARTELO_SCREENSHOTS when it is set.

#include <QRect>
#include <QRectF>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/qt/form.h"

namespace kv::test {

// Saves the window as <KVARTELO_SCREENSHOTS>/<name>.png, with the boxes it shows drawn where they
// stand; does nothing when the variable is unset. Returns the path written, or "".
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

// The note a window shows after a print, "" when it shows none.
std::string printNote(const Form& window);
// The object names of the window's other visible controls whose area meets the control's.
std::vector<std::string> controlsOverlapping(const QWidget& window, const QWidget& control);
// The visible labels of the window whose text does not fit inside them (a line wider than the
// label's inner width, or more lines than its inner height holds), as "name: text".
std::vector<std::string> labelsCutShort(QWidget& window);

// The texts printed on the window's canvas that do not stand whole inside it (running past its
// right or bottom edge, or under one of its visible controls), as "text".
std::vector<std::string> canvasTextsCutShort(Form& window);
// The texts printed on the window's canvas whose place meets the area (in twips): the area an input
// box of the window stands over, say.
std::vector<std::string> canvasTextsIn(Form& window, const QRectF& area);
// Whether the texts show the message whole: its characters in their order, once the blanks and
// the line breaks are left out of both (a window breaks a long text where its room ends).
bool showsWhole(const std::vector<std::string>& texts, const std::string& message);

// What a grid says of a store refused because the table at its name (`file`, in `folder`) is not the
// one it showed: another program replaced or changed it.
inline std::string anotherProgramsTable(const std::string& file, const std::filesystem::path& folder) {
  return "The changes could not be stored in " + file +
         ": another program (an import of a school, say) replaced or changed the table in the data folder " +
         folder.string() +
         " since this window showed it, so nothing was written to it. The window now shows the table as it is: "
         "make the changes again.";
}

// The planner brings the window to the front, as from another window of the program; the
// desktop's answer is taken before this returns.
void comeBackTo(QWidget& window);

}  // namespace kv::test
