// The extended zone filled with accepting instructors, and the hours left it works from.

#include "options/extended_zone.h"

#include <gtest/gtest.h>

#include "options/memory_cells.h"
#include "options/step_school.h"

namespace kv {
namespace {

using test::MemoryCells;
using test::StepSchool;

// Five days, the morning of 6 hours extended (row 7), morning classes with the free hours
// given, instructors 1..n all accepting with hours in every class.
struct Zone {
  StepSchool school;
  FreeHours free;
  MemoryCells cells;
  std::vector<std::string> answers;
  Zone(const std::vector<int>& freeHours, int instructors, int afternoonRows = 0)
      : school(5, 6, afternoonRows, instructors, std::vector<std::string>(freeHours.size(), "DI"), 14) {
    SchoolData& d = school.data();
    d.zonextdi = "D";
    d.nrcolectivedi = static_cast<Integer>(freeHours.size());
    for (std::size_t c = 1; c <= freeHours.size(); ++c)
      free.orelibere(static_cast<int>(c)) = static_cast<Integer>(freeHours[c - 1]);
    for (int i = 1; i <= instructors; ++i) {
      answers.push_back("Y");
      for (std::size_t c = 1; c <= freeHours.size(); ++c) d.repartizareore(i, static_cast<int>(c)) = 3;
    }
  }
  ExtendedZoneRun run() { return fillExtendedZone(school.data(), free, answers, cells); }
  // The extended row of each day for the class, "" where empty.
  std::vector<std::string> row(int cls, int h = 7) {
    std::vector<std::string> out;
    for (int d = 1; d <= 5; ++d) out.push_back(cells.at(d, h, cls));
    return out;
  }
};

using Row = std::vector<std::string>;

TEST(ExtendedZone, TheWorkedExample) {
  Zone z({3, 5, 4}, 3);
  const ExtendedZoneRun r = z.run();
  EXPECT_EQ(r.totalzonextdi, 3);
  EXPECT_EQ(z.row(1), (Row{"1", "1", "", "", ""}));
  EXPECT_EQ(z.row(2), (Row{"", "", "", "", ""}));
  EXPECT_EQ(z.row(3), (Row{"", "", "1", "", ""}));
  EXPECT_EQ(z.school.data().repartizareore(1, 1), 1);
  EXPECT_EQ(z.school.data().nrinregistrari, 3);
}

TEST(ExtendedZone, Quotas) {
  // Totals of 7 and 10 over five days give two a day; 0 places nothing.
  struct Case {
    std::vector<int> freeHours;
    int expectedPlaced;
  };
  for (const Case& k : {Case{{0, 3}, 7}, Case{{0, 0}, 10}, Case{{5, 6}, 0}}) {
    Zone z(k.freeHours, 6);
    z.run();
    int placed = 0;
    for (int c = 1; c <= 2; ++c)
      for (const std::string& t : z.row(c)) placed += !t.empty();
    EXPECT_EQ(placed, k.expectedPlaced);
  }
}

TEST(ExtendedZone, TakenCellsAndRefusals) {
  Zone z({3}, 4);  // need 2
  SchoolData& d = z.school.data();
  z.cells.put(1, 7, 1, "500");  // taken: lowers the need to 1, not Monday's quota
  d.zilelibere(1, 2) = "Y";     // 1 free on Tuesday
  d.acceptzonext(2) = "Y";
  z.answers[1] = "yes";      // 2 refused: only one letter counts
  d.zilecupopt(3, 2) = "d";  // 3 has a coupling on Tuesday
  z.cells.put(2, 7, 2, "");  // nothing in other classes
  z.run();
  EXPECT_EQ(z.row(1), (Row{"500", "4", "", "", ""}));
}

TEST(ExtendedZone, OneClassOfAShiftADayAndNeverTwiceAtAnHourRow) {
  Zone z({3, 3}, 2, 4);  // needs 2 and 2, quota 1 a day
  SchoolData& d = z.school.data();
  // Instructor 1 already teaches class 2 at row 7 on Monday (typed by the planner).
  z.cells.put(1, 7, 2, "1");
  // Afternoon: row 6 extended, class 3 an afternoon class where 1 and 2 have hours.
  d.zonextda = "D";
  d.nrcolective = 3;
  d.programcolective(3) = "DA";
  z.free.orelibere(3) = 3;
  d.repartizareore(1, 3) = 3;
  d.repartizareore(2, 3) = 3;
  z.run();
  EXPECT_EQ(z.row(1), (Row{"2", "1", "", "", ""}));  // not 1 on Monday: he stands in class 2
  EXPECT_EQ(z.row(2), (Row{"1", "", "1", "", ""}));  // kept; Tuesday's quota is taken by class 1
  // The afternoon's extended row is another hour row: 1 may teach there on Monday.
  EXPECT_EQ(z.row(3, 6), (Row{"1", "1", "", "", ""}));
}

TEST(ExtendedZone, GroupsCountThisRunsPlacements) {
  Zone z({3, 3}, 9);
  for (int i = 1; i <= 3; ++i) z.answers[static_cast<std::size_t>(i - 1)] = "n";
  for (int i = 5; i <= 8; ++i) z.answers[static_cast<std::size_t>(i - 1)] = "n";
  // 4 and 9 in one group of limit 1, 9 also in an earlier group without a limit.
  z.school.group({9}, 5).group({4, 9}, 1);
  z.run();
  EXPECT_EQ(z.row(1), (Row{"4", "4", "", "", ""}));
  // Class 2: 4 may not teach two classes at once, 9 waits for a day without 4; the quota of 1
  // a day leaves the second class Wednesday and Thursday.
  EXPECT_EQ(z.row(2), (Row{"", "", "4", "4", ""}));
}

TEST(ExtendedZone, AnInstructorInTwoGroupsKeepsTheLimitOfEach) {
  // Needs of 3 and 3, two a day. Only 4 and 9 accept; 9 stands with 4 in a group of limit 1 and
  // alone in a group of limit 5, in either order.
  struct Case {
    const char* what;
    bool limitedFirst;
  };
  for (const Case& k : {Case{"the group of limit 1 first", true}, Case{"the group of limit 1 last", false}}) {
    SCOPED_TRACE(k.what);
    Zone z({2, 2}, 9);
    for (int i = 1; i <= 9; ++i)
      if (i != 4 && i != 9) z.answers[static_cast<std::size_t>(i - 1)] = "n";
    if (k.limitedFirst)
      z.school.group({4, 9}, 1).group({9}, 5);
    else
      z.school.group({9}, 5).group({4, 9}, 1);
    z.run();
    EXPECT_EQ(z.row(1), (Row{"4", "4", "4", "", ""}));
    // 4 stands in class 1 on the first three days, and 9 may not stand beside him: class 2
    // waits for the days 4 is free.
    EXPECT_EQ(z.row(2), (Row{"", "", "", "4", "4"}));
  }
}

TEST(ExtendedZone, NoWorkingDaysAndRowsOutsideTheTables) {
  Zone z({3}, 2);
  z.school.data().nrzile = 0;
  EXPECT_TRUE(z.run().noDays);
  EXPECT_TRUE(z.cells.writes.empty());
  Zone high({3}, 2);
  high.school.data().nroredi = 14;
  const ExtendedZoneRun r = high.run();
  EXPECT_EQ(r.notes, Skipped{"the extended hour row of the morning, 15, lies outside the rows 1 to 14 of the "
                             "options tables; it is not filled"});
  EXPECT_TRUE(high.cells.writes.empty());
}

TEST(ExtendedZone, HoursLeftAreTheAssignmentLessTheInstructorCellsOfTheTables) {
  StepSchool school(2, 3, 0, 10, {"DI", "DI"});
  SchoolData& d = school.data();
  Array2<Integer> assignment = d.repartizareore;
  assignment(7, 1) = 4;
  assignment(7, 2) = 2;
  d.repartizareore(7, 1) = -9;  // whatever an earlier step left in memory
  MemoryCells cells;
  cells.put(1, 1, 1, "7");
  cells.put(2, 3, 1, "7");
  cells.put(2, 2, 2, "201");
  hoursLeftAfterOptions(d, assignment, cells);
  EXPECT_EQ(d.repartizareore(7, 1), 2);
  EXPECT_EQ(d.repartizareore(7, 2), 2);
}

}  // namespace
}  // namespace kv
