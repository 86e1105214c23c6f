#pragma once
// The guides printed beside a case of the resolve window (key G at level I and at level II), and
// the check, before every key prompt, that the case on screen can still be made.

#include <string>

#include "data/school_data.h"
#include "platform/screen.h"
#include "repair/repair_engine.h"

namespace kv {

// The guide of a level I case: 26 lines from (9500, 900), 200 twips apart. F4 is the instructor
// under analysis, k71 the chosen position, F50 the partner and C2AF the class, all printed as
// numbers.
void ghid65510(Screen& c, int F4, int k71, int F50, int C2AF);

// The guide of a level II case: 22 lines from (9500, 1300). A is the instructor of level I, B the
// instructor under analysis (the level I partner), C the level II partner; `klass` the class of
// the case, `position` the position chosen at level I, `rowOne` and `rowTwo` the table rows of the
// two cases.
struct LevelTwoGuide {
  int A = 0, B = 0, C = 0, klass = 0, position = 0, rowOne = 0, rowTwo = 0;
};
void ghidnivel2(Screen& c, const LevelTwoGuide& g);

// The guides of the reduce window, lines 200 twips apart from Y 1540 at X 9470.
namespace reduce {
// The guide of the position choice for the instructor under analysis A.
void ghidpozitie(Screen& c, int A);
// The guide of a level I case: F4 the instructor under analysis, F50 the partner.
void ghid65510(Screen& c, int F4, int F50);
// The guide of a level II case.
void ghidnivel2(Screen& c);
}  // namespace reduce

// The check of the case shown: the instructor under analysis must not already teach some class at
// the case's position, nor the partner at the chosen position. The first class in which either
// happens decides, the instructor under analysis tested first.
enum class Compatibility {
  Compatible,
  AnalysedBusy,  // the instructor under analysis teaches there: the question's first form
  PartnerBusy,   // the partner does: its second form
};
Compatibility verificarecompatibilitate(const RepairEngine& e, int classes);

// The question after an incompatible case, in its form.
std::string incompatibilityQuestion(Compatibility c);

}  // namespace kv
