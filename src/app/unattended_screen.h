#pragma once
// The screen of a run with no planner at it (the benchmark, the unattended unification): the
// answers it is given are queued as a planner would type them, and a notice that waits for
// Enter once they are used up ("Tastati Enter", "Press Enter") is answered with Enter, so that a
// phase that stops says why in its own words.

#include <string>

#include "phases/phase3/phase3.h"
#include "platform/scripted_screen.h"

namespace kv {

class UnattendedScreen : public ScriptedScreen {
 public:
  std::string inputBox(const std::string& prompt, const std::string& title = "", const std::string& defaultAnswer = "",
                       double x = -1, double y = -1) override;
};

// Why a phase III pass ended without its walk, in words: what the pass printed, or the reason
// of an end that prints nothing.
std::string phase3StopReason(const Phase3Outcome& out, const ScriptedScreen& screen);

}  // namespace kv
