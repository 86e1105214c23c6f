// Phase IV beside a step of another process on the same data folder: the continuation reads the
// saved timetable as one whole set (waiting a short while for a step that runs, and else saying
// so), and saves only over the timetable it read: a phase II save that lands while the planner is
// asked whether to save refuses the continuation's save.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "phase4_support.h"
#include "platform/write_points.h"
#include "records/saved_set_check.h"
#include "support/build_program.h"
#include "support/file_digests.h"
#include "support/stopped_run.h"
#include "support/temp_folder.h"
#include "support/watched_screen.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> phase2Save(const fs::path& folder) {
  return {"--data", folder.string(), "--phase2", "--route", "3", "--save"};
}

int runBench(const std::vector<std::string>& args) {
  const test::ProgramRun r = test::runProgram(test::benchProgram(), args, {"ASAN_OPTIONS=detect_leaks=0"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.exitCode;
}

// The small sample's phase I timetable of three hours a day, saved, for the continuation.
void stoppedEarly(const fs::path& folder) { test::savePhase1("small", folder, "5", "3"); }

struct Continuation {
  Phase4End end = Phase4End::Stopped;
  std::string failure;  // what the run threw
  std::vector<std::string> lines;
};

// The continuation as the window runs it, with version 5 and a yes to the save; `onAsk` sees
// every box before it is answered.
Continuation continueWith(const fs::path& folder, const std::function<void(const std::string&)>& onAsk = {}) {
  Program program;
  program.folder = folder;
  test::loadPhase4Route(program);
  auto run = std::make_unique<Phase4Run>();
  auto search = std::make_unique<SearchState>();
  test::WatchedScreen screen;
  screen.onAsk = onAsk;
  screen.answers({"d", "d", "5", "D", ""});
  Continuation c;
  try {
    c.end = runPhase4(program, *run, *search, screen);
  } catch (const std::exception& e) {
    c.failure = e.what();
  }
  program.files.closeAll();
  c.lines = screen.lines();
  return c;
}

// Saved alone, the continuation writes what the benchmark's continuation writes; a phase II save
// of another process landing at the save question refuses it, and the folder stays as that save
// left it, whole.
TEST(Phase4BesideAnotherStep, SavesOnlyOverTheTimetableItRead) {
  for (const bool phase2Meanwhile : {false, true}) {
    SCOPED_TRACE(phase2Meanwhile ? "a phase II save lands at the save question" : "alone");
    test::TempFolder temp, alone;
    stoppedEarly(temp.path());
    stoppedEarly(alone.path());
    // The folder as the other step alone leaves it, or as the benchmark's continuation does.
    const std::vector<std::string> other =
        phase2Meanwhile ? phase2Save(alone.path())
                        : std::vector<std::string>{
                              "--data", alone.path().string(), "--phase4", "--variant", "5", "--hours", "6", "--save"};
    ASSERT_EQ(runBench(other), 0);
    const Continuation c = continueWith(temp.path(), [&](const std::string& prompt) {
      if (phase2Meanwhile && prompt == "Salvati ? (d/n)") runBench(phase2Save(temp.path()));
    });
    EXPECT_EQ(c.failure, "");
    EXPECT_EQ(c.end, phase2Meanwhile ? Phase4End::SaveFailed : Phase4End::Saved);
    if (phase2Meanwhile) {
      ASSERT_GE(c.lines.size(), 2u);
      EXPECT_EQ(c.lines[c.lines.size() - 2],
                "   Orarul NU a fost salvat. The timetable was changed by another step (in another kvartelo window or "
                "program) since this window read it; nothing was saved. Open the window again to work on the "
                "timetable as it is now.");
    }
    EXPECT_EQ(test::sha256OfFiles(temp.path()), test::sha256OfFiles(alone.path()));
    const SavedSetCheck check = checkSavedSet(temp.path());
    EXPECT_FALSE(check.damaged()) << check.problem;
  }
}

// The continuation's start beside a phase II save held half-way: it waits for the save and
// continues the timetable that save left, as where the save ran alone; when the save keeps the
// folder longer than a reading waits, the continuation stops, in the reader's words.
TEST(Phase4BesideAnotherStep, ReadsTheWholeSetAStepLeavesOrSaysItRuns) {
  for (const bool endsWithinTheWait : {true, false}) {
    SCOPED_TRACE(endsWithinTheWait ? "the step ends within the wait" : "it does not");
    test::TempFolder temp, alone;
    stoppedEarly(temp.path());
    stoppedEarly(alone.path());
    ASSERT_EQ(runBench(phase2Save(alone.path())), 0);
    const Continuation expected = continueWith(alone.path());
    ASSERT_EQ(expected.end, Phase4End::Saved) << expected.failure;

    test::StoppedRun step(test::benchProgram(), phase2Save(temp.path()), 5);
    ASSERT_TRUE(step.stopped());
    if (endsWithinTheWait) watchLocks([&](const char*) { step.resume(); });
    const Continuation c = continueWith(temp.path());
    watchLocks({});
    EXPECT_EQ(step.finish(), 0) << step.err();
    if (endsWithinTheWait) {
      EXPECT_EQ(c.end, Phase4End::Saved) << c.failure;
      EXPECT_EQ(c.lines, expected.lines);
      EXPECT_EQ(test::sha256OfFiles(temp.path()), test::sha256OfFiles(alone.path()));
    } else {
      EXPECT_EQ(c.failure, "The saved timetable cannot be used: another step is running on the data folder " +
                               temp.path().string() +
                               " (in another kvartelo window or program), so the timetable cannot be read now. Try "
                               "again once it has ended.");
    }
  }
}

}  // namespace
}  // namespace kv
