// The group flag of a candidate on an afternoon hour: the codes counted are those of the
// shift's hour in the shift's grid (its hour row), for the instructor under analysis at the
// candidate's position and for the partner at the chosen one. With two morning hours the
// whole-day row of afternoon hour h is h + 2, so a count at the wrong row shows.

#include <gtest/gtest.h>

#include <vector>

#include "exchange_fixture.h"

namespace kv {
namespace {

using test::Flags;

TEST(GroupFlagAfternoon, TheHourOfTheShiftIsCounted) {
  // Two days of 2 morning and 6 afternoon hours, 4 morning and 2 afternoon classes. Instructor 1
  // takes class 1 at pz, partner 2 comes to the target; a group with limit 1 whose other member 3
  // teaches afternoon class 2 at (day, hour).
  struct Case {
    const char* name;
    std::vector<int> members;
    int memberDay, memberHour;
    int target, pz;
    int gi1, gi2;
  } cases[] = {
      {"3 beside 1 at his new hour (day 2, hour 1)", {1, 3}, 2, 1, 1, 7, 1, 0},
      {"3 at the hour whose number is that of 1's whole-day row", {1, 3}, 2, 3, 1, 7, 0, 0},
      {"3 beside 1 at afternoon hour 4 of day 2", {1, 3}, 2, 4, 1, 10, 1, 0},
      {"3 on another day at that hour", {1, 3}, 1, 4, 1, 10, 0, 0},
      {"3 beside the partner at the target (day 1, hour 2)", {2, 3}, 1, 2, 2, 7, 0, 1},
      {"3 at the hour whose number is that of the target's whole-day row", {2, 3}, 1, 4, 2, 7, 0, 0},
      // The day of a position is counted in the shift's hours: 8 is day 2, hour 2.
      {"the target on the second day", {2, 3}, 2, 2, 8, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flags f(Shift::Afternoon, {2, 2, 6, 4, 2, 10});
    f.group(c.members, 1);
    f.grids().grilaclase(c.memberDay, c.memberHour, 2) = 3;
    const Candidate k = f.flags(1, c.target, 2, c.pz);
    EXPECT_EQ(k.flags[GI1], c.gi1);
    EXPECT_EQ(k.flags[GI2], c.gi2);
    EXPECT_EQ(k.mark, c.gi1 + c.gi2 > 0 ? 1 : 0);
  }
}

}  // namespace
}  // namespace kv
