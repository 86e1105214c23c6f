// The condition flags of an exchange candidate: groups counted match by match (a member listed
// twice counts twice), availability at the whole-day row, free days, fixed options, the side each
// flag belongs to, and no flags for codes above the instructors' 200.

#include "exchange/candidate_flags.h"

#include <gtest/gtest.h>

#include <vector>

#include "exchange_fixture.h"

namespace kv {
namespace {

using test::Flags;
using test::raised;

TEST(CandidateFlags, AGroupCountsEveryMatchOfItsMembersAtTheHour) {
  // Instructor 1 takes class 1 at position 7 (day 2, hour 2); the partner 2 comes to position 1.
  struct Case {
    const char* name;
    std::vector<int> members;
    int limit;
    std::vector<int> others;  // codes of classes 2, 3, 4 at day 2 hour 2
    bool gi1;
  } cases[] = {
      {"three members, two teach, limit 2", {1, 3, 4}, 2, {3, 4, 0}, true},
      {"three members, one teaches, limit 2", {1, 3, 4}, 2, {3, 0, 0}, false},
      {"limit 0: never looked at", {1, 3}, 0, {3, 3, 3}, false},
      {"listed once, alone, limit 1", {1}, 1, {0, 0, 0}, false},
      {"listed twice, alone, limit 1: two matches", {1, 1}, 1, {0, 0, 0}, true},
      {"not listed, limit 1", {5, 6}, 1, {0, 0, 0}, false},
      {"a member in two classes counts twice", {1, 3}, 2, {3, 3, 0}, true},
      {"a member field of 0 matches no empty class", {1, 0}, 1, {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Flags f;
    f.group(c.members, c.limit);
    for (int k = 0; k < 3; ++k)
      f.grids().grilaclase(2, 2, k + 2) = static_cast<Integer>(c.others[static_cast<std::size_t>(k)]);
    const Candidate k = f.flags(1, 1, 2, 7);
    EXPECT_EQ(k.flags[GI1], c.gi1 ? 1 : 0);
    EXPECT_EQ(k.flags[GI2], 0);
    EXPECT_EQ(k.mark, c.gi1 ? 1 : 0);
  }
}

TEST(CandidateFlags, EachSideIsTestedWhereItsInstructorGoes) {
  Flags f;
  // The partner 2: a free day on day 1 (the target's), fixed options. Instructor 1: "n" at day 2
  // hour 3 (his new hour).
  f.conditions().freeDay(2, 1) = 1;
  f.conditions().fixedOptions(2) = 1;
  f.data().disponibilitate(1, 2, 3) = Variant::fromText("n");
  EXPECT_EQ(raised(f.flags(1, 2, 2, 8)), (std::vector<int>{OL1, OF2, ZL2}));
  // On day 2 the partner's free day is not his target's; "N" counts like "n", any other text not.
  f.data().disponibilitate(1, 2, 3) = Variant::fromText("N");
  EXPECT_EQ(raised(f.flags(1, 7, 2, 8)), (std::vector<int>{OL1, OF2}));
  f.data().disponibilitate(1, 2, 3) = Variant::fromText("x");
  EXPECT_EQ(raised(f.flags(1, 7, 2, 8)), (std::vector<int>{OF2}));
  const Candidate none = f.flags(3, 7, 4, 8);
  EXPECT_TRUE(raised(none).empty());
  EXPECT_EQ(none.mark, 0) << "the mark is computed afresh";
}

TEST(CandidateFlags, AvailabilityIsReadAtTheWholeDayRow) {
  // Afternoon hour 2 lies at whole-day row 5 + 2.
  Flags f(Shift::Afternoon);
  f.data().disponibilitate(3, 1, 7) = Variant::fromText("n");
  EXPECT_EQ(raised(f.flags(3, 1, 4, 2)), (std::vector<int>{OL1}));
  f.data().disponibilitate(3, 1, 7) = Variant{};
  f.data().disponibilitate(3, 1, 2) = Variant::fromText("n");
  EXPECT_TRUE(raised(f.flags(3, 1, 4, 2)).empty());
}

TEST(CandidateFlags, CodesAboveTheInstructorsGetNoFlags) {
  Flags f;
  f.group({201, 201}, 1);
  f.data().disponibilitate(201, 1, 1) = Variant::fromText("n");
  f.data().disponibilitate(1, 1, 2) = Variant::fromText("n");
  const Candidate c = f.flags(1, 1, 201, 2);
  EXPECT_EQ(raised(c), (std::vector<int>{OL1})) << "the coupling 201 at the target: no flag of its own";
  EXPECT_EQ(c.flags[M1] + c.flags[M2], 0);
}

}  // namespace
}  // namespace kv
