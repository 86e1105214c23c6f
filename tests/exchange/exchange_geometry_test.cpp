// Positions, whole-day rows and record numbers of an exchange run.

#include <gtest/gtest.h>

#include "exchange/exchange_grids.h"
#include "exchange_fixture.h"

namespace kv {
namespace {

TEST(ExchangeGeometry, DayAndHourOfAPosition) {
  struct Case {
    int position, rows;
    DayHour expected;
  } cases[] = {{6, 6, {1, 6}}, {7, 6, {2, 1}}, {1, 7, {1, 1}}, {36, 6, {6, 6}}, {37, 6, {0, 0}}, {30, 5, {6, 5}}};
  for (const Case& c : cases)
    EXPECT_EQ(ExchangeGeometry::dayHour(c.position, c.rows), c.expected) << c.position << " / " << c.rows;
}

TEST(ExchangeGeometry, AfternoonHoursFollowTheMorningRowsOfTheWholeDay) {
  struct Case {
    int extendedMorning, extendedAfternoon;
    int hours;           // H of the afternoon shift
    int firstRow;        // whole-day row of afternoon hour 1
    int positionOfDay2;  // whole-day position of afternoon hour 1 on day 2
  } cases[] = {{0, 0, 6, 7, 19}, {0, 1, 7, 6, 18}, {1, 0, 6, 7, 19}, {1, 1, 7, 6, 18}};
  for (const Case& c : cases) {
    test::ExchangeFolder folder({5, 6, 6, 2, 2, 10, c.extendedMorning, c.extendedAfternoon});
    const ExchangeGeometry g = folder.geometry(Shift::Afternoon);
    EXPECT_EQ(g.hours(), c.hours);
    EXPECT_EQ(g.wholeDayRow(1), c.firstRow);
    EXPECT_EQ(g.wholeDayPosition(g.hours() + 1), c.positionOfDay2);
    EXPECT_EQ(g.wholeDayClass(1), 3);
  }
  test::ExchangeFolder folder({5, 6, 6, 2, 2, 10, 1, 0});
  const ExchangeGeometry m = folder.geometry(Shift::Morning);
  EXPECT_EQ(m.hours(), 7);
  EXPECT_EQ(m.wholeDayPosition(7 + 7), 12 + 7);  // the morning's extension row of day 2
  EXPECT_EQ(m.wholeDayClass(2), 2);
}

TEST(ExchangeGeometry, RecordsOfTheHoursAndTimetableFiles) {
  test::ExchangeFolder folder({6, 6, 6, 10, 70, 50});
  const ExchangeGeometry g = folder.geometry(Shift::Afternoon);
  EXPECT_EQ(shiftRecord(g, 9, 61), (9 - 1) * 4 + 4);
  EXPECT_EQ(shiftRecord(g, 1, 1), 1);
  EXPECT_EQ(hoursRecord(g, 3, 41), (3 - 1) * 4 + 3);
  EXPECT_EQ(hoursRecordCount(g), 50 * 4);
  const ExchangeGeometry m = folder.geometry(Shift::Morning);
  EXPECT_EQ(hoursRecord(m, 3, 7), 3);
  EXPECT_EQ(hoursRecordCount(m), 50);
}

TEST(ExchangeGeometry, AWeekBeyondTheTablesIsRefused) {
  test::ExchangeFolder folder({6, 8, 7, 2, 2, 10});  // 6 x 15 = 90 positions
  EXPECT_THROW(folder.geometry(Shift::Morning), RecordsError);
}

TEST(ExchangeGrids, A21ClassShiftReadsTwoRecordsARowAndEnters40Classes) {
  test::ExchangeFolder folder({1, 2, 0, 21, 0, 30});
  // Position 2 (day 1, hour 2): record 3 holds classes 1..20, record 4 classes 21..40.
  folder.cell(WorkingFile::V, 3, 5, 7);
  folder.cell(WorkingFile::V, 4, 1, 8);
  folder.cell(WorkingFile::V, 4, 3, 9);  // class 23, beyond the class count
  const ExchangeGeometry g = folder.geometry(Shift::Morning);
  ExchangeGrids grids;
  grids.load(folder.wf(), g, Shift::Morning, GridMode::Shift);
  EXPECT_EQ(grids.grilaclase(1, 2, 5), 7);
  EXPECT_EQ(grids.grilaclase(1, 2, 21), 8);
  EXPECT_EQ(grids.grilaclase(1, 2, 23), 9);
  EXPECT_EQ(grids.hartainstructori(2, 7), 5);
  EXPECT_EQ(grids.hartainstructori(2, 9), 23);
  EXPECT_EQ(grids.classCell(g, 2, 21), 8);
}

TEST(ExchangeGrids, WholeDayModePutsTheExtendedAfternoonsFirstHourOnRowM0) {
  test::ExchangeFolder folder({2, 3, 2, 1, 1, 10, 0, 1});
  // W.txt: 3 rows a day; day 2 hour 1 is record 4.
  folder.cell(WorkingFile::W, 4, 1, 6);
  folder.cell(WorkingFile::V, 5, 1, 4);  // day 2, hour 2 of the morning
  const ExchangeGeometry g = folder.geometry(Shift::Afternoon);
  ExchangeGrids grids;
  grids.load(folder.wf(), g, Shift::Morning, GridMode::WholeDay);
  grids.load(folder.wf(), g, Shift::Afternoon, GridMode::WholeDay);
  EXPECT_EQ(grids.grilaclasezi(2, 3, 2), 6);  // row M0 = 3, class 1 + 1 morning class
  EXPECT_EQ(grids.grilaclasezi(2, 2, 1), 4);
  EXPECT_EQ(grids.hartainstructori(4, 6), 0);  // the whole-day mode leaves the shift map alone
}

TEST(ExchangeGrids, ACodeBeyond501IsAFaultNamingTheCell) {
  test::ExchangeFolder folder({1, 2, 0, 2, 0, 10});
  folder.cell(WorkingFile::V, 2, 2, 777);
  ExchangeGrids grids;
  try {
    grids.load(folder.wf(), folder.geometry(Shift::Morning), Shift::Morning, GridMode::Shift);
    FAIL() << "no fault";
  } catch (const RecordsError& e) {
    EXPECT_NE(std::string(e.what()).find("V.txt record 2 field 2"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace kv
