#include "phases/phase1/unification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/pinned.h"
#include "support/sample_runs.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

struct DecisionCase {
  const char* name;
  Integer startcomasare, faza2terminata, neschimbatdi, neschimbatda, neprogramaridi, neprogramarida, modferestre;
  UnificationRun run;
  Integer stare, modfaza2, modferestreAfter;
};

TEST(UnificationDecision, FirstRowWhoseConditionHolds) {
  const DecisionCase cases[] = {
      {"not started: phase I", 0, 1, 1, 1, 5, 9, 3, UnificationRun::Phase1, starefaza1, 0, 3},
      {"phase II done, morning passed: afternoon", 1, 1, 0, 0, 0, 0, 3, UnificationRun::Phase3, starefaza3, 0, 4},
      {"phase II done, afternoon passed: morning", 1, 1, 0, 0, 0, 0, 4, UnificationRun::Phase3, starefaza3, 0, 3},
      {"phase II done, any other case: morning", 1, 1, 0, 0, 0, 0, 7, UnificationRun::Phase3, starefaza3, 0, 3},
      {"morning unchanged: afternoon whatever the counts", 1, 0, 1, 0, 12, 7, 0, UnificationRun::Phase2, starefaza2, 4,
       0},
      {"both unchanged: the morning mark decides", 1, 0, 1, 1, 0, 9, 0, UnificationRun::Phase2, starefaza2, 4, 0},
      {"afternoon unchanged: morning", 1, 0, 0, 1, 3, 12, 0, UnificationRun::Phase2, starefaza2, 3, 0},
      {"more unplaced in the morning", 1, 0, 0, 0, 12, 7, 0, UnificationRun::Phase2, starefaza2, 3, 0},
      {"more unplaced in the afternoon", 1, 0, 0, 0, 7, 12, 0, UnificationRun::Phase2, starefaza2, 4, 0},
      {"equal counts: afternoon", 1, 0, 0, 0, 9, 9, 0, UnificationRun::Phase2, starefaza2, 4, 0},
  };
  for (const DecisionCase& c : cases) {
    SCOPED_TRACE(c.name);
    ControlState k;
    PhaseResults r;
    k.startcomasare = c.startcomasare;
    k.faza2terminata = c.faza2terminata;
    r.neschimbatdi = c.neschimbatdi;
    r.neschimbatda = c.neschimbatda;
    r.neprogramaridi = c.neprogramaridi;
    r.neprogramarida = c.neprogramarida;
    r.modferestre = c.modferestre;
    EXPECT_EQ(decideNextRun(k, r), c.run);
    EXPECT_EQ(k.stare, c.stare);
    EXPECT_EQ(k.startcomasare, 1);
    EXPECT_EQ(r.modfaza2, c.modfaza2);
    EXPECT_EQ(r.modferestre, c.modferestreAfter);
    // Only the phase III row consumes the end of phase II; the first row leaves it for later.
    EXPECT_EQ(k.faza2terminata, c.run == UnificationRun::Phase3 ? 0 : c.faza2terminata);
    // The marks of unchanged shifts belong to phase II alone.
    EXPECT_EQ(r.neschimbatdi, c.neschimbatdi);
    EXPECT_EQ(r.neschimbatda, c.neschimbatda);
  }
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// The unification the tests run without windows goes the sequencer's way: on the medium sample
// with version 5 at 4 hours a day it runs phase I, phase II passes, phase III on the morning and
// the afternoon twice, and ends on the timetable the run from the main menu's button pinned.
TEST(UnificationRun, TheTestsRunEndsOnTheTimetableOfTheWindowsRun) {
  test::SampleDataFolder sample("medium");
  const std::vector<std::string> runs = test::runUnification(sample.path(), "5", "4");
  ASSERT_GE(runs.size(), 7u);
  EXPECT_EQ(runs.front(), "I");
  EXPECT_EQ(std::count(runs.begin(), runs.end(), "III 3"), 2);
  EXPECT_EQ(std::count(runs.begin(), runs.end(), "III 4"), 2);
  EXPECT_EQ(runs.back(), "III 4");
  test::expectPinned("unification", "medium_v5_h4", test::digestTimetableFiles(sample.path()));
}

}  // namespace
}  // namespace kv
