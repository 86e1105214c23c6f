#pragma once
// A scripted screen that calls `onAsk` with each input box before it answers, so a test can look
// at an engine's state at that prompt, or do something beside it there (another process's step).

#include <functional>
#include <string>

#include "platform/scripted_screen.h"

namespace kv::test {

class WatchedScreen : public ScriptedScreen {
 public:
  std::string inputBox(const std::string& prompt, const std::string& title = "", const std::string& defaultAnswer = "",
                       double x = -1, double y = -1) override {
    if (onAsk) onAsk(prompt);
    return ScriptedScreen::inputBox(prompt, title, defaultAnswer, x, y);
  }
  std::function<void(const std::string& prompt)> onAsk;
};

}  // namespace kv::test
