// The whole-day map: couplings and optional subjects, the classes of L.txt, the cells an accepted
// exchange changes, and the single L.txt and V.txt / W.txt cell writes.

#include "exchange/position_map.h"

#include <gtest/gtest.h>

#include "exchange/exchange_conditions.h"
#include "exchange_fixture.h"

namespace kv {
namespace {

void coupling(SchoolData& d, int k, int day, int hour1, int hour2, int i1, int i2, int code) {
  d.cuplajzi(k) = Variant::fromNumber(day);
  d.cuplajora1(k) = Variant::fromNumber(hour1);
  d.cuplajora2(k) = Variant::fromNumber(hour2);
  d.cuplajinstr1(k) = Variant::fromNumber(i1);
  d.cuplajinstr2(k) = Variant::fromNumber(i2);
  d.cuplajcod(k) = Variant::fromNumber(code);
}

TEST(PositionMap, CouplingsAndOptionalsMarkTheirInstructors) {
  test::ExchangeFolder folder({5, 6, 6, 2, 2, 10});
  const ExchangeGeometry g = folder.geometry(Shift::Morning);
  SchoolData d;
  d.nrcuplaje = Variant::fromNumber(3);
  coupling(d, 1, 2, 3, 0, 4, 5, 201);
  // Day 0: the first hour lies before the week and is skipped; so is the second, and only it.
  coupling(d, 2, 0, 3, 2, 6, 7, 202);
  coupling(d, 3, 1, 1, 2, 8, 9, 203);
  d.nroptionale = Variant::fromNumber(1);
  d.optionalzi(1) = Variant::fromNumber(3);
  d.optionalora1(1) = Variant::fromNumber(2);
  d.optionalinstr(1)(1) = Variant::fromNumber(2);
  d.optionalinstr(7)(1) = Variant::fromNumber(3);
  d.optionalcod(1) = Variant::fromNumber(401);
  PositionMap map;
  map.grilazi(5, 1) = 9;  // cleared first
  map.markCouplingsAndOptionals(d, g);
  EXPECT_EQ(map.at(5, 1), 0);
  EXPECT_EQ(map.at(12 + 3, 4), 201);
  EXPECT_EQ(map.at(12 + 3, 5), 201);
  EXPECT_EQ(map.at(1, 8), 203);
  EXPECT_EQ(map.at(2, 9), 203);  // marked although an earlier coupling's hour lay before the week
  EXPECT_EQ(map.at(24 + 2, 2), 401);
  EXPECT_EQ(map.at(24 + 2, 3), 401);
  for (int p = 1; p <= 60; ++p) {
    EXPECT_EQ(map.at(p, 6), 0);
    EXPECT_EQ(map.at(p, 7), 0);
  }
}

TEST(PositionMap, LoadsTheClassesOfLAndReadsTheWholeFirstBlock) {
  // 21 classes (20 + 1): two records a position, only field 1 of the second is read.
  test::ExchangeFolder folder({1, 2, 1, 20, 1, 30});
  const ExchangeGeometry g = folder.geometry(Shift::Afternoon);
  folder.cell(WorkingFile::L, 3, 4, 12);  // position 2, class 4
  folder.cell(WorkingFile::L, 4, 1, 13);  // position 2, class 21
  folder.cell(WorkingFile::L, 4, 2, 14);  // class 22: beyond the last class, not read
  PositionMap map;
  map.loadFromL(folder.wf(), g, 21);
  EXPECT_EQ(map.at(2, 12), 4);
  EXPECT_EQ(map.at(2, 13), 21);
  EXPECT_EQ(map.at(2, 14), 0);
  EXPECT_EQ(map.at(2, 0), 20);  // the empty cells land in column 0, which nothing reads
}

TEST(PositionMap, AnAcceptedExchangeMovesTheClassBetweenTheInstructors) {
  test::ExchangeFolder folder({5, 6, 6, 2, 2, 10});
  const ExchangeGeometry g = folder.geometry(Shift::Afternoon);
  PositionMap map;
  // Level I, class 1 of the afternoon (whole-day class 3): B taught it at shift position 2
  // (whole-day 8), the target is shift position 9 (day 2 hour 3, whole-day 21).
  map.grilazi(8, 5) = 3;
  map.applyFirstLevel(g, 1, 4, 9, 5, 2);
  EXPECT_EQ(map.at(21, 5), 3);
  EXPECT_EQ(map.at(8, 4), 3);
  EXPECT_EQ(map.at(8, 5), 0);
  // Level II: A takes pz1 from B, B takes pz2 from C, C takes the target.
  PositionMap two;
  two.grilazi(8, 5) = 3;
  two.grilazi(9, 6) = 3;
  two.grilazi(21, 4) = 7;
  two.applySecondLevel(g, 1, 4, 5, 6, 2, 3, 9, true);
  EXPECT_EQ(two.at(8, 4), 3);
  EXPECT_EQ(two.at(8, 5), 0);
  EXPECT_EQ(two.at(9, 5), 3);
  EXPECT_EQ(two.at(9, 6), 0);
  EXPECT_EQ(two.at(21, 6), 3);
  EXPECT_EQ(two.at(21, 4), 0);  // the phase III form frees A's old cell as well
}

TEST(PositionMap, CellWritesGoToTheRecordAndFieldOfTheLayout) {
  // 45 classes: three records a row; 12 rows a day.
  test::ExchangeFolder folder({5, 6, 6, 20, 25, 30});
  const ExchangeGeometry g = folder.geometry(Shift::Afternoon);
  writeLCell(folder.wf(), g, 2, 1, 21, 17);
  tipcelule rec;
  folder.wf().get(WorkingFile::L, 38, rec);
  EXPECT_EQ(rec.number(1), 17);
  // W.txt: 25 classes, two records a row; class 21 at position 3 is record 6 field 1.
  writeShiftCell(folder.wf(), g, 3, 21, 9);
  folder.wf().get(WorkingFile::W, 6, rec);
  EXPECT_EQ(rec.number(1), 9);
  EXPECT_EQ(rec.text(1), "9   ");
}

TEST(ExchangeGuards, ExtensionRowsAndTheSharedRow) {
  struct Case {
    Shift shift;
    int extendedMorning, extendedAfternoon, row;
    RowGuard expected;
  } cases[] = {
      {Shift::Afternoon, 0, 1, 6, RowGuard::RejectCase}, {Shift::Afternoon, 0, 1, 7, RowGuard::Pass},
      {Shift::Afternoon, 1, 0, 6, RowGuard::Pass},       {Shift::Morning, 1, 0, 7, RowGuard::GiveUpHour},
      {Shift::Morning, 0, 1, 7, RowGuard::Pass},         {Shift::Morning, 1, 1, 6, RowGuard::Pass},
  };
  for (const Case& c : cases) {
    test::ExchangeFolder folder({5, 6, 6, 2, 2, 10, c.extendedMorning, c.extendedAfternoon});
    EXPECT_EQ(extensionRowGuard(folder.geometry(c.shift), c.row), c.expected);
  }
}

TEST(ExchangeGuards, TheShiftOverlapAtTheRowsBothShiftsTeachAt) {
  // 6 + 6 hours, 2 morning and 2 afternoon classes. Instructor 4 teaches a class of the other
  // shift on day 2 (read from its file as a run reads it); the guard asks about him, or about
  // instructor 5, placed at an hour of the run's shift. An extended morning's extra row 7 is the
  // afternoon's first hour, or its second when the afternoon is extended too; an extended
  // afternoon's first hour is row 6, the morning's last.
  struct Case {
    const char* name;
    int extendedMorning, extendedAfternoon;
    Shift run;
    int otherDay, otherHour;  // the lesson of instructor 4 in the other shift
    int who, hour;            // placed at (day 2, hour) of the run's shift
    bool clash;
  } cases[] = {
      {"no extension: the afternoon's first hour after the morning's last", 0, 0, Shift::Afternoon, 2, 6, 4, 1, false},
      {"no extension: the morning's last hour", 0, 0, Shift::Morning, 2, 1, 4, 6, false},
      {"extended morning: afternoon hour 1 on its extra row", 1, 0, Shift::Afternoon, 2, 7, 4, 1, true},
      {"extended morning: afternoon hour 1, he teaches a day earlier", 1, 0, Shift::Afternoon, 1, 7, 4, 1, false},
      {"extended morning: afternoon hour 1, another instructor", 1, 0, Shift::Afternoon, 2, 7, 5, 1, false},
      {"extended morning: afternoon hour 1, he teaches the morning's hour 6", 1, 0, Shift::Afternoon, 2, 6, 4, 1, false},
      {"extended morning: afternoon hour 2", 1, 0, Shift::Afternoon, 2, 7, 4, 2, false},
      {"extended morning: morning hour 7 against the afternoon's first", 1, 0, Shift::Morning, 2, 1, 4, 7, true},
      {"extended morning: morning hour 6", 1, 0, Shift::Morning, 2, 1, 4, 6, false},
      {"extended afternoon: morning hour 6 against its first hour", 0, 1, Shift::Morning, 2, 1, 4, 6, true},
      {"extended afternoon: morning hour 6 against its second hour", 0, 1, Shift::Morning, 2, 2, 4, 6, false},
      {"extended afternoon: morning hour 5", 0, 1, Shift::Morning, 2, 1, 4, 5, false},
      // An afternoon run never takes a case with a cell on its extra row (the evaluation rejects
      // it), so the commit does not look there.
      {"extended afternoon: afternoon hour 1 on the morning's hour 6", 0, 1, Shift::Afternoon, 2, 6, 4, 1, false},
      {"extended afternoon: afternoon hour 2, no morning row 7", 0, 1, Shift::Afternoon, 2, 6, 4, 2, false},
      {"both extended: afternoon hour 2 on the morning's extra row", 1, 1, Shift::Afternoon, 2, 7, 4, 2, true},
      {"both extended: morning hour 6 against the afternoon's first", 1, 1, Shift::Morning, 2, 1, 4, 6, true},
      {"both extended: morning hour 7 against the afternoon's second", 1, 1, Shift::Morning, 2, 2, 4, 7, true},
      {"both extended: morning hour 7, he teaches the afternoon's first", 1, 1, Shift::Morning, 2, 1, 4, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::HandTimetable folder({5, 6, 6, 2, 2, 10, c.extendedMorning, c.extendedAfternoon});
    const Shift other = c.run == Shift::Morning ? Shift::Afternoon : Shift::Morning;
    folder.lesson(other, c.otherDay, c.otherHour, 2, 4);
    const ExchangeGeometry g = makeExchangeGeometry(folder.sizes(), c.run);
    ExchangeGrids grids;
    grids.loadOtherShift(folder.wf(), g);
    EXPECT_EQ(shiftOverlap(g, grids, c.who, g.hours() + c.hour), c.clash);
  }
}

}  // namespace
}  // namespace kv
