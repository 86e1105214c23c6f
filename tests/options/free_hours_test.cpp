// The free hours of the classes, their table, and their placement as the free-hour code.

#include "options/free_hours.h"

#include <gtest/gtest.h>

#include "options/memory_cells.h"
#include "options/step_school.h"
#include "platform/scripted_screen.h"

namespace kv {
namespace {

using test::CellWrite;
using test::MemoryCells;
using test::StepSchool;

// Checks the formula behind computeFreeHours: days times the hours of the shift, less the weekly
// hours, the coupling hours and the hours of optional subjects. The four classes cover an extended
// morning, an afternoon, an unknown shift and a class listed twice.
TEST(FreeHours, ShiftCellsLessWeeklyHoursCouplingsAndOptionalSubjects) {
  StepSchool school(5, 6, 5, 10, {"DI", "DA", "xx", "DI"});
  SchoolData& d = school.data();
  d.zonextdi = "D";  // the morning has 7 hours a day
  for (int c = 1; c <= 4; ++c) d.orecolective(c) = 28;
  school
      .coupling(1, 0, 0, 3, 2, 3, 201)         // two hours
      .coupling(1, 0, 0, 0, 4, 0, 202)         // no day: its hour counts all the same
      .optional({1}, {}, 2, 5, 0, 401)         // one hour
      .optional({4, 0, 4}, {}, 2, 5, 6, 402);  // class 4 twice, two hours: four
  const FreeHours free = computeFreeHours(d);
  // 35 cells less 28 weekly hours, 3 coupling hours (two from the first, one from the one without
  // a day) and 1 optional hour leave 3.
  EXPECT_EQ(free.orelibere(1), 5 * 7 - (28 + 3 + 1));
  EXPECT_EQ(free.orelibere(2), 5 * 5 - 28);  // negative, kept with its sign
  // The 28 weekly hours are not subtracted when the shift is unknown. A full column also gives 0,
  // so the unknownShift flag is what tells the two apart.
  EXPECT_EQ(free.orelibere(3), 0);
  EXPECT_EQ(free.unknownShift(3), 1);
  // The optional subject is charged once per mention of the class, not once per class: two
  // mentions of two hours make 4, and 35 - 32 leaves 3.
  EXPECT_EQ(free.orelibere(4), 5 * 7 - (28 + 4));
}

TEST(FreeHours, TheWorkedExampleOfTheFormula) {
  StepSchool school(5, 6, 0, 10, {"DI"});
  // The lower-case letter must extend the morning just as "D" does: 5 * 7 - (28 + 2 + 1) = 4,
  // whereas six rows a day would give -1.
  school.data().zonextdi = "d";
  school.data().orecolective(1) = 28;
  school.coupling(1, 0, 0, 1, 1, 2, 201).optional({1}, {}, 1, 3, 0, 401);
  EXPECT_EQ(computeFreeHours(school.data()).orelibere(1), 4);
}

TEST(FreeHours, TheWindowTableHasTwentyClassesAPage) {
  // The sizes sit on the page boundary: no class, exactly one full page, and the first class of a
  // second page.
  for (int classes : {0, 20, 21}) {
    StepSchool school(5, 6, 0, 10, std::vector<std::string>(static_cast<std::size_t>(classes), "DI"));
    for (int c = 1; c <= classes; ++c) school.data().orecolective(c) = 28;
    // The last class gets the unknown shift. With 20 classes its line goes when the window is
    // cleared, so its text is checked only with 21.
    if (classes > 0) school.data().programcolective(classes) = "zz";
    ScriptedScreen screen;
    // One answer is enough for both 20 and 21 classes, since the box comes once, after the
    // twentieth line.
    if (classes >= 20) screen.answer("");
    showFreeHoursTable(screen, school.data(), computeFreeHours(school.data()));
    const std::vector<std::string> lines = screen.lines();
    const std::string header = "              class code                 free hours";
    const std::string rule54 = std::string(13, ' ') + std::string(54, '-');
    switch (classes) {
      case 0:
        EXPECT_EQ(lines, (std::vector<std::string>{"              TABLE WITH FREE HOURS PER CLASS AND PER WEEK",
                                                   std::string(13, ' ') + std::string(104, '-'), header, rule54}));
        EXPECT_TRUE(screen.asked.empty());
        break;
      case 20:
        // The box after the twentieth class; then only the repeated header on the cleared window.
        ASSERT_EQ(screen.asked.size(), 1u);
        EXPECT_EQ(screen.asked[0].prompt, "To display the table below, type enter");
        EXPECT_EQ(screen.asked[0].x, 9000);
        EXPECT_EQ(screen.asked[0].y, 8600);
        EXPECT_EQ(lines, (std::vector<std::string>{header, rule54}));
        break;
      case 21:
        ASSERT_EQ(lines.size(), 4u);
        // Only the second page is left on the window, so class 21 stands third, below the repeated
        // header and its rule. The reason takes the place of the number.
        EXPECT_EQ(lines[2], std::string(21, ' ') + " 21 " + std::string(30, ' ') +
                                "no free hours: the shift \"zz\" is neither mo nor an");
        break;
    }
  }
}

// On paper there is no box, and a rule follows each class. The values are 30 - 28 = 2 and 30 - 31
// = -1; the minus sign takes the place of the leading blank.
TEST(FreeHours, ClassLinesAndThePrintedTable) {
  StepSchool school(5, 6, 0, 10, {"DI", "DI"});
  school.data().orecolective(1) = 28;
  school.data().orecolective(2) = 31;
  const FreeHours free = computeFreeHours(school.data());
  RecordingPrinter printer;
  printFreeHoursTable(printer, school.data(), free);
  ASSERT_EQ(printer.documents.size(), 1u);
  const std::string rule52 = std::string(13, ' ') + std::string(52, '-');
  EXPECT_EQ(printer.documents[0][0],
            (std::vector<std::string>{"", "", "              TABLE WITH FREE HOURS PER CLASS AND PER WEEK",
                                      std::string(13, ' ') + std::string(90, '-'), "",
                                      "              class code                 free hours", rule52,
                                      std::string(21, ' ') + " 1 " + std::string(30, ' ') + " 2 ", rule52,
                                      std::string(21, ' ') + " 2 " + std::string(30, ' ') + "-1 ", rule52}));
}

class Placement : public ::testing::Test {
 protected:
  MemoryCells cells;
  // Computes the free hours afresh on each call, from the school data alone. What earlier calls
  // wrote stays in cells, so a test can place twice and see what the second run adds.
  Skipped place(StepSchool& school) { return placeFreeHours(school.data(), computeFreeHours(school.data()), cells); }
};

TEST_F(Placement, TheWorkedExample) {
  // 7 free hours; Friday 6 taken by an instructor.
  StepSchool school(5, 6, 0, 10, {"DI"});
  // 5 * 6 - 23 gives the 7 free hours.
  school.data().orecolective(1) = 23;
  school.data().nrcolectivedi = 1;
  cells.put(5, 6, 1, "7");
  EXPECT_TRUE(place(school).empty());
  // The second number of a CellWrite is the hour less one, while cells.put takes the hour itself:
  // {4, 5, 1} is Thursday, hour 6. The order is part of the check: the last hour from Friday back
  // to Monday, then the hour before it. Four cells in hour 6 and three in hour 5 make 7.
  EXPECT_EQ(cells.writes, (std::vector<CellWrite>{{4, 5, 1, "500"},
                                                  {3, 5, 1, "500"},
                                                  {2, 5, 1, "500"},
                                                  {1, 5, 1, "500"},
                                                  {5, 4, 1, "500"},
                                                  {4, 4, 1, "500"},
                                                  {3, 4, 1, "500"}}));
  // A second run writes nothing new.
  cells.writes.clear();
  // The seven codes already in the column count towards the 7 free hours, so the need is down to
  // 0.
  place(school);
  EXPECT_TRUE(cells.writes.empty());
}

TEST_F(Placement, ExtendedShiftsStartInTheirExtendedRow) {
  // Morning extended: hour 7 first. Afternoon extended: hour 6 (the row before the afternoon)
  // on every day, then the last afternoon hour.
  StepSchool school(5, 6, 4, 10, {"DI", "DA"});
  SchoolData& d = school.data();
  d.zonextdi = "D";
  d.zonextda = "D";
  d.nrcolectivedi = 1;
  // Class 1 is left with 2 free hours and class 2 with 6. Six is one more than the five days,
  // which forces class 2 out of its extended row.
  d.orecolective(1) = 5 * 7 - 2;
  d.orecolective(2) = 5 * 5 - 6;
  cells.put(4, 7, 1, "x");  // no number: counts as empty
  place(school);
  // Class 1 takes hour 7 on Friday and Thursday, overwriting the "x". Class 2 fills hour 6 on all
  // five days, and its sixth goes to Friday, hour 10, the last of the four afternoon hours after
  // the six of the morning.
  EXPECT_EQ(cells.writes, (std::vector<CellWrite>{{5, 6, 1, "500"},
                                                  {4, 6, 1, "500"},
                                                  {5, 5, 2, "500"},
                                                  {4, 5, 2, "500"},
                                                  {3, 5, 2, "500"},
                                                  {2, 5, 2, "500"},
                                                  {1, 5, 2, "500"},
                                                  {5, 9, 2, "500"}}));
}

// Class 1 needs 2 - 1 = 1 more, which goes to Thursday because Friday's cell is occupied. Class 2
// has 30 - 31 = -1, and a negative count must place nothing.
TEST_F(Placement, AFreeHourAlreadyThereCountsAndNothingIsPlacedWithoutFreeHours) {
  StepSchool school(5, 6, 0, 10, {"DI", "DI"});
  school.data().nrcolectivedi = 2;
  school.data().orecolective(1) = 28;  // 2 free hours, one already on Friday
  school.data().orecolective(2) = 31;  // none
  cells.put(5, 6, 1, "500");
  place(school);
  EXPECT_EQ(cells.writes, (std::vector<CellWrite>{{4, 5, 1, "500"}}));
}

// The search ends at hour 1 instead of running on above the table. The shortage comes back as a
// note, and the cells that could be filled stay written.
TEST_F(Placement, AColumnWithoutRoomStopsAtTheFirstRowAndSaysSo) {
  StepSchool school(2, 2, 0, 10, {"DI"});
  school.data().nrcolectivedi = 1;
  // Two days of two hours give 4 cells. With Monday's first hour taken, 3 are written and 1 is
  // reported short.
  school.data().orecolective(1) = 0;  // 4 free hours, one cell taken
  cells.put(1, 1, 1, "7");
  EXPECT_EQ(place(school), Skipped{"class 1 is short of 1 free hours: its column has no more empty cells"});
  EXPECT_EQ(cells.writes.size(), 3u);
}

}  // namespace
}  // namespace kv
