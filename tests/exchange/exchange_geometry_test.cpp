// Positions, whole-day rows and record numbers of an exchange run.

#include <gtest/gtest.h>

#include <vector>

#include "exchange/exchange_grids.h"
#include "exchange_fixture.h"

namespace kv {
namespace {

// A position counts the hours of the week day by day from 1, so its day is (position - 1) / rows +
// 1 and its hour (position - 1) % rows + 1: 7 with 6 rows gives day 2, hour 1. A position past the
// sixth day, such as 37 with 6 rows, gives {0, 0} instead of a seventh day.
TEST(ExchangeGeometry, DayAndHourOfAPosition) {
  struct Case {
    int position, rows;
    DayHour expected;
  } cases[] = {{6, 6, {1, 6}}, {7, 6, {2, 1}}, {1, 7, {1, 1}}, {36, 6, {6, 6}}, {37, 6, {0, 0}}, {30, 5, {6, 5}}};
  for (const Case& c : cases)
    EXPECT_EQ(ExchangeGeometry::dayHour(c.position, c.rows), c.expected) << c.position << " / " << c.rows;
}

// The whole day has 6 + 6 = 12 rows whatever the extensions. An extended afternoon gains its hour
// at the front, so its hour 1 shares row 6 with the morning's last hour; an extended morning
// leaves the afternoon's start at row 7. On day 2 these become 12 + 6 = 18 and 12 + 7 = 19.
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
    // The two morning classes come first in the whole-day numbering, so afternoon class 1 is 2 +
    // 1.
    EXPECT_EQ(g.wholeDayClass(1), 3);
  }
  // The extended morning has 7 hours but the day keeps 12 rows, so shift position 14 (day 2, hour
  // 7) falls on whole-day position 19, the same one as the afternoon's first hour that day.
  test::ExchangeFolder folder({5, 6, 6, 2, 2, 10, 1, 0});
  const ExchangeGeometry m = folder.geometry(Shift::Morning);
  EXPECT_EQ(m.hours(), 7);
  EXPECT_EQ(m.wholeDayPosition(7 + 7), 12 + 7);  // the morning's extension row of day 2
  EXPECT_EQ(m.wholeDayClass(2), 2);
}

// Shift positions and whole-day positions both ways, on the figures of the windows' texts.
TEST(ExchangeGeometry, PositionsBothWays) {
  struct Case {
    const char* figure;
    Shift shift;
    int morningHours, afternoonHours, extendedMorning, extendedAfternoon;
    int position;
    DayHour dh;
    int wholeDay;  // its whole-day position, which comes back to the position
  } cases[] = {
      {"7 morning rows: Tuesday's third row", Shift::Morning, 7, 6, 0, 0, 10, {2, 3}, 13 + 3},
      {"afternoon 7 + 6 rows: Tuesday row 4", Shift::Afternoon, 7, 6, 0, 0, 10, {2, 4}, 24},
      {"extended afternoon: its row 1 is whole-day row 7", Shift::Afternoon, 7, 6, 0, 1, 1, {1, 1}, 7},
      {"morning of 7: position 15", Shift::Morning, 7, 6, 0, 0, 15, {3, 1}, 26 + 1},
      {"morning of 7: position 7", Shift::Morning, 7, 6, 0, 0, 7, {1, 7}, 7},
      {"morning of 7: position 8", Shift::Morning, 7, 6, 0, 0, 8, {2, 1}, 13 + 1},
      {"6 morning rows, afternoon extended", Shift::Afternoon, 6, 6, 0, 1, 1, {1, 1}, 6},
      {"6 morning rows, afternoon not extended", Shift::Afternoon, 6, 6, 0, 0, 1, {1, 1}, 7},
      {"afternoon 7 + 6: position 1", Shift::Afternoon, 7, 6, 0, 0, 1, {1, 1}, 8},
      {"afternoon 7 + 6: position 7", Shift::Afternoon, 7, 6, 0, 0, 7, {2, 1}, 13 + 8},
      {"an extended morning's extension row on day 2", Shift::Morning, 6, 6, 1, 0, 14, {2, 7}, 12 + 7},
      {"both extended: the afternoon starts on the last morning row", Shift::Afternoon, 5, 5, 1, 1, 7, {2, 1}, 10 + 5},
      {"both extended: the afternoon's last hour", Shift::Afternoon, 5, 5, 1, 1, 12, {2, 6}, 10 + 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.figure);
    test::ExchangeFolder folder(
        {6, c.morningHours, c.afternoonHours, 2, 2, 10, c.extendedMorning, c.extendedAfternoon});
    const ExchangeGeometry g = folder.geometry(c.shift);
    EXPECT_EQ(g.dayHour(c.position), c.dh);
    EXPECT_EQ(g.wholeDayPosition(c.position), c.wholeDay);
    EXPECT_EQ(g.shiftPositionOf(c.wholeDay), c.position);
    // The same inverse by day and row: taking off the rows of the earlier days leaves the row
    // within the day. For whole-day position 21 with 13 rows a day, 21 - 13 = row 8, the
    // afternoon's hour 1 after 7 morning rows.
    EXPECT_EQ(g.shiftPosition(c.dh.day, c.wholeDay - (c.dh.day - 1) * g.wholeDayRows()), c.position);
  }
  // Whole-day rows that are no hour of the shift.
  test::ExchangeFolder folder({6, 5, 5, 1, 1, 10, 1, 1});
  // With 5 + 5 hours and both shifts extended, the afternoon begins at row 5 and the morning ends
  // at row 6. Rows 4 and 7 therefore lie just outside their shift and give 0, which is no valid
  // position.
  const ExchangeGeometry afternoon = folder.geometry(Shift::Afternoon);
  EXPECT_EQ(afternoon.shiftPosition(2, 4), 0);
  const ExchangeGeometry morning = folder.geometry(Shift::Morning);
  EXPECT_EQ(morning.shiftPosition(2, 6), 6 + 6) << "the extended morning's sixth row";
  EXPECT_EQ(morning.shiftPosition(2, 7), 0);
}

