// A phase III pass on timetables made by hand: the set-up and its counts, the positions the walk
// hands over, a gap removed by an exchange, the exchange table's judged rows, the commit's
// records, the conditions of a candidate, and the lifted hour put back when a case ends.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "phase3_fixture.h"
#include "support/pinned.h"
#include "support/saved_timetable_check.h"

namespace kv {
namespace {

using test::Phase3Fixture;
using test::TinySizes;

// Instructor 1 has a gap on day 1 (rows 1, 2, 4; row 4 in class 2); instructor 2 has a single
// hour on day 1 (row 3) and teaches class 2 on day 2 at row 3, where 1 is free, and day 2 row 5
// in `lastClass`. Moving 1's hour of day 1 row 4 to day 2 row 3 closes the gap and 2's single hour.
void gapSchool(Phase3Fixture& f, int lastClass) {
  f.morning(1, 1, 1, 1).morning(1, 2, 3, 1).morning(1, 4, 2, 1);
  f.morning(2, 1, 1, 1).morning(2, 2, 3, 1);
  f.morning(1, 3, 4, 2);
  f.morning(2, 3, 2, 2).morning(2, 4, 4, 2).morning(2, 5, lastClass, 2);
}

// A case set up by hand: the moved instructor's hour at a shift position, lifted out.
void liftCase(Phase3Pass& pass, int moved, int position, int cls) {
  ExchangeCase& c = pass.caseState();
  c.instructormutat = moved;
  c.pozitiemutata = position;
  c.clasatura = cls;
  pass.lift();
}
// A row of the exchange table: the partner and the position the moved instructor would take.
Candidate tableRow(int partner, int position) {
  Candidate row;
  row.ci = partner;
  row.pz = position;
  return row;
}

TEST(Phase3Pass, AGapAndASingleHourAreRemovedByAnExchange) {
  Phase3Fixture f;
  gapSchool(f, 4);
  // Instructor 3 teaches class 2 on day 1 row 5: his hour is the first candidate of the case, the
  // good one the second, and the table judges its row 1, the second candidate.
  f.morning(1, 5, 2, 3);
  const test::SavedMeasures before = test::savedMeasures(f.program().folder, f.program().data);
  EXPECT_EQ(before.breaks, 1);
  EXPECT_EQ(before.singles, 2);
  ScriptedScreen screen;
  f.program().results.modferestre = 3;
  const Phase3Outcome out = runPhase3(f.program(), screen);
  ASSERT_FALSE(out.failed) << screen.text();
  EXPECT_EQ(out.end, Phase3End::Walked);
  EXPECT_EQ(out.commits, 1);
  // 1 takes day 2 row 3 in class 2, 2 takes day 1 row 4.
  EXPECT_EQ(f.cell(Shift::Morning, 1, 4, 2), 2);
  EXPECT_EQ(f.cell(Shift::Morning, 2, 3, 2), 1);
  EXPECT_EQ(out.breaksBefore, 1);
  EXPECT_EQ(out.breaksAfter, 0);
  EXPECT_EQ(out.individualBefore, 2);
  EXPECT_EQ(out.individualAfter, 1);  // instructor 3's
  EXPECT_TRUE(test::shiftFilesAgreeWithL(f.program().folder).empty());
  // The counts before and after, where the window prints them.
  const auto lines = screen.texts();
  // The texts printed on the line at y from x = 13500 on, the first of them at 13500.
  auto printedAt = [&](const std::string& text, double y) {
    std::string line;
    for (const ScreenEvent& e : lines)
      if (e.y == y && e.x >= 13500 && (e.x > 13500 || line.empty())) line += e.text;
    return line == text;
  };
  EXPECT_TRUE(printedAt("before execution of program :", 4000));
  EXPECT_TRUE(printedAt("number of individual hours  =  2 ", 4300));
  EXPECT_TRUE(printedAt("number of breaks =  1 ", 4500));
  EXPECT_TRUE(printedAt("after execution of program :", 5500));
  EXPECT_TRUE(printedAt("number of individual hours  =  1 ", 5800));
  EXPECT_TRUE(printedAt("number of breaks =  0 ", 6000));
  EXPECT_TRUE(printedAt("( summing values for MO and AN )", 5000));
}

TEST(Phase3Pass, OnlyRowOneOfATwoRowTableIsJudged) {
  // The partner's second hour of class 2 is on day 2 row 5: the good exchange is the first
  // candidate, row 2 of the table, never judged; row 1 would leave 1 a long gap.
  Phase3Fixture f;
  gapSchool(f, 2);
  ScriptedScreen screen;
  f.program().results.modferestre = 3;
  const Phase3Outcome out = runPhase3(f.program(), screen);
  ASSERT_FALSE(out.failed) << screen.text();
  EXPECT_EQ(out.commits, 0);
  EXPECT_EQ(f.cell(Shift::Morning, 1, 4, 2), 1);
  EXPECT_EQ(out.breaksAfter, out.breaksBefore);
}

// 1 moves class 1 from day 1 row 1 to 2's hour on day 2 row 3: neutral for 1, worse for 2, so
// the first level answers "T". At the second level 2 takes 3's hour on day 3 row 2 and 3 takes
// day 1 row 1: 3's two single hours go. 4's hour on day 1 is a candidate that is never judged.
TinySizes chainSizes() {
  TinySizes s;
  s.days = 3;
  s.morningClasses = 5;
  return s;
}
void chainSchool(Phase3Fixture& f) {
  f.morning(1, 1, 1, 1).morning(1, 2, 2, 1).morning(1, 3, 2, 1).morning(2, 1, 3, 1).morning(2, 2, 3, 1);
  f.morning(2, 3, 1, 2).morning(2, 4, 4, 2).morning(3, 1, 4, 2);
  f.morning(3, 2, 1, 3).morning(1, 2, 5, 3);
  f.morning(1, 5, 1, 4);
}

TEST(Phase3Pass, ANeutralExchangeOpensTheSecondLevelWhoseChainOfThreeIsCommitted) {
  Phase3Fixture f(chainSizes());
  chainSchool(f);
  Phase3Pass& pass = f.setUp();
  ASSERT_TRUE(f.ready());
  pass.firstLevelCase(1, 1);
  ASSERT_EQ(pass.caseState().nivelcautare, 1);
  EXPECT_EQ(pass.caseState().alegere1, 'T');
  EXPECT_EQ(pass.caseState().instructormutat, 2);
  EXPECT_EQ(pass.caseState().instructorinitial, 1);
  EXPECT_EQ(pass.commits(), 0);
  // The lifted hour is back while the walk turns round.
  EXPECT_EQ(pass.grids().grilaclase(1, 1, 1), 1);

  EXPECT_TRUE(pass.returnPoint(false));
  EXPECT_EQ(pass.secondLevelCommits(), 1);
  EXPECT_EQ(pass.caseState().nivelcautare, 0);
  EXPECT_EQ(f.cell(Shift::Morning, 1, 1, 1), 3);
  EXPECT_EQ(f.cell(Shift::Morning, 3, 2, 1), 2);
  EXPECT_EQ(f.cell(Shift::Morning, 2, 3, 1), 1);
  const auto& map = pass.grids().hartainstructori;
  EXPECT_EQ(map(1, 3), 1);
  EXPECT_EQ(map(12, 2), 1);
  EXPECT_EQ(map(8, 1), 1);
  EXPECT_EQ(map(1, 1) + map(8, 2) + map(12, 3), 0);
  EXPECT_TRUE(test::shiftFilesAgreeWithL(f.program().folder).empty());
}

TEST(Phase3Pass, CommitWritesTheShiftFileAndLtxtRecordsOfBothCells) {
  // 30 morning classes: two records a row. Instructor 7 at position 3 and 12 at position 9 of
  // class 25 exchange their hours.
  TinySizes s;
  s.morningClasses = 30;
  s.instructors = 12;
  Phase3Fixture f(s);
  f.morning(1, 3, 25, 7).morning(2, 4, 25, 12);
  Phase3Pass& pass = f.setUp();
  ASSERT_TRUE(f.ready());
  ExchangeCase& c = pass.caseState();
  c.instructormutat = 7;
  c.pozitiemutata = 3;
  c.clasatura = 25;
  pass.lift();
  Candidate row;
  row.ci = 12;
  row.pz = 9;
  pass.commit(row);

  WorkingFiles& wf = f.wf();
  wf.get(WorkingFile::V, 6);
  EXPECT_EQ(wf.recv.raw(5), "12  ");
  wf.get(WorkingFile::V, 18);
  EXPECT_EQ(wf.recv.raw(5), "7   ");
  wf.get(WorkingFile::L, 6);
  EXPECT_EQ(wf.recl.raw(5), "12  ");
  wf.get(WorkingFile::L, 18);
  EXPECT_EQ(wf.recl.raw(5), "7   ");
  const auto& map = pass.grids().hartainstructori;
  EXPECT_EQ(map(3, 12), 25);
  EXPECT_EQ(map(9, 7), 25);
  EXPECT_EQ(map(3, 7), 0);
  EXPECT_EQ(map(9, 12), 0);
  EXPECT_EQ(f.run().map.grilazi(3, 7), 0);
  EXPECT_EQ(f.run().map.grilazi(9, 7), 25);
  EXPECT_EQ(f.run().map.grilazi(3, 12), 25);
  EXPECT_EQ(f.run().map.grilazi(9, 12), 0);
  EXPECT_EQ(pass.commits(), 1);
}

TEST(Phase3Pass, AnAfternoonExchangeOnTheExtendedFirstHourIsNotWritten) {
  for (int extended : {1, 0}) {
    SCOPED_TRACE(extended);
    TinySizes s;
    s.afternoonHours = 5;
    s.afternoonClasses = 2;
    s.extendedAfternoon = extended;
    Phase3Fixture f(s);
    f.lesson(Shift::Afternoon, 1, 1, 1, 1).lesson(Shift::Afternoon, 2, 3, 1, 2);
    Phase3Pass& pass = f.setUp(4);
    ASSERT_TRUE(f.ready());
    const auto classes = pass.grids().grilaclase;
    liftCase(pass, 1, 1, 1);
    pass.commit(tableRow(2, f.sizes().grid(Shift::Afternoon).position(2, 3)));
    if (extended == 1) {
      EXPECT_EQ(pass.commits(), 0);
      EXPECT_EQ(f.cell(Shift::Afternoon, 1, 1, 1), 1);
      EXPECT_TRUE(pass.grids().grilaclase == classes) << "the lifted hour is back";
    } else {
      EXPECT_EQ(pass.commits(), 1);
      EXPECT_EQ(f.cell(Shift::Afternoon, 1, 1, 1), 2);
      EXPECT_EQ(f.cell(Shift::Afternoon, 2, 3, 1), 1);
      // L.txt: class 1 of the afternoon is class 5 of the day, hour 3 is row 5 + 3.
      TimetableMatrix l = makeTimetableMatrix("L");
      readWholeDay(f.wf(), f.sizes(), l);
      EXPECT_EQ(l(1, 6, 5), 2);
      EXPECT_EQ(l(2, 8, 5), 1);
    }
  }
}

TEST(Phase3Pass, ACaseThatEndsWithoutACommitPutsTheLiftedHourBack) {
  Phase3Fixture f;
  // 1's only partner hour is on the day 1 already teaches the class: every trial clashes.
  f.morning(1, 1, 1, 1).morning(1, 3, 1, 2).morning(1, 5, 1, 2).morning(2, 1, 2, 1);
  Phase3Pass& pass = f.setUp();
  ASSERT_TRUE(f.ready());
  const auto classes = pass.grids().grilaclase;
  const auto map = pass.grids().hartainstructori;
  pass.firstLevelCase(1, 1);
  EXPECT_EQ(pass.commits(), 0);
  EXPECT_TRUE(pass.grids().grilaclase == classes);
  EXPECT_TRUE(pass.grids().hartainstructori == map);
}

TEST(Phase3Pass, OverTheReturnLimitTheWalkDropsThePendingCaseAndGoesOnWithTheNextInstructor) {
  Phase3Fixture f;
  gapSchool(f, 4);
  Phase3Pass& pass = f.setUp();
  ASSERT_TRUE(f.ready());
  InstructorWalk& w = pass.walkState();
  w.instructoranaliza = 1;
  w.nrrevenire = 4 * 2;
  pass.caseState().nivelcautare = 1;
  pass.caseState().alegere2 = 'R';
  EXPECT_TRUE(pass.returnPoint(false));
  EXPECT_EQ(w.instructoranaliza, 2);
  EXPECT_EQ(pass.caseState().nivelcautare, 0);
  EXPECT_NE(pass.caseState().alegere2, 'R');
  // Past the last instructor the walk closes with the counts after it.
  w.instructoranaliza = 4;
  w.nrrevenire = 100;
  EXPECT_FALSE(pass.returnPoint(false));
  EXPECT_EQ(f.run().dupaexecutie, 1);
}

TEST(Phase3Pass, CandidateConditionsGroupsAvailabilityFreeDaysAndFixedOptions) {
  Phase3Fixture f;
  f.morning(1, 1, 1, 1).morning(2, 2, 1, 2).morning(2, 2, 3, 3);
  // Group 1: instructors 1 and 3, at most 1 at a time; group 2 has one member and empty fields.
  f.groups({{{1, 3}, 1}, {{4}, 1}});
  Phase3Pass& pass = f.setUp();
  ASSERT_TRUE(f.ready());
  // 1 would take day 2 row 2, where 3 teaches class 3: group 1 is over its limit.
  const Candidate k = test::flaggedCandidate(pass, 1, 1, 1, 2, 7);
  EXPECT_EQ(k.flags[GI1], 1);
  EXPECT_EQ(k.flags[GI2], 0);  // a member field of 0 matches no empty class
  EXPECT_EQ(k.mark, 1);

  // Availability by whole-day row, free days and fixed options of the partner.
  f.program().data.disponibilitate(2, 1, 1) = Variant::fromText("n");
  Candidate k2;
  k2.ci = 2;
  k2.pz = 7;
  pass.flagCandidate(k2);
  EXPECT_EQ(k2.flags[OL2], 1);
  EXPECT_EQ(k2.flags[M1] + k2.flags[M2], 0);
}

// The scan hands over the first busy hour of each day, then, at the day's end, the last busy
// hour after it (0 when there is none); an instructor without hours hands over once, with the
// position left from before. Nobody else teaches the classes here, so no case changes anything.
TEST(Phase3Pass, TheScanHandsOverTheFirstAndTheLastBusyHourOfEveryDay) {
  Phase3Fixture f;  // 2 days of 5 morning hours, 4 instructors
  f.morning(1, 2, 1, 1).morning(1, 4, 2, 1).morning(2, 3, 3, 1);
  Phase3Pass& pass = f.setUp();
  ASSERT_TRUE(f.ready());
  std::vector<std::pair<int, int>> handed;  // (instructor, position)
  bool going = pass.returnPoint(true);
  while (going) {
    handed.emplace_back(pass.walkState().instructoranaliza, pass.walkState().pozitiealeasa);
    going = pass.returnPoint(false);
  }
  EXPECT_EQ(handed, (std::vector<std::pair<int, int>>{{1, 2}, {1, 4}, {1, 8}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
  EXPECT_EQ(pass.commits(), 0);
  EXPECT_EQ(f.run().dupaexecutie, 1);
}

// A chain whose second level finds nothing acceptable: the second level is given up ("R"), and
// the walk takes the first level of the same case up again.
TEST(Phase3Pass, ASecondLevelGivenUpTakesTheFirstLevelOfTheCaseUpAgain) {
  Phase3Fixture f(chainSizes());
  // As in the chain above, but the third instructor also teaches class 1 on day 1: the only
  // second-level row judged would bring him to a second hour of it that day.
  chainSchool(f);
  f.morning(1, 3, 1, 3);
  const std::string files = test::digestTimetableFiles(f.program().folder);
  Phase3Pass& pass = f.setUp();
  ASSERT_TRUE(f.ready());
  pass.firstLevelCase(1, 1);
  ASSERT_EQ(pass.caseState().nivelcautare, 1);
  ASSERT_EQ(pass.caseState().instructormutat, 2);

  EXPECT_TRUE(pass.returnPoint(false));
  EXPECT_EQ(pass.caseState().alegere2, 'R');
  EXPECT_EQ(pass.caseState().nivelcautare, 0);
  EXPECT_EQ(pass.commits(), 0);

  // Taken up again: the first instructor, his hour and class, and the first level opens the
  // second once more.
  EXPECT_TRUE(pass.returnPoint(false));
  EXPECT_EQ(pass.caseState().instructorinitial, 1);
  EXPECT_EQ(pass.caseState().pozitieinitiala, 1);
  EXPECT_EQ(pass.caseState().alegere1, 'T');
  EXPECT_EQ(pass.caseState().nivelcautare, 1);
  EXPECT_EQ(pass.commits(), 0);
  EXPECT_EQ(test::digestTimetableFiles(f.program().folder), files);
}

// The free days (DI.txt records 51..) and the fixed options (B.txt) of both instructors of a
// candidate: the moved one at the position he would take, the partner at the moved hour.
TEST(Phase3Pass, CandidateConditionsFreeDaysAndFixedOptionsOfEitherInstructor) {
  struct Case {
    const char* what;
    int instructor;  // 1 the moved one, 2 the partner
    int freeDay;     // 0: none
    bool fixed;
    CandidateFlag flag;
  } cases[] = {
      {"the moved instructor's free day is the target's", 1, 2, false, ZL1},
      {"the partner's free day is the moved hour's", 2, 1, false, ZL2},
      {"the moved instructor has fixed options", 1, 0, true, OF1},
      {"the partner has fixed options", 2, 0, true, OF2},
      {"another day is free: nothing", 1, 1, false, kCandidateFlags},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Phase3Fixture f;
    f.morning(1, 1, 1, 1).morning(2, 2, 1, 2);
    WorkingFiles& wf = f.wf();
    if (c.freeDay != 0) {
      wf.get(WorkingFile::DI, 50 + c.instructor);
      wf.recdi.setNumber(6 + c.freeDay, c.freeDay);
      wf.put(WorkingFile::DI, 50 + c.instructor);
    }
    if (c.fixed) {
      wf.get(WorkingFile::B, c.instructor);
      wf.recb.setNumber(1, 1);
      wf.put(WorkingFile::B, c.instructor);
    }
    Phase3Pass& pass = f.setUp();
    ASSERT_TRUE(f.ready());
    liftCase(pass, 1, 1, 1);          // day 1, hour 1
    Candidate cand = tableRow(2, 7);  // day 2, hour 2
    pass.flagCandidate(cand);
    for (int flag = 0; flag < kCandidateFlags; ++flag)
      EXPECT_EQ(cand.flags[flag], flag == c.flag ? 1 : 0) << "flag " << flag;
    EXPECT_EQ(cand.mark, c.flag == kCandidateFlags ? 0 : 1);
  }
}

// An extended morning's extension row (the hour after the morning's last) is never the place
// of an exchange: nothing is written and the lifted hour is back; the rows before it are.
TEST(Phase3Pass, AMorningExchangeOnTheExtensionRowIsNotWritten) {
  struct Case {
    int targetHour;
    bool written;
  } cases[] = {{6, false}, {3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targetHour);
    TinySizes s;
    s.extendedMorning = 1;  // 5 hours and the extension row 6
    Phase3Fixture f(s);
    f.morning(1, 1, 1, 1).morning(2, c.targetHour, 1, 2);
    Phase3Pass& pass = f.setUp();
    ASSERT_TRUE(f.ready());
    const auto classes = pass.grids().grilaclase;
    const auto map = pass.grids().hartainstructori;
    liftCase(pass, 1, 1, 1);
    pass.commit(tableRow(2, f.sizes().grid(Shift::Morning).position(2, c.targetHour)));
    EXPECT_EQ(pass.commits(), c.written ? 1 : 0);
    EXPECT_EQ(f.cell(Shift::Morning, 1, 1, 1), c.written ? 2 : 1);
    EXPECT_EQ(f.cell(Shift::Morning, 2, c.targetHour, 1), c.written ? 1 : 2);
    if (!c.written) {
      EXPECT_TRUE(pass.grids().grilaclase == classes);
      EXPECT_TRUE(pass.grids().hartainstructori == map);
    }
    EXPECT_TRUE(test::shiftFilesAgreeWithL(f.program().folder).empty());
  }
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST(Phase3SetUp, OverviewGridInOneBlockUpTo40ClassesAndTwoAbove) {
  struct Case {
    int classes;
    double firstRow, row21;
  } cases[] = {{40, 2700 + 120, 2700 + 21 * 120}, {41, 2450 + 120, 5100 + 120}};
  for (const Case& c : cases) {
    test::TinySizes s;
    s.morningClasses = c.classes;
    test::Phase3Fixture f(s);
    f.setUp();
    ASSERT_TRUE(f.ready());
    EXPECT_EQ(f.run().overview.rowY(1), c.firstRow) << c.classes;
    EXPECT_EQ(f.run().overview.rowY(21), c.row21) << c.classes;
    // Days of 5 rows: X0 = (16000 - 160 * 10) / 2 - 1500.
    EXPECT_EQ(f.run().overview.x0, 5700);
  }
}

TEST(Phase3SetUp, EarlyEnds) {
  {
    // No instructors in DI.txt: nothing is drawn.
    test::TinySizes s;
    s.instructors = 0;
    test::Phase3Fixture f(s);
    ScriptedScreen screen;
    f.program().results.modferestre = 3;
    EXPECT_EQ(runPhase3(f.program(), screen).end, Phase3End::NothingSaved);
    EXPECT_TRUE(screen.events.empty());
  }
  {
    // The afternoon of a school without afternoon hours: the counts before, then the end.
    test::Phase3Fixture f;
    f.morning(1, 1, 1, 1);
    ScriptedScreen screen;
    f.program().results.modferestre = 4;
    EXPECT_EQ(runPhase3(f.program(), screen).end, Phase3End::NoAfternoon);
    EXPECT_TRUE(screen.printed("before execution of program :"));
    EXPECT_FALSE(screen.printed("after execution of program :"));
  }
}

}  // namespace
}  // namespace kv
