// Emptying the options tables and writing the couplings and optional subjects into them.

#include "options/couplings_step.h"

#include <gtest/gtest.h>

#include "options/emptying.h"
#include "options/memory_cells.h"
#include "options/step_school.h"

namespace kv {
namespace {

using test::CellWrite;
using test::MemoryCells;
using test::StepSchool;

TEST(Emptying, ClearsRowsOneToFourteenOfTheSchoolsClassesOnAllSixDaysHourRowInnermost) {
  struct Case {
    int classes;
    std::size_t writes;
  };
  for (const Case& k : {Case{0, 0}, Case{3, 6 * 3 * 14}}) {
    StepSchool school(5, 6, 0, 10, std::vector<std::string>(static_cast<std::size_t>(k.classes), "DI"));
    MemoryCells cells;
    cells.put(6, 3, 4, "17");  // a class beyond the school's keeps its cell
    emptyOptionsTables(school.data(), cells);
    ASSERT_EQ(cells.writes.size(), k.writes) << k.classes << " classes";
    if (k.writes == 0) continue;
    // Day, then class, then hour row: Saturday too, although the school works five days.
    EXPECT_EQ(cells.writes.front(), (CellWrite{1, 0, 1, ""}));
    EXPECT_EQ(cells.writes[13], (CellWrite{1, 13, 1, ""}));
    EXPECT_EQ(cells.writes[14], (CellWrite{1, 0, 2, ""}));
    EXPECT_EQ(cells.writes.back(), (CellWrite{6, 13, 3, ""}));
    EXPECT_EQ(cells.at(6, 3, 4), "17");
  }
}

class CouplingsStep : public ::testing::Test {
 protected:
  StepSchool school{5, 6, 0, 10, {"DI", "DI", "DI"}};
  MemoryCells cells;
  SchoolData& d() { return school.data(); }
  Skipped run() { return addCouplingsAndOptionals(d(), cells); }
};

TEST_F(CouplingsStep, CellsPresentLowerTheirCodesHoursWhateverTheirKind) {
  school.assign(7, 2, 3);
  d().repartizareore(500, 3) = 4;
  cells.put(1, 2, 2, "7");
  cells.put(2, 4, 2, " 7");
  cells.put(3, 1, 3, "500");
  cells.put(3, 2, 1, "-4");  // ignored
  cells.put(6, 1, 1, "7");   // day 6 is beyond the working days: not read
  EXPECT_TRUE(run().empty());
  EXPECT_EQ(d().repartizareore(7, 2), 1);
  EXPECT_EQ(d().repartizareore(500, 3), 3);
  EXPECT_TRUE(cells.writes.empty());  // no coupling, no optional subject: nothing written
}

TEST_F(CouplingsStep, CouplingsThenOptionalSubjectsClassByClassALaterWriteWinning) {
  school.assign(7, 1, 2)
      .coupling(1, 7, 0, 1, 3, 0, 201)  // one hour
      .coupling(2, 7, 0, 2, 4, 5, 202)  // two hours
      .coupling(1, 0, 0, 0, 1, 0, 203)  // no day: not placed
      .coupling(4, 0, 0, 1, 1, 0, 204)  // class beyond the school: kept out of the grids
      .coupling(1, 0, 0, 6, 2, 0, 205)  // Saturday, although the school works five days
      .coupling(3, 0, 0, 1, 6, 0, 0)    // code 0 is written as 0
      .optional({1, 0, 3}, {}, 1, 3, 4, 401);
  cells.put(1, 3, 1, "7");  // an instructor's option under the coupling: counted, then overwritten
  EXPECT_TRUE(run().empty());
  EXPECT_EQ(d().repartizareore(7, 1), 1);
  EXPECT_EQ(cells.writes, (std::vector<CellWrite>{{1, 2, 1, "201"},
                                                  {2, 3, 2, "202"},
                                                  {2, 4, 2, "202"},
                                                  {6, 1, 1, "205"},
                                                  {1, 5, 3, "0"},
                                                  {1, 2, 1, "401"},
                                                  {1, 3, 1, "401"},
                                                  {1, 2, 3, "401"},
                                                  {1, 3, 3, "401"}}));
  EXPECT_EQ(cells.at(1, 3, 1), "401");  // the optional subject over the coupling
}

TEST_F(CouplingsStep, ShiftsAreCountedOnlyForTheExactAbbreviations) {
  StepSchool s(5, 6, 6, 10, {"DI", "di", "Di", "DA", "da", "mo", ""});
  MemoryCells c;
  addCouplingsAndOptionals(s.data(), c);
  EXPECT_EQ(s.data().nrcolectivedi, 2);
  EXPECT_EQ(s.data().nrcolectiveda, 2);
}

TEST_F(CouplingsStep, RecordsOutsideTheGridsAreSkippedAndNamed) {
  school
      .coupling(0, 0, 0, 1, 1, 0, 201)  // a day but no class: would reach the hour-code column
      .coupling(1, 0, 0, 7, 1, 0, 202)  // no such day
      .coupling(1, 0, 0, 1, 0, 0, 203)  // no first hour
      .coupling(1, 0, 0, 1, 7, 0, 204)  // beyond the school's six hour rows
      .coupling(1, 0, 0, 1, 2, 9, 205)
      .coupling(1, 0, 0, 1, 2, 0, 600)  // no cell code
      .optional({1, -1}, {}, 1, 2, 0, 401)
      .optional({2, 90}, {}, 1, 2, 0, 402)
      .coupling(2, 0, 0, 1, 1, 0, 206);  // a sound record after them all
  cells.put(2, 1, 1, "777");             // no cell code in a grid
  const Skipped skipped = run();
  EXPECT_EQ(cells.writes, (std::vector<CellWrite>{{1, 0, 2, "206"}}));
  ASSERT_EQ(skipped.size(), 9u);
  EXPECT_EQ(skipped[0], "options table of day 2, hour row 1, class 1: 777 is no cell code; the cell is not counted");
  EXPECT_EQ(skipped[1], "Tabel cuplaje, record 1: Class 0 is outside 1 to 83; the record is skipped");
  EXPECT_EQ(skipped[2], "Tabel cuplaje, record 2: Day 7 is outside 1 to 6; the record is skipped");
  EXPECT_EQ(skipped[3], "Tabel cuplaje, record 3: Hour1 0 is outside 1 to 6; the record is skipped");
  EXPECT_EQ(skipped[4], "Tabel cuplaje, record 4: Hour1 7 is outside 1 to 6; the record is skipped");
  EXPECT_EQ(skipped[5], "Tabel cuplaje, record 5: Hour2 9 is outside 0 to 6; the record is skipped");
  EXPECT_EQ(skipped[6], "Tabel cuplaje, record 6: Code 600 is outside 0 to 501; the record is skipped");
  EXPECT_EQ(skipped[7], "Tabel optionale, record 1: c2 -1 is outside 0 to 83; the record is skipped");
  EXPECT_EQ(skipped[8], "Tabel optionale, record 2: c2 90 is outside 0 to 83; the record is skipped");
}

TEST_F(CouplingsStep, ARepeatedRunFromTheLoadedAssignmentCountsEachCellOnce) {
  school.assign(7, 2, 3).coupling(1, 0, 0, 1, 1, 0, 201);
  cells.put(1, 2, 2, "7");
  const Array2<Integer> loaded = d().repartizareore;
  run();
  const Array2<Integer> first = d().repartizareore;
  d().repartizareore = loaded;
  run();
  EXPECT_EQ(d().repartizareore(7, 2), 2);
  EXPECT_EQ(first(7, 2), 2);
  EXPECT_EQ(cells.at(1, 1, 1), "201");
}

}  // namespace
}  // namespace kv
