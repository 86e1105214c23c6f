#pragma once
// The screen of a run with no planner at it (the benchmark, the unattended unification): the
// answers it is given are queued as a planner would type them, and a notice that waits for
// Enter once they are used up ("Tastati Enter", "Press Enter") is answered with Enter, so that a
// phase that stops says why in its own words.
//
// Nobody looks at it but for what was printed since it was last cleared, to tell why a phase
// stopped: that text is all it keeps. The drawing is not recorded, nor is every printed text
// with its position, colour and font, which on a large school runs to hundreds of thousands of
// records a phase III pass, nor the input boxes and clears, which would follow the answers.

#include <string>

#include "phases/phase3/phase3.h"
#include "platform/scripted_screen.h"

namespace kv {

class UnattendedScreen : public ScriptedScreen {
 public:
  std::string inputBox(const std::string& prompt, const std::string& title = "", const std::string& defaultAnswer = "",
                       double x = -1, double y = -1) override;
  // The texts printed since the last clear, a line for each run of texts at one height: what
  // ScriptedScreen::text() gives for the same prints.
  const std::string& text() const { return text_; }

 protected:
  void drawText(double x, double y, const std::string& text) override;
  void drawPoint(double, double, Rgb) override {}
  void drawLine(double, double, double, double, Rgb) override {}
  void drawBox(double, double, double, double, Rgb, bool) override {}
  void clearAll() override;
  void busyChanged(bool) override {}

 private:
  std::string text_;
  double lastY_ = 0;  // of the last text printed
};

// Why a phase III pass ended without its walk, in words: what the pass printed, or the reason
// of an end that prints nothing.
std::string phase3StopReason(const Phase3Outcome& out, const UnattendedScreen& screen);

}  // namespace kv
