// What keeps a phase III pass within its bounds: no exchange is written on the extended morning's
// extra row (the last regular hour is an ordinary one), a partner who teaches a coupling at the
// moved hour is no partner, and an instructor's returns are cut only past four a day.

#include <gtest/gtest.h>

#include "phase3_fixture.h"
#include "support/saved_timetable_check.h"

namespace kv {
namespace {

using test::Phase3Fixture;
using test::TinySizes;

TEST(Phase3Guards, NoExchangeIsWrittenOnTheExtendedMorningsExtraRow) {
  // Days of 5 morning hours and the extra row 6; an afternoon of 5 hours. Instructor 1 gives up
  // his hour of class 1 on day 1 and takes instructor 2's on day 2.
  struct Case {
    int movedHour, partnerHour;
    bool written;
  } cases[] = {{6, 3, false}, {5, 3, true}, {2, 6, false}, {2, 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.movedHour << " / " << c.partnerHour);
    TinySizes s;
    s.afternoonHours = 5;
    s.afternoonClasses = 2;
    s.extendedMorning = 1;
    Phase3Fixture f(s);
    f.morning(1, c.movedHour, 1, 1).morning(2, c.partnerHour, 1, 2);
    Phase3Pass& pass = f.setUp(3);
    ASSERT_TRUE(f.ready());
    ExchangeCase& k = pass.caseState();
    k.instructormutat = 1;
    k.pozitiemutata = c.movedHour;
    k.clasatura = 1;
    pass.lift();
    Candidate row;
    row.ci = 2;
    row.pz = 6 + c.partnerHour;
    pass.commit(row);
    EXPECT_EQ(pass.commits(), c.written ? 1 : 0);
    EXPECT_EQ(f.cell(Shift::Morning, 1, c.movedHour, 1), c.written ? 2 : 1);
    EXPECT_EQ(f.cell(Shift::Morning, 2, c.partnerHour, 1), c.written ? 1 : 2);
  }
}

TEST(Phase3Guards, APartnerTeachingACouplingAtTheMovedHourIsNoPartner) {
  // Instructor 1 has a gap on day 1 (rows 1, 2, 4; row 4 in class 2); moving that hour to
  // instructor 2's hour of class 2 on day 2 row 3 would close it, but 2 teaches a coupling on day
  // 1 row 4. Instructor 3's hour of class 2 on day 1 row 5 is the only other candidate.
  Phase3Fixture f;
  f.morning(1, 1, 1, 1).morning(1, 2, 3, 1).morning(1, 4, 2, 1);
  f.morning(2, 1, 1, 1).morning(2, 2, 3, 1);
  f.morning(1, 3, 4, 2);
  f.morning(2, 3, 2, 2).morning(2, 4, 4, 2).morning(2, 5, 4, 2);
  f.morning(1, 5, 2, 3);
  f.morning(1, 4, 3, 201);
  SchoolData& d = f.program().data;
  d.nrcuplaje = Variant::fromNumber(1);
  d.cuplajzi(1) = Variant::fromNumber(1);
  d.cuplajora1(1) = Variant::fromNumber(4);
  d.cuplajinstr1(1) = Variant::fromNumber(2);
  d.cuplajcolectiv(1) = Variant::fromNumber(3);
  d.cuplajnume(1) = Variant::fromText("c1");
  d.cuplajcod(1) = Variant::fromNumber(201);
  ScriptedScreen screen;
  f.program().results.modferestre = 3;
  const Phase3Outcome out = runPhase3(f.program(), screen);
  ASSERT_FALSE(out.failed) << screen.text();
  EXPECT_EQ(f.cell(Shift::Morning, 1, 4, 2), 1) << "instructor 2 would teach two lessons at day 1 row 4";
  EXPECT_EQ(f.cell(Shift::Morning, 2, 3, 2), 2);
  EXPECT_TRUE(test::shiftFilesAgreeWithL(f.program().folder).empty());
}

TEST(Phase3Guards, AnInstructorsReturnsAreCutOnlyPastFourADay) {
  // Two days: the eighth return still goes on with the same instructor, the ninth moves on.
  for (int returns : {4 * 2 - 1, 4 * 2}) {
    SCOPED_TRACE(returns);
    Phase3Fixture f;
    f.morning(1, 1, 1, 1).morning(1, 3, 1, 2).morning(2, 2, 2, 1);
    Phase3Pass& pass = f.setUp();
    ASSERT_TRUE(f.ready());
    InstructorWalk& w = pass.walkState();
    w.instructoranaliza = 1;
    w.nrrevenire = returns;
    EXPECT_TRUE(pass.returnPoint(false));
    const bool cut = returns + 1 > 4 * 2;
    EXPECT_EQ(w.instructoranaliza, cut ? 2 : 1);
    EXPECT_EQ(w.nrrevenire, cut ? 0 : returns + 1);
  }
}

}  // namespace
}  // namespace kv
