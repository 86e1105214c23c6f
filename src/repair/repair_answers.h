#pragma once
// The typed answers of the repair windows' prompts for an instructor, a class and a position,
// judged as the windows judge them: accepted, asked again without a word, or refused with the
// message the window prints before asking again. A value below 1 or beyond the school is refused
// like the prompt's other out-of-range answers. The key letters (M, R, G) are the windows' own
// and are tested before these.

#include <string>
#include <string_view>
#include <vector>

#include "repair/repair_case.h"

namespace kv {

// The whole number of an answer: the number it begins with (0 when none), to the nearest integer,
// a half to the even neighbour, held within +-1e9.
int answerWhole(std::string_view answer);

struct AnswerCheck {
  enum class Verdict { Accepted, AskAgainSilently, Refused };
  Verdict verdict = Verdict::Refused;
  int value = 0;
  std::string message;  // the refusal's text
  bool accepted() const { return verdict == Verdict::Accepted; }
};

// " INSTRUCTOR  :" of the resolve window and "INSTRUCTOR :" of the reduce window: a code
// 1..instructors. The resolve window asks again without a word after a 0 (an answer that is no
// number included); every other refusal says "Pay attention to the code of the instructor!".
AnswerCheck checkInstructorAnswer(RepairMode mode, std::string_view answer, int instructors);

// "FOR CLASS  :" of the resolve window: the class number typed (its fraction kept) must be one of
// the listed classes (school numbering). 0 says "Attention to key !"; an unlisted value says
// "Attention ! are not classes to choose" when none is listed, else "Pay attention to the class
// code typed !".
AnswerCheck checkClassAnswer(std::string_view answer, const std::vector<int>& listed);

// "INTRODUCE THE DESIRED POSITION" of the resolve window at level I (`levelTwo` false) or II: one
// of the offered positions. An empty answer and a position not offered say "PAY ATTENTION TO THE
// POSITION CHOSEN!" (an empty one at level II "PAY ATTENTION TO THE POSITION CHOSEN !"); 0 says
// "Attention to key" (level II "Attention to key !").
AnswerCheck checkPositionAnswer(std::string_view answer, const std::vector<int>& offered, bool levelTwo);

// "POSITION FOR MODIFICATION  :" of the reduce window: a position 1..positions of the shift's week;
// any other says "   Pay attention to the value introduced!".
AnswerCheck checkModificationAnswer(std::string_view answer, int positions);

}  // namespace kv
