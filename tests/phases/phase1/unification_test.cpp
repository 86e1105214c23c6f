#include "phases/phase1/unification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/unattended_unification.h"
#include "platform/folder_lock.h"
#include "support/file_digests.h"
#include "support/lock_elsewhere.h"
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

namespace fs = std::filesystem;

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

// A headless unification that stops part-way ends with why, then which of its passes were saved
// before, in the planner's words; the folder's lock goes with it.
TEST(UnificationRun, OneStoppedPartWaySaysWhichPassesWereSaved) {
  struct Case {
    const char* name;
    const char* step;  // spoilt after this step of the run ...
    int nth;           // ... its nth time
    std::vector<std::string> saved;
    std::string told;  // what was saved, as the failure says it
    const char* stop;  // the failure's first words
  };
  const std::string phase1 = "phase I (version 5)", morning2 = "phase II on the morning timetable",
                    afternoon2 = "phase II on the afternoon timetable", morning3 = "phase III on the morning timetable",
                    afternoon3 = "phase III on the afternoon timetable";
  const char* refused = "phase II stopped: The saved timetable cannot be used: ";
  const std::vector<Case> cases = {
      {"after phase I", "phase I", 1, {phase1}, phase1, refused},
      {"after the first phase II pass", "phase II", 1, {phase1, afternoon2}, phase1 + ", " + afternoon2, refused},
      {"after the second phase II pass",
       "phase II",
       2,
       {phase1, afternoon2, morning2},
       phase1 + ", 2 passes of phase II (afternoon, morning)",
       refused},
      // The variant cannot be filed: something that is no file stands where c.txt is put back.
      {"after the last phase III pass",
       "phase III",
       4,
       {phase1, afternoon2, morning2, afternoon2, morning2, afternoon2, morning2, morning2, morning3, afternoon3,
        afternoon2, morning2, morning3, afternoon3},
       phase1 + ", 7 passes of phase II (afternoon, morning, afternoon, morning, afternoon, morning, morning), " +
           "2 passes of phase III (morning, afternoon), 2 passes of phase II (afternoon, morning), " +
           "2 passes of phase III (morning, afternoon)",
       "the variant was not filed in the inventory: What stands under the name .c.txt.put-back in "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::SampleDataFolder sample("small");
    Program program;
    program.folder = sample.path();
    const bool last = std::string(c.step) == "phase III";
    int seen = 0;
    const auto spoil = [&](const std::string& step) {
      if (step != c.step || ++seen != c.nth) return;
      if (last)
        fs::create_directory(sample.path() / ".c.txt.put-back");
      else
        fs::resize_file(sample.path() / "L.txt", 0);
    };
    const UnattendedUnification u = runUnattendedUnification(program, "5", "6", "1/1/2000", spoil);
    EXPECT_EQ(u.saved, c.saved);
    ASSERT_EQ(u.runs.size(), c.saved.size() + (last ? 0 : 1)) << ::testing::PrintToString(u.runs);
    EXPECT_EQ(u.failure.rfind(c.stop, 0), 0u) << u.failure;
    const std::string told =
        "\nSaved before the unification stopped: " + c.told +
        ". The timetable stays as the last of these left it; no variant was filed in the inventory.";
    ASSERT_GE(u.failure.size(), told.size());
    EXPECT_EQ(u.failure.substr(u.failure.size() - told.size()), told) << u.failure;
    EXPECT_EQ(program.unification, nullptr);
    EXPECT_TRUE(test::anotherCouldLock(sample.path()));
  }
}

// A headless unification holds the data folder's lock from its start: one that another step
// keeps from the folder runs nothing and writes nothing.
TEST(UnificationRun, RefusedAtItsStartWhileAnotherStepRunsOnTheFolder) {
  test::SampleDataFolder sample("small");
  const auto before = test::sha256OfFiles(sample.path());
  Program program;
  program.folder = sample.path();
  UnattendedUnification u;
  {
    const test::LockElsewhere other(sample.path());
    ASSERT_TRUE(other.held());
    u = runUnattendedUnification(program, "5", "6", "1/1/2000");
  }
  EXPECT_EQ(u.failure, "the unification did not start: " + anotherStepRunning(sample.path()));
  EXPECT_EQ(u.runs, std::vector<std::string>{});
  EXPECT_EQ(u.saved, std::vector<std::string>{});
  EXPECT_EQ(test::sha256OfFiles(sample.path()), before);
  EXPECT_EQ(program.control.comasarefaze, 0);
}

}  // namespace
}  // namespace kv
