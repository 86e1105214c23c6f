// The key P at level I of the reduce window's automatic scan keeps the instructor under analysis
// for another position: his week comes again, without the question of a new instructor, and the
// scan goes on from him afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue_fixture.h"
#include "dialogue_scenes.h"

namespace kv {
namespace {

using test::DialogueFixture;
using test::fiveDays;

TEST(ReduceScanKeyP, PKeepsTheScannedInstructorInEveryAutomaticCase) {
  // In the shift of the case: instructor 1 teaches class 1 at Monday's hours 1 and 4 (a gap), and
  // instructor 5 has a single hour (class 2, Monday's hour 5); in class 1, 2 teaches at 2, 3 at 3
  // and 4 at Tuesday's hour 2, each with a second hour beside it in class 3. The scan offers 1,
  // then 5.
  for (int caseValue : {5, 6, 7, 8}) {
    SCOPED_TRACE(caseValue);
    const Shift shift = caseValue % 2 == 1 ? Shift::Morning : Shift::Afternoon;
    DialogueFixture f(fiveDays(6, 4));
    f.mode = RepairMode::Reduce;
    f.lesson(shift, 1, 1, 1, 1).lesson(shift, 1, 4, 1, 1);
    f.lesson(shift, 1, 2, 1, 2).lesson(shift, 1, 3, 1, 3).lesson(shift, 2, 2, 1, 4);
    f.lesson(shift, 1, 1, 3, 2).lesson(shift, 1, 4, 3, 3).lesson(shift, 2, 1, 3, 4);
    f.lesson(shift, 1, 5, 2, 5);
    f.wf().open(WorkingFile::A);
    f.wf().open(WorkingFile::X);
    f.wf().open(WorkingFile::Y);
    // Not a new instructor, position 4, the table; P on its first case: instructor 1 again, asked
    // for a position at once; position 4 again, R on its first case: the scan's next, 5.
    f.run(caseValue, {"N", "4", "N", "P", "4", "N", "R", "N", "M"});
    EXPECT_EQ(test::weeksShown(f), (std::vector<std::string>{" 1 ", " 1 ", " 5 "}));
    EXPECT_EQ(f.promptHeads(), (std::vector<std::string>{
                                   " NEW INSTRUCTOR ?  (Y/N)", "POSITION FOR MODIFICATION  :", "SHOW AGAIN?  (Y/N)",
                                   "G - for guide", "POSITION FOR MODIFICATION  :", "SHOW AGAIN?  (Y/N)",
                                   "G - for guide", " NEW INSTRUCTOR ?  (Y/N)", "POSITION FOR MODIFICATION  :"}));
    EXPECT_EQ(f.dialogue->engine().state().instructoranaliza, 5);
  }
}

}  // namespace
}  // namespace kv
