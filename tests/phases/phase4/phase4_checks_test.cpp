// The checks before the continuation's construction: the lines of each check, the order of the
// error box and the notices, and the answers to the version question.

#include "phases/phase4/phase4_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "phases/phase1/phase1_support.h"

namespace kv {
namespace {

// Two days of 3 morning rows and 2 afternoon rows, one class of each shift, three instructors,
// the free hours filled in so that every check passes.
test::TinySchool school() {
  test::TinySchool s(2, 3, 2, 3, {"DI", "DA"});
  // The arguments are instructor, class, hours. Class 1 gets 3 + 2 = 5 hours for its 2 x 3 = 6
  // morning cells, class 2 gets 3 for its 2 x 2 = 4 afternoon cells, so each has one free hour.
  s.assign(1, 1, 3).assign(2, 1, 2).assign(3, 2, 3);
  s.fillFreeHours();
  return s;
}

// The scripted answer is for the box that failing checks open. The clean-tables test calls
// runPhase4Checks directly, because no question may come up there.
Phase4Check check(SchoolData& d, ScriptedScreen& screen, Phase4Run& run) {
  screen.answer(ScriptedScreen::kDefault);
  return runPhase4Checks(d, run, screen);
}

TEST(Phase4Checks, CleanTablesPassAndFillTheTimetable) {
  test::TinySchool s = school();
  s.option(1, 1, 1, 2);  // instructor 2's lesson fixed on Monday, row 1
  SchoolData& d = s.data();
  Phase4Run run;
  ScriptedScreen screen;
  EXPECT_EQ(runPhase4Checks(d, run, screen), Phase4Check::Passed) << screen.text();
  EXPECT_TRUE(screen.asked.empty());
  EXPECT_TRUE(screen.printed("  La complecterea tabelului cu repartizarea orelor:"));
  EXPECT_TRUE(screen.printed("  cu numarul de ore repartizate pe instructor si saptamana."));
  EXPECT_TRUE(screen.printed("  cu numarul de ore repartizate pe instructor si colectiv."));
  EXPECT_TRUE(screen.printed("  nu sunt erori."));
  // matricelucru counts days from 0, while option() and optzi count them from 1; rows and classes
  // start at 1 in both. Monday is therefore day 0 here.
  EXPECT_EQ(run.construction.matricelucru(0, 1, 1), 2);
  // Instructor 2 had 2 hours in class 1. The fixed one already stands in the timetable, so 1 is
  // left to place.
  EXPECT_EQ(d.repartizareore(2, 1), 1) << "the fixed hour is taken off";
  // Day 2, last row: the afternoon rows follow the 3 morning ones, so row 5 is the second
  // afternoon hour of class 2.
  EXPECT_EQ(run.construction.matricelucru(1, 5, 2), 500) << "free hours enter the timetable";
  EXPECT_EQ(run.nrclasedi, 1);
  EXPECT_EQ(run.nrclasedupaamiaza, 1);
  EXPECT_EQ(run.maxclasetura, 1);
}

TEST(Phase4Checks, EveryDisagreementIsPrintedThenTheErrorBox) {
  struct Case {
    const char* what;
    void (*spoil)(SchoolData&);
    const char* line;
  };
  // The expected numbers follow from school(): instructor 1 has 3 hours distributed, so a total of
  // 5 leaves 2 missing and a total of 1 leaves 2 too many. Class 2 has 3 distributed against a
  // total of 4, hence 1 missing.
  const Case cases[] = {
      {"instructor short", [](SchoolData& d) { d.oreinstructori(1) = 5; }, "  Instructorul  1  are  2  ore in minus"},
      {"instructor over", [](SchoolData& d) { d.oreinstructori(1) = 1; }, "  Instructorul  1  are  2  ore in plus"},
      {"class short", [](SchoolData& d) { d.orecolective(2) = 4; }, "  Colectivul  2  are  1  ore in minus"},
      {"option without hours",
       [](SchoolData& d) {
         d.optzi(1)(1, 1) = 3;  // instructor 3 has no hours in class 1
       },
       "  La instructorul  3 ,colectivul 1 s-au trecut in plus  1 ore"},
      {"free hours", [](SchoolData& d) { d.optzi(2)(3, 1) = 0; }, "  Atentie la colectivul  1 "},
      // The reloaded timetable names an instructor the tables no longer have, or no cell code:
      // saved, it would be refused by every later step.
      {"code of no instructor", [](SchoolData& d) { d.optzi(1)(2, 1) = 4; },
       "  Ziua 1, ora 2, colectivul 1: codul 4 nu este cod de orar (instructorii 1 - 3, cuplaje si optionale 201 - "
       "499, liber 500)"},
      {"code above the free hour", [](SchoolData& d) { d.optzi(2)(1, 2) = 501; },
       "  Ziua 2, ora 1, colectivul 2: codul 501 nu este cod de orar (instructorii 1 - 3, cuplaje si optionale 201 - "
       "499, liber 500)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh school for each case, so that a line can come only from that case's own change.
    test::TinySchool s = school();
    c.spoil(s.data());
    Phase4Run run;
    ScriptedScreen screen;
    EXPECT_EQ(check(s.data(), screen, run), Phase4Check::Errors);
    EXPECT_TRUE(screen.printed(c.line)) << screen.text();
    // ASSERT rather than EXPECT, since the lines below index asked[0]. Exactly one box is
    // expected, after the printed lines.
    ASSERT_EQ(screen.asked.size(), 1u);
    EXPECT_EQ(screen.asked[0].prompt, "Pentru Menu\ntastati Enter");
    EXPECT_EQ(screen.asked[0].title, "Realizare orar");
    EXPECT_EQ(screen.asked[0].defaultAnswer, "");
  }
}

TEST(Phase4Checks, TheFirstNoticeThatHoldsIsShown) {
  struct Case {
    const char* what;
    void (*spoil)(SchoolData&);
    const char* line;
    // Kept per case because the wording differs: the last notice ends its prompt with a full stop.
    const char* prompt;
  };
  const Case cases[] = {
      {"afternoon only",
       [](SchoolData& d) {
         d.nroredi = 0;
         d.programcolective(1) = "DA";
       },
       "   Pentru o scoala cu program numai dupa-amiaza", "Tastati Enter"},
      {"no class of either shift",
       [](SchoolData& d) {
         d.programcolective(1) = "x";
         d.programcolective(2) = "y";
         // With no afternoon class left, afternoon hours above zero would also fit the next case's
         // notice; zero keeps this case to its own condition.
         d.nroreda = 0;
       },
       "       Complectati -Tabel colective-", "Tastati Enter"},
      {"afternoon hours without afternoon classes", [](SchoolData& d) { d.programcolective(2) = "DI"; },
       "     din <date generale>, trebue sa fie zero", "Tastati Enter"},
      {"no hours a day", [](SchoolData& d) { d.maxorezi = 0; },
       "   Atentie la complectarea tabelului cu date generale !", "Tastati Enter."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No classes and no hours: the checks themselves have nothing to find.
    test::TinySchool s(2, 3, 2, 0, {"DI", "DA"});
    c.spoil(s.data());
    Phase4Run run;
    ScriptedScreen screen;
    screen.answer(ScriptedScreen::kDefault);
    // No hours are distributed in this school, so the class totals must be zero as well, or the
    // totals would disagree before any notice is reached.
    s.data().orecolective(1) = s.data().orecolective(2) = 0;
    // Every cell free, so that the free-hours check passes.
    for (int d = 1; d <= 2; ++d)
      for (int h = 1; h <= 5; ++h)
        for (int k = 1; k <= 2; ++k) s.data().optzi(d)(h, k) = 500;
    const Phase4Check got = runPhase4Checks(s.data(), run, screen);
    // Errors here means that the tables tripped a check before the notices. The case fails with
    // the screen's text, and continue lets the remaining cases run, which a failed ASSERT would
    // not.
    if (got == Phase4Check::Errors) {
      ADD_FAILURE() << screen.text();
      continue;
    }
    EXPECT_EQ(got, Phase4Check::Notice);
    EXPECT_TRUE(screen.printed(c.line)) << screen.text();
    ASSERT_EQ(screen.asked.size(), 1u);
    EXPECT_EQ(screen.asked[0].prompt, c.prompt);
    EXPECT_EQ(screen.asked[0].x, 9500);
    EXPECT_EQ(screen.asked[0].y, 8300);
  }
}

TEST(Phase4Checks, EachShiftsExtensionFlagComesFromItsOwnAnswer) {
  struct Case {
    const char *morning, *afternoon;
    // The mixed pairs D/N and N/D would expose swapped flags. Only "d" and "D" switch an extension
    // on: "Y" counts as no here, although the conditions of the tables accept it.
    int extinsdi, extinsda;
  } cases[] = {{"N", "N", 0, 0}, {"D", "N", 1, 0}, {"N", "D", 0, 1}, {"d", "D", 1, 1}, {"Y", "y", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.morning) + c.afternoon);
    test::TinySchool s = school();
    s.data().zonextdi = c.morning;
    s.data().zonextda = c.afternoon;
    Phase4Run run;
    ScriptedScreen screen;
    // The outcome is not asserted, since this test is about the flags alone.
    check(s.data(), screen, run);
    EXPECT_EQ(run.extinsdi, c.extinsdi);
    EXPECT_EQ(run.extinsda, c.extinsda);
  }
}

TEST(Phase4Version, OnlyWholeNumbersOneToElevenAreTaken) {
  struct Case {
    const char* answer;
    bool taken;
  };
  // Leading blanks and trailing text do not matter, so " 7abc" is taken as 7. A fraction is
  // refused even inside the range, as 2.5 shows, and so is text without a number.
  const Case cases[] = {{"1", true},   {"5", true},    {"11", true}, {" 7abc", true}, {"0", false},
                        {"12", false}, {"abc", false}, {"", false},  {"-3", false},   {"2.5", false}};
  for (const Case& c : cases) EXPECT_EQ(isPhase4Version(c.answer), c.taken) << c.answer;
}

TEST(Phase4Version, AskedAgainUntilTakenThenTheWarningIsLinedOut) {
  SchoolData d;
  d.nroredi = 4;
  d.nroreda = 2;
  // Deliberately not 4 + 2: the expected 6 below shows that askPhase4Version works out the row
  // count anew from the two shifts.
  d.nrorezi = 5;
  Phase4Run run;
  ScriptedScreen screen;
  // Two refused answers, then the default "5": three questions in all, and 5 as the stored
  // version.
  screen.answers({"-3", "2.5", ScriptedScreen::kDefault});
  askPhase4Version(d, run, screen);
  EXPECT_EQ(d.nrorezi, 6);
  EXPECT_EQ(run.valoarevarianta, 5);
  ASSERT_EQ(screen.asked.size(), 3u);
  EXPECT_EQ(screen.asked[0].prompt, "Introduceti varianta de realizare (1 - 11)\nrecomandat : 5 sau 11");
  EXPECT_EQ(screen.asked[0].defaultAnswer, "5");
  EXPECT_TRUE(screen.printed("REALIZARE ORAR  - FAZA  I -"));
  EXPECT_TRUE(screen.printed("Atentie! Reintroduceti varianta."));
  EXPECT_TRUE(screen.printed(std::string(70, '-')));

  // A new screen, because the warning printed above would still be found on the old one. The run
  // is reused, so 11 must replace the stored 5.
  ScriptedScreen first;
  first.answers({"11"});
  askPhase4Version(d, run, first);
  EXPECT_FALSE(first.printed("Atentie!"));
  EXPECT_EQ(run.valoarevarianta, 11);
}

}  // namespace
}  // namespace kv
