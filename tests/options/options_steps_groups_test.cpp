// The options steps that place instructors (the extended zone and the instructors of couplings)
// on a school derived from the small sample where instructors 7 and 9 stand together in a group
// of at most one at a time, and each in a later group of two: every group keeps its limit in the
// options tables the steps leave.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/chain_loaders.h"
#include "input/table_options_cells.h"
#include "support/derived_schools.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

// The morning extended. Only 7 and 9 accept the extended zone; each has two hours more in
// classes 1 and 2 (33 hours a week, 2 free), which therefore need three lessons each in their
// extended cells, two a day. Couplings of 7 in class 3 at Monday's third hour and of 9 in class 4
// at its fourth put their instructors next to them.
void twoGroupsWithSteps(test::SchoolCsv& s) {
  test::instructorsInTwoGroups(s);
  s.at("date", 1, "Morning extended timetable (y/n)") = "y";
  for (int i = 1; i <= 27; ++i)
    s.at("zonext", i, "accepted in the extended zone  (y/n)") = i == 7 || i == 9 ? "y" : "n";
  for (int c = 1; c <= 2; ++c) {
    s.at("rep", 7, "c" + std::to_string(c)) = "4";
    s.at("rep", 9, "c" + std::to_string(c)) = "4";
  }
  test::weeklyHoursFromAssignment(s, 27, 12);
  const char* couplings[][8] = {{"k1", "3", "7", "0", "1", "3", "0", "201"},
                                {"k2", "4", "9", "0", "1", "4", "0", "202"}};
  const char* fields[] = {"Name", "Class", "Instr1", "Instr2", "Day", "Hour1", "Hour2", "Code"};
  for (int k = 1; k <= 2; ++k)
    for (int f = 0; f < 8; ++f) s.at("tbcup", k, fields[f]) = couplings[k - 1][f];
}

TEST(OptionsStepsGroups, AnInstructorInTwoGroupsKeepsTheLimitOfEach) {
  test::TempFolder folder;
  test::makeEditedDataFolder("small", twoGroupsWithSteps, folder.path());
  test::runOptionsSteps(folder.path());

  const auto data = test::loadStepTables(starecupsiop, folder.path());
  TableOptionsCells cells(folder.path());
  auto at = [&](int d, int h, int c) {
    const std::string t = cells.text(d, h - 1, c);
    return t.empty() ? 0 : std::stoi(t);
  };
  // 7 takes class 1's extended cells from Tuesday to Thursday (Monday he has his coupling), and
  // rows 1 and 2 of Monday next to his coupling. 9 may not stand beside him: class 2's extended
  // cells go without him on those days, and his own walk on Monday passes rows 2 and 1 over.
  for (int d = 2; d <= 4; ++d) {
    EXPECT_EQ(at(d, 7, 1), 7) << "day " << d;
    EXPECT_NE(at(d, 7, 2), 9) << "day " << d;
  }
  EXPECT_EQ(at(1, 1, 2), 7);
  EXPECT_EQ(at(1, 2, 1), 7);
  EXPECT_EQ(at(1, 3, 1), 9);
  // Every group, at every hour row of every day: no more members than it allows.
  for (int g = 1; g <= data->nrgrupeconcomitente; ++g)
    for (int d = 1; d <= 5; ++d)
      for (int h = 1; h <= 14; ++h) {
        int members = 0;
        for (int m = 1; m <= 10; ++m)
          for (int c = 1; c <= 12; ++c)
            if (const int code = data->grupeconcomitente(g, m); code >= 1 && at(d, h, c) == code) ++members;
        EXPECT_LE(members, data->maxconcomitenti(g)) << "group " << g << " day " << d << " row " << h;
      }
}

}  // namespace
}  // namespace kv
