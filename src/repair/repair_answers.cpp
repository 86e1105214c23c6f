/*
 * Turns the text typed at a prompt into a verdict, a number and a message, printing and storing
 * nothing, so asking again is left to the caller. Instructor and position answers are rounded
 * before they are judged; a class answer is not.
 */
#include "repair/repair_answers.h"

#include <algorithm>

#include "display/answer_numbers.h"
#include "phases/phase1/answer_value.h"

namespace kv {

namespace {

AnswerCheck accept(int value) { return {AnswerCheck::Verdict::Accepted, value, {}}; }
AnswerCheck refuse(std::string message) { return {AnswerCheck::Verdict::Refused, 0, std::move(message)}; }

}  // namespace

int answerWhole(std::string_view answer) { return clampedWhole(answerValue(answer)); }

AnswerCheck checkInstructorAnswer(RepairMode mode, std::string_view answer, int instructors) {
  const int code = answerWhole(answer);
  // Tested before the range check, which would refuse 0 with a message, as it does in reduce mode.
  if (code == 0 && mode == RepairMode::Resolve) return {AnswerCheck::Verdict::AskAgainSilently, 0, {}};
  if (code < 1 || code > instructors) return refuse("Pay attention to the code of the instructor!");
  return accept(code);
}

AnswerCheck checkClassAnswer(std::string_view answer, const std::vector<int>& listed) {
  const double value = answerValue(answer);
  if (value == 0) return refuse("Attention to key !");
  // Compared as double, so 3.4 matches no class, where rounding would accept class 3.
  for (int c : listed)
    if (c == value) return accept(c);
  return refuse(listed.empty() ? "Attention ! are not classes to choose" : "Pay attention to the class   code typed !");
}

AnswerCheck checkPositionAnswer(std::string_view answer, const std::vector<int>& offered, bool levelTwo) {
  // Must precede the conversion: an empty answer also becomes 0 and would get the key message.
  if (answer.empty())
    return refuse(levelTwo ? "PAY ATTENTION TO THE POSITION CHOSEN !" : "PAY ATTENTION TO THE POSITION CHOSEN!");
  const int p = answerWhole(answer);
  if (p == 0) return refuse(levelTwo ? "Attention to key !" : "Attention to key");
  // The offered positions may have holes, so membership decides: 2.5 rounds to 2 and passes only
  // if 2 is offered.
  if (std::find(offered.begin(), offered.end(), p) == offered.end())
    return refuse("PAY ATTENTION TO THE POSITION CHOSEN!");
  return accept(p);
}

AnswerCheck checkModificationAnswer(std::string_view answer, int positions) {
  const int p = answerWhole(answer);
  if (p < 1 || p > positions) return refuse("   Pay attention to the value introduced!");
  return accept(p);
}

}  // namespace kv
