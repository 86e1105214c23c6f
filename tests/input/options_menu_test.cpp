/*
 * Checks the options menu's logic on plain data, without a window: counting the classes of each
 * shift, and what a step button does to the control state. Both tests walk a table of named cases
 * and build a fresh object for each, so no case sees what another left.
 */
#include "input/options_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv {
namespace {

struct ShiftCase {
  std::string name;
  int nrcolective;
  std::vector<std::string> shifts;  // classes 1..
  int morning, afternoon;
};

TEST(OptionsMenu, CountsOnlyTheExactShiftCodes) {
  // In the second case five classes are looked at: "DI" and "di" make 2 mornings, "DA" makes 1
  // afternoon, while "Da" and " " count nowhere.
  const std::vector<ShiftCase> cases = {
      {"no classes", 0, {"DI", "DA"}, 0, 0},
      {"the two cases of each code", 5, {"DI", "di", "DA", "Da", " "}, 2, 1},
      {"lower-case afternoon counts", 3, {"da", "DA", "dA"}, 0, 2},
      {"mixed case, blanks and raw table text count nowhere", 5, {"Di", "DI ", "mo", "an", ""}, 0, 0},
      {"classes beyond the count are not looked at", 2, {"DI", "DA", "DI", "DA"}, 1, 1},
      {"a count past the capacity stops at the last class", 90, {"DI", "DA"}, 1, 1},
  };
  for (const ShiftCase& c : cases) {
    SCOPED_TRACE(c.name);
    SchoolData data;
    // No case expects 77, so a count that is added to the old value, or never written when there
    // are no classes, fails.
    data.nrcolectivedi = 77;
    data.nrcolectiveda = 77;
    data.nrcolective = static_cast<Integer>(c.nrcolective);
    for (std::size_t i = 0; i < c.shifts.size(); ++i) data.programcolective(static_cast<int>(i) + 1) = c.shifts[i];
    countShiftClasses(data);
    EXPECT_EQ(data.nrcolectivedi, c.morning);
    EXPECT_EQ(data.nrcolectiveda, c.afternoon);
  }
}

struct ButtonCase {
  std::string name;
  void (*press)(ControlState&);
  std::int16_t faza1salvata;
  ControlState expected;  // from a state with every flag at 1 and continuarefaza 1
};

// The five parameters share one type, so two arguments swapped in a case still compile; keep this
// order.
ControlState flagsAt(std::int16_t stare, std::int16_t comasarefaze, std::int16_t comasareinlant,
                     std::int16_t faza1salvata, std::int16_t continuarefaza) {
  ControlState c;
  c.stare = stare;
  c.comasarefaze = comasarefaze;
  c.comasareinlant = comasareinlant;
  c.faza1salvata = faza1salvata;
  c.continuarefaza = continuarefaza;
  return c;
}

TEST(OptionsMenu, StepButtonsSetTheStateAndTheFlags) {
  // `continuarefaza` starts at 1: the 6-4 and 6-6 buttons clear it only when `faza1salvata` is 1,
  // and the chain button leaves it at 1 even then.
  const std::vector<ButtonCase> cases = {
      {"6-4 after a phase I save", prepareCouplingsStep, 1, flagsAt(starecupsiop, 0, 0, 1, 0)},
      {"6-4 before any save keeps continuarefaza", prepareCouplingsStep, 0, flagsAt(starecupsiop, 0, 0, 0, 1)},
      {"6-6 leaves comasareinlant", prepareCodesStep, 1, flagsAt(starecodidincupsiop, 0, 1, 1, 0)},
      {"6-6 before any save", prepareCodesStep, 0, flagsAt(starecodidincupsiop, 0, 1, 0, 1)},
      {"hidden chain buttons", prepareOptionsChain, 1, flagsAt(staregolire35, 1, 1, 1, 1)},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    ControlState s = flagsAt(stareoptiuni, 1, 1, c.faza1salvata, 1);
    c.press(s);
    EXPECT_EQ(s.stare, c.expected.stare);
    EXPECT_EQ(s.comasarefaze, c.expected.comasarefaze);
    EXPECT_EQ(s.comasareinlant, c.expected.comasareinlant);
    EXPECT_EQ(s.faza1salvata, c.expected.faza1salvata);
    EXPECT_EQ(s.continuarefaza, c.expected.continuarefaza);
  }
}

}  // namespace
}  // namespace kv
