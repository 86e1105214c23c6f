// R at level II in the resolve window's automatic walk steps the walk back, so that the
// instructor of level I is offered again; R at level I gives him up for the next one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_scenes.h"

namespace kv {
namespace {

using test::DialogueFixture;

// Instructor 1 has an hour of class 2 to place, instructor 6 one of class 4. In class 2, 4
// teaches at 7, 3 at 10 and 5 at 20; 1 teaches class 1 at 1 and 8. With the target 2 the first
// case is (4, 7), and after T on it, with the target 2 again, level II shows (3, 10).
void walkScene(DialogueFixture& f) {
  f.morning(1, 1, 1, 1).morning(2, 2, 1, 1);
  f.morning(2, 1, 2, 4).morning(2, 4, 2, 3).morning(4, 2, 2, 5).morning(1, 5, 4, 7);
  f.unplaced(Shift::Morning, 1, 2, 1).unplaced(Shift::Morning, 6, 4, 1);
}

// The instructors of the position screens, in order.
std::vector<std::string> positionScreens(const DialogueFixture& f) {
  const std::vector<std::string> all = f.allTexts();
  std::vector<std::string> codes;
  for (std::size_t i = 0; i + 1 < all.size(); ++i)
    if (all[i] == " FOR INSTRUCTOR ") codes.push_back(all[i + 1]);
  return codes;
}

TEST(LevelTwoWalkBack, RAtLevelTwoOffersTheSameInstructorAgain) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    std::vector<std::string> screens;
    int classAfter;
  } cases[] = {
      {"R at the level II key prompt", {"2", "N", "T", "2", "N", "R", "M"}, {" 1 ", " 4 ", " 1 "}, 2},
      {"R at the level II position prompt", {"2", "N", "T", "R", "M"}, {" 1 ", " 4 ", " 1 "}, 2},
      {"R at the level I key prompt gives him up", {"2", "N", "R", "M"}, {" 1 ", " 6 "}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogueFixture f;
    walkScene(f);
    // Morning, without the conditions, the instructors walked.
    EXPECT_EQ(test::runScene(f, 5, c.answers), DialogueEnd::Menu);
    EXPECT_EQ(positionScreens(f), c.screens);
    const RepairState& s = f.dialogue->engine().state();
    EXPECT_EQ(s.nivelcautare, 0);
    EXPECT_EQ(s.colectivcautare, c.classAfter);
  }
}

}  // namespace
}  // namespace kv