// The added row is the last of an extended morning and the first of an extended afternoon.
// Extending the other shift marks nothing here.
TEST(ExchangeGeometry, TheRowAnExtensionAdds) {
  struct Case {
    Shift shift;
    int extendedMorning, extendedAfternoon;
    std::vector<int> onIt;  // of positions 1..14 of a 2-day week
  } cases[] = {
      {Shift::Morning, 1, 0, {7, 14}},  {Shift::Morning, 0, 1, {}},   {Shift::Morning, 1, 1, {7, 14}},
      {Shift::Afternoon, 0, 1, {1, 8}}, {Shift::Afternoon, 1, 0, {}}, {Shift::Afternoon, 1, 1, {1, 8}},
      {Shift::Morning, 0, 0, {}},       {Shift::Afternoon, 0, 0, {}},
  };
  for (const Case& c : cases) {
    test::ExchangeFolder folder({2, 6, 6, 2, 2, 10, c.extendedMorning, c.extendedAfternoon});
    const ExchangeGeometry g = folder.geometry(c.shift);
    std::vector<int> onIt;
    // The bound follows the shift's own length: 2 x 7 = 14 positions when it is extended, 2 x 6 =
    // 12 when not.
    for (int p = 1; p <= g.positions(); ++p)
      if (g.onExtensionRow(p)) onIt.push_back(p);
    EXPECT_EQ(onIt, c.onIt) << (c.shift == Shift::Morning ? "morning " : "afternoon ") << c.extendedMorning
                            << c.extendedAfternoon;
  }
}

// A record holds 20 classes, so the 70 afternoon classes take 4 records per position or per
// instructor. Class 61 is in the fourth and class 41 in the third; the 10 morning classes fit in
// one, which makes the record number equal to the instructor's.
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

// The limit applies to the whole day's positions, not the shift's: the morning alone would have
// only 6 x 8 = 48.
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

// The afternoon's 2 hours plus the extension make 3 rows a day, and its hour 1 shares row 3 with
// the morning's last hour.
TEST(ExchangeGrids, WholeDayModePutsTheExtendedAfternoonsFirstHourOnRowM0) {
  test::ExchangeFolder folder({2, 3, 2, 1, 1, 10, 0, 1});
  // W.txt: 3 rows a day; day 2 hour 1 is record 4.
  folder.cell(WorkingFile::W, 4, 1, 6);
  folder.cell(WorkingFile::V, 5, 1, 4);  // day 2, hour 2 of the morning
  const ExchangeGeometry g = folder.geometry(Shift::Afternoon);
  ExchangeGrids grids;
  // Both loads use the afternoon's geometry; the shift argument selects the file. The second load
  // must keep what the first one entered, as the morning cell is checked after both.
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
  // The exception is caught by hand because the text matters too: it must name the file, record
  // and field. With one record per position, record 2 field 2 is class 2 at hour 2.
  try {
    grids.load(folder.wf(), folder.geometry(Shift::Morning), Shift::Morning, GridMode::Shift);
    FAIL() << "no fault";
  } catch (const RecordsError& e) {
    EXPECT_NE(std::string(e.what()).find("V.txt record 2 field 2"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace kv
