// Phase III at the hour both shifts teach at: the exchange that ends a day of one hour by bringing
// a third member of a group to that hour, beside one of the pass's shift and one of the other shift, is
// flagged and not taken; with room for three it is taken.

#include <gtest/gtest.h>

#include <string>

#include "phase3_fixture.h"

namespace kv {
namespace {

using test::Phase3Fixture;
using test::TinySizes;

// Two days of 5 morning and 5 afternoon hours, 2 classes in each shift, one shift extended. The
// pass works on the shift whose regular row the other's extension shares: the morning with an
// extended afternoon (its hour 5), the afternoon with an extended morning (its hour 1, whole-day
// row 6).
struct Scene {
  const char* name;
  bool extendedMorning;
  Shift shift() const { return extendedMorning ? Shift::Afternoon : Shift::Morning; }
  Shift other() const { return extendedMorning ? Shift::Morning : Shift::Afternoon; }
  int hour() const { return extendedMorning ? 1 : 5; }       // the shared hour of the pass's shift
  int otherHour() const { return extendedMorning ? 6 : 1; }  // the other shift's hour at that row
  Integer mode() const { return extendedMorning ? 4 : 3; }
};

const Scene kScenes[] = {{"extended afternoon, the morning's last row", false},
                         {"extended morning, the afternoon's first row", true}};

// Instructor 1 teaches class 1 of the pass's shift at Monday's shared hour, alone that day, and
// class 2 at Tuesday's hour 3. In class 1, 4 teaches at Tuesday's hour 2 and 3 at hour 4: taking
// either, 1 loses a day of one hour and keeps none. The walk judges 3's case first (the table is
// built last candidate first). Group {3, 7, 8}: 7 teaches class 2 of the shift at Monday's shared
// hour, 8 a class of the other shift at the same whole-day row; 3 coming there is the third.
void scene(Phase3Fixture& f, const Scene& s, int limit) {
  const Shift w = s.shift();
  f.lesson(w, 1, s.hour(), 1, 1).lesson(w, 2, 3, 2, 1).lesson(w, 2, 2, 1, 4).lesson(w, 2, 4, 1, 3);
  f.lesson(w, 1, s.hour(), 2, 7).lesson(s.other(), 1, s.otherHour(), 1, 8);
  f.groups({{{3, 7, 8}, limit}});
}

TinySizes sizesOf(const Scene& s) {
  TinySizes t{2, 5, 5, 2, 2, 9};
  t.extendedMorning = s.extendedMorning ? 1 : 0;
  t.extendedAfternoon = s.extendedMorning ? 0 : 1;
  return t;
}

TEST(Phase3SharedHourGroup, TheThirdMemberAtTheSharedHourIsFlaggedAndNotTaken) {
  for (const Scene& s : kScenes)
    for (int limit : {2, 3}) {
      SCOPED_TRACE(std::string(s.name) + ", limit " + std::to_string(limit));
      const bool over = limit == 2;
      {
        Phase3Fixture f(sizesOf(s));
        scene(f, s, limit);
        Phase3Pass& pass = f.setUp(s.mode());
        ASSERT_TRUE(f.ready());
        const Candidate c = test::flaggedCandidate(pass, 1, s.hour(), 1, 3, 5 + 4);
        EXPECT_EQ(c.flags[GI2], over ? 1 : 0);
        EXPECT_EQ(c.flags[GI1], 0);
      }
      // The case of the hour at the shared row: 3 takes it only where the limit allows.
      Phase3Fixture f(sizesOf(s));
      scene(f, s, limit);
      Phase3Pass& pass = f.setUp(s.mode());
      ASSERT_TRUE(f.ready());
      pass.firstLevelCase(1, s.hour());
      EXPECT_EQ(pass.commits(), over ? 0 : 1);
      EXPECT_EQ(f.cell(s.shift(), 1, s.hour(), 1), over ? 1 : 3);
      EXPECT_EQ(f.cell(s.shift(), 2, 4, 1), over ? 3 : 1);
    }
}

}  // namespace
}  // namespace kv
