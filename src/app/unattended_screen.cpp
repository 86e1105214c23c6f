/*
 * Answers input boxes from the queue, and supplies an empty answer itself when the queue is used
 * up and the prompt waits for Enter. Printed text gathers in one string, from which
 * phase3StopReason explains a pass that ended early.
 */
#include "app/unattended_screen.h"

#include <algorithm>
#include <cctype>

#include "records/saved_set_check.h"

namespace kv {

namespace {

bool waitsForEnter(std::string prompt) {
  std::transform(prompt.begin(), prompt.end(), prompt.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Trailing dots and spaces go first, so that a prompt such as "Apasati ENTER. " still ends in
  // "enter" for the last test below.
  while (!prompt.empty() && (prompt.back() == '.' || std::isspace(static_cast<unsigned char>(prompt.back()))))
    prompt.pop_back();
  return prompt.find("press enter") != std::string::npos || prompt.find("tastati enter") != std::string::npos ||
         (prompt.size() >= 5 && prompt.compare(prompt.size() - 5, 5, "enter") == 0);
}

}  // namespace

std::string UnattendedScreen::inputBox(const std::string& prompt, const std::string&, const std::string& defaultAnswer,
                                       double, double) {
  // For any other prompt met with an empty queue nothing is queued here, and nextAnswer deals with
  // it.
  if (pendingAnswers() == 0 && waitsForEnter(prompt)) answer("");
  return nextAnswer(prompt, defaultAnswer);
}

void UnattendedScreen::drawText(double, double y, const std::string& text) {
  // A new height starts a new line; as in ScriptedScreen::text(), a line break goes only after
  // something printed.
  if (!text_.empty() && y != lastY_) text_ += '\n';
  text_ += text;
  lastY_ = y;
}

void UnattendedScreen::clearAll() { text_.clear(); }

std::string phase3StopReason(const Phase3Outcome& out, const UnattendedScreen& screen) {
  const std::string printed = screen.text();
  // A failure goes before `end`, and the text returned is empty when the pass printed nothing.
  if (out.failed) return printed;
  switch (out.end) {
    case Phase3End::NothingSaved:
      // A size beyond the capacities is printed by the pass itself.
      return printed.empty() ? kNothingSavedRefusal : printed;
    case Phase3End::NoShift:
      return "the shift to work on is neither the morning nor the afternoon";
    case Phase3End::NoAfternoon:
      return "the school has no afternoon hours (0 in its general data): there is no afternoon timetable to improve";
    case Phase3End::Walked:
      break;
  }
  return printed;
}

}  // namespace kv
