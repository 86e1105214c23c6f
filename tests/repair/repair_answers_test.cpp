// The eight cases of the two menus, and the typed answers of the repair windows' prompts.

#include "repair/repair_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv {
namespace {

// In both menus odd values 1 to 7 are morning and even values 2 to 8 afternoon, but the flags are
// numbered differently: true, true is 3 in resolve and 1 in reduce. The values 0 and 9 lie outside
// the menus and decode alike in both modes, to morning, false, true.
TEST(RepairCase, TheMenusCasesDecoded) {
  const Shift M = Shift::Morning, A = Shift::Afternoon;
  struct Case {
    int value;
    RepairCase resolve, reduce;
  } cases[] = {
      {1, {M, true, false}, {M, true, true}},   {2, {A, true, false}, {A, true, true}},
      {3, {M, true, true}, {M, false, true}},   {4, {A, true, true}, {A, false, true}},
      {5, {M, false, false}, {M, true, false}}, {6, {A, false, false}, {A, true, false}},
      {7, {M, false, true}, {M, false, false}}, {8, {A, false, true}, {A, false, false}},
      {0, {M, false, true}, {M, false, true}},  {9, {M, false, true}, {M, false, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeRepairCase(RepairMode::Resolve, c.value), c.resolve) << "resolve " << c.value;
    EXPECT_EQ(decodeRepairCase(RepairMode::Reduce, c.value), c.reduce) << "reduce " << c.value;
  }
}

using V = AnswerCheck::Verdict;

// For an answer that is not accepted, value is only a filler 0 and is not compared.
struct Expect {
  std::string answer;
  V verdict;
  int value;
  std::string message;
};

// The check is a plain function pointer, so the lambdas passed here cannot capture; limits and
// offered lists are written inside them.
void expectAll(const std::vector<Expect>& cases, AnswerCheck (*check)(std::string_view)) {
  for (const Expect& e : cases) {
    const AnswerCheck a = check(e.answer);
    EXPECT_EQ(a.verdict, e.verdict) << "'" << e.answer << "'";
    if (a.accepted()) {
      EXPECT_EQ(a.value, e.value) << "'" << e.answer << "'";
    }
    // Compared for every verdict, so an accepted or silently repeated answer must carry an empty
    // message.
    EXPECT_EQ(a.message, e.message) << "'" << e.answer << "'";
  }
}

TEST(RepairAnswers, InstructorCodes) {
  const std::string warn = "Pay attention to the code of the instructor!";
  // With 12 instructors, 13 is the first code too high. The long number does not fit a 32-bit int
  // and must be refused, not wrapped into range.
  expectAll({{"7", V::Accepted, 7, ""},
             {" 12 ", V::Accepted, 12, ""},
             {"6.5", V::Accepted, 6, ""},  // a half goes to the even neighbour
             {"7.5", V::Accepted, 8, ""},
             {"13", V::Refused, 0, warn},
             {"0", V::AskAgainSilently, 0, ""},
             {"x", V::AskAgainSilently, 0, ""},
             {"", V::AskAgainSilently, 0, ""},
             {"-3", V::Refused, 0, warn},
             {"99999999999999", V::Refused, 0, warn}},
            [](std::string_view a) { return checkInstructorAnswer(RepairMode::Resolve, a, 12); });
  // The reduce window has no silent repeat in these rows: 0 and an empty answer, asked again
  // silently above, are refused with the warning.
  expectAll({{"12", V::Accepted, 12, ""},
             {"13", V::Refused, 0, warn},
             {"0", V::Refused, 0, warn},
             {"", V::Refused, 0, warn},
             {"-1", V::Refused, 0, warn}},
            [](std::string_view a) { return checkInstructorAnswer(RepairMode::Reduce, a, 12); });
}

TEST(RepairAnswers, ClassesOfTheResolveWindow) {
  const std::string warn = "Pay attention to the class   code typed !";
  // Only 3 and 23 are offered, so 4 is refused although it lies between them, and -3 does not pass
  // as 3. An answer of 0 or a letter gets the key message instead of the class warning.
  expectAll({{"23", V::Accepted, 23, ""},
             {"3", V::Accepted, 3, ""},
             {"5.5", V::Refused, 0, warn},
             {"4", V::Refused, 0, warn},
             {"-3", V::Refused, 0, warn},
             {"81", V::Refused, 0, warn},
             {"0", V::Refused, 0, "Attention to key !"},
             {"a", V::Refused, 0, "Attention to key !"}},
            [](std::string_view a) {
              return checkClassAnswer(a, {3, 23});
            });
  // With nothing offered, even 3, accepted above, is refused with a message of its own.
  EXPECT_EQ(checkClassAnswer("3", {}).message, "Attention ! are not classes to choose");
}

TEST(RepairAnswers, PositionsOfBothWindows) {
  const std::vector<int> offered{2, 9, 30};
  const std::string warn = "PAY ATTENTION TO THE POSITION CHOSEN!";
  // Half to even takes 8.5 to 8, which is not offered; rounding up would give 9 and accept it.
  // Unlike 0, an empty answer gets the position warning.
  expectAll({{"9", V::Accepted, 9, ""},
             {"8.5", V::Refused, 0, warn},
             {"3", V::Refused, 0, warn},
             {"-9", V::Refused, 0, warn},
             {"84", V::Refused, 0, warn},
             {"0", V::Refused, 0, "Attention to key"},
             {"", V::Refused, 0, warn}},
            [](std::string_view a) {
              return checkPositionAnswer(a, {2, 9, 30}, false);
            });
  // The last argument changes the wording only by a space or an exclamation mark, and the texts
  // are compared exactly.
  EXPECT_EQ(checkPositionAnswer("0", offered, true).message, "Attention to key !");
  EXPECT_EQ(checkPositionAnswer("", offered, true).message, "PAY ATTENTION TO THE POSITION CHOSEN !");

  // The reduce window: 5 days of 6 afternoon hours.
  const std::string value = "   Pay attention to the value introduced!";
  // Here the answer is checked against a range, not a list: 5 times 6 gives 30, so 1 and 30 pass
  // while 0 and 31 are refused.
  expectAll({{"30", V::Accepted, 30, ""},
             {"1", V::Accepted, 1, ""},
             {"31", V::Refused, 0, value},
             {"0", V::Refused, 0, value},
             {"-2", V::Refused, 0, value}},
            [](std::string_view a) { return checkModificationAnswer(a, 30); });
}

}  // namespace
}  // namespace kv
