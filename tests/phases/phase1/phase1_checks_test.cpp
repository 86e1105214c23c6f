// The input checks of phase I on tiny schools: the lines they print, the stop box, the
// notices, and what they leave for the run.

#include "phases/phase1/phase1_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "phase1_support.h"

namespace kv {
namespace {

using test::TinySchool;

// These two all-clear lines are printed as a pair, once under the hours assignment heading and
// once under the options heading; the free-hours section has a closing line of its own.
const std::string kNoCompat1 = "  there are no compatibility errors";
const std::string kNoCompat2 = "  with the number of hours assigned per instructor and week.";

// Five days of 6 + 6 rows; class 1 morning, class 2 afternoon, 25 hours each.
TinySchool goodSchool() {
  // Each class has 5 x 6 = 30 cells in its shift and 25 assigned hours (20 + 5 and 10 + 15), so it
  // needs exactly 5 free hours. The cases below spoil this balance by one or two hours at a time,
  // so changing a number here changes the counts in their expected lines.
  TinySchool s(5, 6, 6, 3, {"DI", "DA"});
  s.assign(1, 1, 20).assign(2, 1, 5).assign(2, 2, 10).assign(3, 2, 15).fillFreeHours();
  return s;
}

// Copies what the screen recorded, because the screen itself ends with check(); the run is kept
// too, so that a test can look at the timetable the checks filled.
struct Checked {
  CheckOutcome outcome;
  std::vector<std::string> lines;
  std::vector<InputRequest> asked;
  Phase1Run run;
};

// The school is taken by reference since the checks also write to it: hours taken off by fixed
// options are read back from the caller's school afterwards.
Checked check(SchoolData& data) {
  ScriptedScreen screen;
  // An empty answer stands ready for the stop box; when the input agrees, no box opens and it
  // stays unused.
  screen.answer("");
  Checked c;
  c.outcome = runInputChecks(data, c.run, screen);
  c.lines = screen.lines();
  c.asked = screen.asked;
  return c;
}

TEST(Phase1Checks, AgreeingInputPrintsTheThreeAllClearsAndGoesOn) {
  TinySchool s = goodSchool();
  s.option(2, 3, 1, 1);     // instructor 1 fixed in class 1 on Tuesday, hour 3
  s.option(4, 12, 2, 201);  // a coupling in place of a free hour
  Checked c = check(s.data());
  EXPECT_EQ(c.outcome, CheckOutcome::Proceed);
  EXPECT_TRUE(c.asked.empty());
  const std::vector<std::string> expected = {"  When filling in the hours assignment table:",
                                             kNoCompat1,
                                             kNoCompat2,
                                             "  When filling in the table with options :",
                                             kNoCompat1,
                                             kNoCompat2,
                                             "  When filling in the options for free hours",
                                             "  there are no errors."};
  // The whole list is compared, so an extra line, a missing one or a changed order fails, not only
  // a wrong text.
  EXPECT_EQ(c.lines, expected);
  // The options stand in the timetable; only the instructor's took an hour off.
  EXPECT_EQ(c.run.matricelucru(1, 3, 1), 1);
  // The timetable counts days from 0 while the options count them from 1: the coupling set on day
  // 4 is read at index 3, and index 4 below is day 5, whose free hour was left alone.
  EXPECT_EQ(c.run.matricelucru(3, 12, 2), 201);
  EXPECT_EQ(c.run.matricelucru(4, 12, 2), 500);
  // Instructor 1 had 20 hours in class 1 and one is now fixed, which leaves 19. The coupling in
  // class 2 takes nothing from instructor 2, who keeps all 10.
  EXPECT_EQ(s.data().repartizareore(1, 1), 19);
  EXPECT_EQ(s.data().repartizareore(2, 2), 10);
  EXPECT_EQ(c.run.numarcolectivedi, 1);
  EXPECT_EQ(c.run.numarcolectiveda, 1);
  EXPECT_EQ(c.run.maxcolectiveschimb, 1);
}

TEST(Phase1Checks, EachFindingPrintsItsLineAndStopsWithItsBox) {
  struct Case {
    const char* name;
    std::function<void(TinySchool&)> spoil;
    std::vector<std::string> findings;  // lines that must be printed
    std::string defaultAnswer;          // of the stop box
  };
  // A minus means the declared hours exceed the assigned ones, a plus the reverse: instructor 1
  // declares 22 against 20 assigned, a minus of 2, and instructor 3 declares 14 against 15, a plus
  // of 1. In the extra-hours case instructor 1 has no hours in class 2, so a single option there
  // is already 1 too many.
  const std::vector<Case> cases = {
      {"instructor minus",
       [](TinySchool& s) { s.data().oreinstructori(1) = 22; },
       {"  Instructor  1  has a minus  2  hours"},
       ""},
      {"instructor plus",
       [](TinySchool& s) { s.data().oreinstructori(3) = 14; },
       {"  Instructor  3  has a plus  1  hours"},
       ""},
      {"class minus and plus",
       [](TinySchool& s) {
         s.data().orecolective(1) = 27;
         s.data().orecolective(2) = 24;
       },
       {"  Class  1  has a minus  2  hours", "  Class  2  has a plus  1  hours"},
       ""},
      {"extra option hours",
       [](TinySchool& s) { s.option(1, 2, 2, 1); },
       {"  For instructor  1 ,class 2 there are  1  extra hours"},
       ""},
      {"too few free hours", [](TinySchool& s) { s.data().optzi(5)(6, 1) = 0; }, {"  Attention at class  1 "}, "n"},
      {"too many free hours",
       [](TinySchool& s) { s.option(1, 1, 2, 0).option(1, 1, 1, 500); },
       {"  Attention at class  1 "},
       "n"},
      {"free hour in the other shift's rows",
       [](TinySchool& s) {
         // Class 2 still has 5 free hours in total, but only 4 in its own rows 7 to 12, because
         // row 1 belongs to the morning. This fails only if the count is kept to the rows of the
         // shift.
         s.data().optzi(5)(12, 2) = 0;
         s.option(1, 1, 2, 500);
       },
       {"  Attention at class  2 "},
       "n"},
      {"morning class after an afternoon class",
       [](TinySchool& s) {
         // The lower-case "di" must still be recognised as a morning class, otherwise the order
         // finding would not appear.
         s.data().programcolective(1) = "DA";
         s.data().programcolective(2) = "di";
       },
       {"  Class  2  is a morning class listed after the afternoon class  1 ",
        "  The classes table must list the morning classes first."},
       ""},
      {"morning class after a class with no shift",
       [](TinySchool& s) {
         // "Mo" is not a shift code, so class 1 has no shift at all; a morning class after it
         // breaks the order just as it does after an afternoon class, with a wording of its own.
         s.data().programcolective(1) = "Mo";
         s.data().programcolective(2) = "DI";
       },
       {"  Class  2  is a morning class listed after the class with no shift  1 "},
       ""},
      {"extra hours and compatibility together",
       [](TinySchool& s) {
         // Two different checks must both report here, which shows that the first finding does not
         // cut the later checks short.
         s.data().oreinstructori(1) = 22;
         s.option(1, 2, 2, 1);
       },
       {"  Instructor  1  has a minus  2  hours", "  For instructor  1 ,class 2 there are  1  extra hours"},
       ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TinySchool s = goodSchool();
    k.spoil(s);
    Checked c = check(s.data());
    EXPECT_EQ(c.outcome, CheckOutcome::Stopped);
    // Only the listed findings are looked for, as whole lines with their exact blanks; a spoiled
    // school may print further lines without failing.
    for (const std::string& f : k.findings)
      EXPECT_NE(std::find(c.lines.begin(), c.lines.end(), f), c.lines.end()) << "missing: " << f;
    // Must hold before asked[0] is read below; it also shows that several findings still share one
    // box.
    ASSERT_EQ(c.asked.size(), 1u);
    EXPECT_EQ(c.asked[0].prompt, "Pentru Menu\npress Enter");
    EXPECT_EQ(c.asked[0].title, "Execution timetable");
    // The three free-hours cases expect "n" as the default answer, the others an empty one.
    EXPECT_EQ(c.asked[0].defaultAnswer, k.defaultAnswer);
    EXPECT_EQ(c.asked[0].x, 9500);
    EXPECT_EQ(c.asked[0].y, 8300);
    // Every check still ran to its end: the free-hours heading is always there.
    EXPECT_NE(std::find(c.lines.begin(), c.lines.end(), "  When filling in the options for free hours"), c.lines.end());
  }
}

TEST(Phase1Checks, NoticesOnGeneralDataStopTheRunWithTheirLines) {
  const std::vector<std::string> generalData = {"   Pay attention to filling in the table of general data!",
                                                "   For the MENU press Enter."};
  struct Case {
    const char* name;
    std::function<void(SchoolData&)> spoil;
    std::vector<std::string> lines;
    std::string prompt;
  };
  const std::vector<Case> cases = {
      {"afternoon only",
       [](SchoolData& d) { d.nroredi = 0; },
       {"              PAY ATTENTION!", "   For a school that has classes only in the afternoon",
        "     introduce the entry data", "     just like for a school with morning timetable.",
        "   For the MENU press Enter."},
       "Tastati Enter"},
      {"no shift recognised",
       [](SchoolData& d) {
         d.programcolective(1) = "Mo";
         d.programcolective(2) = "an ";
       },
       {"       Fill in –class table -", "       For the MENU press Enter."},
       "Tastati Enter"},
      {"afternoon hours without afternoon classes",
       [](SchoolData& d) { d.programcolective(2) = "DI"; },
       {"   If there isn’t a schedule in the afternoon,", "     then, <number of hours in the afternoon>",
        "     in the <general data>, must be zero", "   For the MENU press Enter."},
       "Tastati Enter"},
      {"no days", [](SchoolData& d) { d.nrzile = 0; }, generalData, "Tastati Enter."},
      {"no hours at all",
       [](SchoolData& d) {
         // With both shifts at zero the general-data notice is due, not the afternoon-only one,
         // which the first case gets with 0 morning and 6 afternoon rows.
         d.nroredi = 0;
         d.nroreda = 0;
       },
       generalData, "Tastati Enter."},
      {"no instructors", [](SchoolData& d) { d.nrinstructori = 0; }, generalData, "Tastati Enter."},
      {"zero daily maximum", [](SchoolData& d) { d.maxorezi = 0; }, generalData, "Tastati Enter."},
      // No hours-per-day answer could be valid below 2: the run stops instead of asking forever.
      {"daily maximum of one",
       [](SchoolData& d) { d.maxorezi = 1; },
       {"   Pay attention to filling in the table of general data!",
        "   An instructor must be allowed at least 2 hours a day for phase I.", "   For the MENU press Enter."},
       "Tastati Enter."},
  };
  // Sizes the run's tables cannot hold stop before any check reads them.
  const std::vector<std::string> capacityLines = {
      "   Pay attention to filling in the table of general data!",
      "   Phase I holds at most 6 days, 15 hour rows a day, 200 instructors and 80 classes.",
      "   For the MENU press Enter."};
  std::vector<Case> all = cases;
  all.push_back({"too many classes", [](SchoolData& d) { d.nrcolective = 81; }, capacityLines, "Tastati Enter."});
  // 6 morning rows and 10 afternoon rows make 16, one more than the 15 a day can hold; neither
  // number is too large alone.
  all.push_back({"too many hour rows", [](SchoolData& d) { d.nroreda = 10; }, capacityLines, "Tastati Enter."});
  all.push_back({"negative days", [](SchoolData& d) { d.nrzile = -1; }, capacityLines, "Tastati Enter."});
  all.push_back(
      {"too many instructors", [](SchoolData& d) { d.nrinstructori = 201; }, capacityLines, "Tastati Enter."});

  for (const Case& k : all) {
    SCOPED_TRACE(k.name);
    // A school with no hours at all, every cell of each class's own rows a free hour, so that
    // no check fails and only the notice can stop the run.
    TinySchool s(5, 6, 6, 3, {"DI", "DA"});
    SchoolData& d = s.data();
    k.spoil(d);
    // Worked out again after the spoiling, so that the total agrees with the changed shifts and
    // the case tests only the fault it names.
    d.nrorezi = static_cast<Integer>(d.nroredi + d.nroreda);
    int morning = 0;
    for (int c = 1; c <= std::min<int>(d.nrcolective, 80); ++c)
      if (d.programcolective(c) == "DI") ++morning;
    // The bounds 80, 6 and 15 are the limits named in the capacity notice. They keep this setup
    // inside the tables when a case asks for 81 classes or 16 rows; with -1 days the day loop does
    // not run.
    for (int c = 1; c <= std::min<int>(d.nrcolective, 80); ++c) {
      // Relies on the morning classes coming first: the first classes, as many as were counted,
      // take the morning rows and the rest the afternoon rows. A class with no shift therefore
      // gets afternoon rows.
      const int first = c <= morning ? 1 : d.nroredi + 1;
      const int last = c <= morning ? d.nroredi : d.nroredi + d.nroreda;
      for (int day = 1; day <= std::min<int>(d.nrzile, 6); ++day)
        for (int h = first; h <= std::min(last, 15); ++h) d.optzi(day)(h, c) = 500;
    }
    ScriptedScreen screen;
    screen.answer("");
    Phase1Run run;
    EXPECT_EQ(runInputChecks(d, run, screen), CheckOutcome::Stopped);
    const std::vector<std::string> lines = screen.lines();
    // Without this, a shorter output would make the iterator below step back before the beginning
    // of the list.
    ASSERT_GE(lines.size(), k.lines.size()) << screen.text();
    // Only the end of the output is compared, as the notice comes last and lines of earlier checks
    // may precede it.
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(k.lines.size()), lines.end()), k.lines)
        << screen.text();
    ASSERT_EQ(screen.asked.size(), 1u) << screen.text();
    EXPECT_EQ(screen.asked[0].prompt, k.prompt);
    EXPECT_EQ(screen.asked[0].title, "");
    EXPECT_EQ(screen.asked[0].defaultAnswer, "");
    EXPECT_EQ(screen.asked[0].x, 9500);
    EXPECT_EQ(screen.asked[0].y, 8300);
    // Each notice starts at (0, 5000).
    const auto texts = screen.texts();
    auto first = std::find_if(texts.begin(), texts.end(), [&](const ScreenEvent& e) { return e.text == k.lines[0]; });
    ASSERT_NE(first, texts.end());
    EXPECT_EQ(first->x, 0);
    EXPECT_EQ(first->y, 5000);
  }
}

TEST(Phase1Checks, ExtensionRowsCountForTheFreeHoursOfTheirShift) {
  struct Case {
    const char* zonextdi;
    const char* zonextda;
    int row;  // where five more free hours of the class go; 0 for none
    int cls;
    bool passes;
  };
  // A 5-day week of 6 + 6 rows; an extension gives each class of its shift 5 more cells, which
  // then need 5 more free-hour options. Without the extension that row is not the class's.
  const std::vector<Case> cases = {
      {"d", "N", 7, 1, true}, {"d", "N", 0, 1, false}, {"N", "N", 7, 1, true},
      {"N", "D", 6, 2, true}, {"N", "d", 0, 2, false}, {"N", "N", 6, 2, true},
  };
  // With the morning extension class 1 has 35 cells and 25 hours, so it needs 10 free hours: 5
  // from the school plus 5 in row 7 pass, the first 5 alone do not. Without the extension row 7 is
  // not counted and the 5 needed are still found. Class 2 mirrors this with row 6.
  for (const Case& k : cases) {
    // Built anew for each case, because both the added options and the checks change the school.
    TinySchool s = goodSchool();
    s.data().zonextdi = k.zonextdi;
    s.data().zonextda = k.zonextda;
    if (k.row != 0)
      for (int day = 1; day <= 5; ++day) s.option(day, k.row, k.cls, 500);
    Checked c = check(s.data());
    EXPECT_EQ(c.outcome == CheckOutcome::Proceed, k.passes) << k.zonextdi << k.zonextda << " row " << k.row;
  }
}

}  // namespace
}  // namespace kv
