// The unattended screen keeps only the text printed since the last clear, and gives it as the
// recording screen does for the same prints.

#include "app/unattended_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace kv {
namespace {

// Prints and draws the same on any screen: lines, texts on one line, empty texts, drawing, a
// question, and clears.
void act(Screen& s, int clears) {
  auto write = [&s](int y, std::initializer_list<PrintItem> items, bool end) {
    s.setCurrentX(120);
    s.setCurrentY(y);
    end ? s.print(items) : s.printOn(items);
  };
  for (int round = 0; round <= clears; ++round) {
    if (round > 0) s.cls();
    write(0, {""}, true);  // an empty line first: no line break before the text
    write(300, {"Phase III", 12, "morning"}, false);
    write(300, {" - ", 4.5}, true);
    s.pset(10, 10);
    s.line(0, 0, 500, 500);
    s.box(0, 0, 100, 100, Rgb{250, 0, 0});
    s.setBusy(true);
    write(600, {""}, true);
    write(900, {"row", 1}, false);
    write(900, {"row", 2}, false);
    s.inputBox("Press Enter");
    write(1200, {"SOLVED"}, true);
  }
}

TEST(UnattendedScreen, KeepsTheTextOfTheRecordingScreenSinceTheLastClear) {
  for (int clears : {0, 1, 2}) {
    SCOPED_TRACE("clears " + std::to_string(clears));
    ScriptedScreen recording;
    UnattendedScreen unattended;
    for (int k = 0; k <= clears; ++k) recording.answer("");
    act(recording, clears);
    act(unattended, clears);
    EXPECT_FALSE(recording.text().empty());
    EXPECT_EQ(unattended.text(), recording.text());
    EXPECT_EQ(unattended.text().find("Phase III"), 0u) << unattended.text();
  }
  UnattendedScreen cleared;
  act(cleared, 0);
  cleared.cls();
  EXPECT_EQ(cleared.text(), "");
}

}  // namespace
}  // namespace kv
