// A process killed at any write of a step (a phase II run, a phase I save over a saved
// timetable, a phase III pass, the passes of a unification, the import of a school, the merged
// options run) and started again finds every file of its data folder byte for byte as it was
// before that step, and is told the step was undone.
//
// A second process of this test program runs the step on a copy of the folder and is killed
// with SIGKILL at the Nth point at which the step changes a file (each record written, half of it
// on disk, and each move of the journal). This process then undoes the unfinished step as the
// program's start does and compares every file with the folder before the step.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/unattended_unification.h"
#include "data/csv_import.h"
#include "data/input_tables.h"
#include "options/options_runs.h"
#include "phase2/phase2_support.h"
#include "phases/phase1/phase1_start.h"
#include "phases/phase1/unification.h"
#include "phases/phase2/phase2.h"
#include "phases/phase3/phase3.h"
#include "phases/phase3/phase3_report.h"
#include "platform/file_journal.h"
#include "platform/scripted_screen.h"
#include "platform/write_points.h"
#include "records/saved_set_check.h"
#include "records/working_files_step.h"
#include "support/file_digests.h"
#include "support/options_run_host.h"
#include "support/saved_timetable.h"
#include "support/second_process.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

using Digests = std::map<std::string, std::string>;
constexpr const char* kStepVariable = "KVARTELO_KILLED_STEP";
constexpr const char* kFilter = "KilledStep.*";

struct NoExits : Phase1Exits {
  void showMenu() override {}
  void showSequencer() override {}
};

std::unique_ptr<Program> loaded(const fs::path& folder, std::int16_t stare) {
  auto program = std::make_unique<Program>();
  program->folder = folder;
  test::loadTablesForRoute(*program, stare);
  return program;
}

void phase1Save(const fs::path& folder, const std::string& version) {
  const auto program = loaded(folder, starefaza1);
  ScriptedScreen screen;
  screen.answers({version, std::to_string(program->data.maxorezi), "Y"});
  NoExits exits;
  if (runStartButton(*program, screen, exits) != Phase1End::Saved) throw std::runtime_error(screen.text());
}

void phase3Pass(const fs::path& folder, int shift) {
  const auto program = loaded(folder, starefaza3);
  program->results.modferestre = static_cast<Integer>(shift);
  ScriptedScreen screen;
  if (runPhase3(*program, screen).failed) throw std::runtime_error(screen.text());
  program->files.closeAll();
}

// The medium sample imported over the folder's school.
void importMedium(const fs::path& folder) {
  ImportOptions options;
  options.syncToDisk = false;
  const LoadResult r = importCsvSchool(test::sampleCsvFolder("medium"), folder, options);
  if (!r.ok) throw std::runtime_error(r.text());
}

// The merged options run from the options menu, storing into the folder's tables.
void mergedOptionsRun(const fs::path& folder) {
  const auto program = loaded(folder, stareoptiuni);
  test::FolderHost host(*program);
  Skipped notes;
  if (runMergedOptions(program->data, program->control, host, notes) != RunEnd::Solved)
    throw std::runtime_error("the merged options run did not end");
}

// The files of a data folder as a school: the staging folder a killed import leaves is left out
// (the next import removes it), and the stamp of a backup folder.
Digests asSchool(const Digests& files) {
  Digests out;
  for (const auto& [name, digest] : files)
    if (name.rfind(".import/", 0) != 0) out[name] = digest;
  return test::backupStampsLeftOut(out);
}

using Between = std::function<void(const std::string& step)>;

// The unification as the sequencer runs it, headless; `between` is called after each step.
void unification(const fs::path& folder, const Between& between) {
  Program program;
  program.folder = folder;
  const UnattendedUnification u = runUnattendedUnification(program, "5", "6", "01.01.26", between);
  if (!u.failure.empty()) throw std::runtime_error(u.failure);
}

// The steps the test kills, each on the folder it is given.
void runStep(
    const std::string& step, const fs::path& folder, const Between& between = [](const std::string&) {}) {
  if (step == "phase2")
    test::runRoute(folder, 3);
  else if (step == "phase1")
    phase1Save(folder, "11");
  else if (step == "phase3")
    phase3Pass(folder, 3);
  else if (step == "unification")
    unification(folder, between);
  else if (step == "undo")
    undoUnfinishedStep(folder);
  else if (step == "import")
    importMedium(folder);
  else if (step == "options")
    mergedOptionsRun(folder);
  else
    throw std::runtime_error("no step " + step);
}

// Started again by the tests below with KVARTELO_KILLED_STEP=<step>:<folder>: runs the step on
// the folder (to be killed in it) and ends the process before any test runs.
class KilledStepRunner : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* v = std::getenv(kStepVariable);
    if (!v) return;
    const std::string value = v;
    const std::size_t colon = value.find(':');
    // The points are counted from the start of the process: nothing may write before the step.
    if (writePointsPassed() != 0) std::_Exit(3);
    try {
      runStep(value.substr(0, colon), value.substr(colon + 1));
    } catch (const std::exception&) {
      std::_Exit(4);
    }
    std::_Exit(0);
  }
};
[[maybe_unused]] ::testing::Environment* const runner = ::testing::AddGlobalTestEnvironment(new KilledStepRunner);

// Runs the step on the folder in a second process killed at the point; false when it was not.
bool killedIn(const std::string& step, const fs::path& folder, long point) {
  const test::ProcessEnd end = test::runSecondProcess({{kStepVariable, step + ":" + folder.string()},
                                                       {"KVARTELO_KILL_AT_WRITE", std::to_string(point)},
                                                       {"ASAN_OPTIONS", "detect_leaks=0"}},
                                                      kFilter);
  return end.killed && end.signal == SIGKILL;
}

bool isJournal(const std::string& file) { return fs::path(file).filename() == kJournalName; }

class KilledStep : public ::testing::Test {
 protected:
  // A reference run of the step in this process on a copy of `base`: the points it passes, the
  // file each changes, and the folder between its steps.
  void reference(const std::string& step, const fs::path& base) {
    step_ = step;
    base_ = base;
    test::TempFolder copy;
    fs::copy(base, copy.path(), fs::copy_options::recursive);
    const long first = writePointsPassed();
    boundaries_ = {{0, test::sha256OfFiles(copy.path())}};
    stepNames_ = {""};
    files_.clear();
    watchWritePoints([&](long point, const char* file) { files_.push_back({point - first, file}); });
    runStep(step, copy.path(), [&](const std::string& name) {
      boundaries_.push_back({writePointsPassed() - first, test::sha256OfFiles(copy.path())});
      stepNames_.push_back(name);
    });
    watchWritePoints(nullptr);
    const long last = writePointsPassed() - first;
    if (boundaries_.back().first != last) {
      boundaries_.push_back({last, test::sha256OfFiles(copy.path())});
      stepNames_.push_back(step);
    }
    ASSERT_GT(last, 0);
  }

  // The points to kill at: in each step its first and last point, and the first and last write
  // of each file; up to `extra` more spread over the steps' record writes.
  std::vector<long> sample(std::size_t extra) const {
    std::set<long> chosen;
    std::map<std::pair<std::size_t, std::string>, std::pair<long, long>> spans;  // (step, file) -> first, last
    std::vector<long> others;
    for (const auto& [point, file] : files_) {
      const std::size_t s = stepOf(point);
      auto [it, added] = spans.try_emplace({s, fs::path(file).filename().string()}, point, point);
      if (!added) it->second.second = point;
      if (!isJournal(file)) others.push_back(point);
    }
    for (const auto& [key, span] : spans) {
      chosen.insert(span.first);
      chosen.insert(span.second);
    }
    for (std::size_t k = 1; k <= extra && !others.empty(); ++k)
      chosen.insert(others[(others.size() - 1) * k / (extra + 1)]);
    return {chosen.begin(), chosen.end()};
  }

  // The step (counted from 1) that holds the point.
  std::size_t stepOf(long point) const {
    std::size_t s = 1;
    while (s < boundaries_.size() && boundaries_[s].first < point) ++s;
    return s;
  }

  // The step on the timetable that phase I saved for the small sample (and `prepare` changed),
  // killed at every point it passes.
  void killEverywhere(const std::string& step, const std::function<void(const fs::path&)>& prepare = {}) {
    prepareSaved(step, prepare);
    std::vector<long> all;
    for (const auto& [point, file] : files_) all.push_back(point);
    killAt(all);
  }

  // The same, killed at the first and last point of each file it changes and at `extra` more.
  void killThroughout(const std::string& step, std::size_t extra) {
    prepareSaved(step, {});
    killAt(sample(extra));
  }

  void prepareSaved(const std::string& step, const std::function<void(const fs::path&)>& prepare) {
    test::copyPhase1Folder("small", 5, saved_.path());
    if (prepare) prepare(saved_.path());
    reference(step, saved_.path());
  }

  using Check = std::function<void(long point, const fs::path& folder, bool killed)>;

  // Kills a second process at each of the points, a few processes at a time (each on a copy of
  // the folder of its own), then starts again here on each folder and checks it (by default, as
  // a step on the working files).
  void killAt(const std::vector<long>& points, const Check& check = {}) {
    constexpr std::size_t kAtOnce = 4;
    for (std::size_t from = 0; from < points.size(); from += kAtOnce) {
      const std::size_t n = std::min(kAtOnce, points.size() - from);
      std::vector<std::unique_ptr<test::TempFolder>> folders;
      for (std::size_t i = 0; i < n; ++i) {
        folders.push_back(std::make_unique<test::TempFolder>());
        fs::copy(base_, folders[i]->path(), fs::copy_options::recursive);
      }
      std::vector<char> killed(n, 0);
      {
        std::vector<std::thread> runs;
        for (std::size_t i = 0; i < n; ++i)
          runs.emplace_back([&, i] { killed[i] = killedIn(step_, folders[i]->path(), points[from + i]); });
        for (std::thread& t : runs) t.join();
      }
      for (std::size_t i = 0; i < n; ++i) {
        if (check)
          check(points[from + i], folders[i]->path(), killed[i] != 0);
        else
          checkStartedAgain(points[from + i], folders[i]->path(), killed[i] != 0);
      }
    }
  }
  void killAt(long point) { killAt(std::vector<long>{point}); }

  // Starts again on a folder whose step was killed at the point, and checks it.
  void checkStartedAgain(long point, const fs::path& folder, bool killed) {
    SCOPED_TRACE(step_ + " killed at point " + std::to_string(point) + " (" + fileAt(point) + ")");
    ASSERT_TRUE(killed);

    // The journal exists from its move into place until the step's commit removes it.
    const bool journalled = !(isJournal(fileAt(point)) && isFirstOfStep(point));
    EXPECT_EQ(fs::exists(folder / kJournalName), journalled);
    const std::string told = undoUnfinishedStep(folder);
    if (journalled)
      EXPECT_EQ(told.rfind("The last step on the working files did not end (the program was stopped while it "
                           "wrote them, or they could not be put back at its end). It was undone: the working "
                           "files are as they were before it",
                           0),
                0u)
          << told;
    else
      EXPECT_EQ(told, "");
    const std::size_t s = stepOf(point);
    EXPECT_EQ(test::sha256OfFiles(folder), boundaries_[s - 1].second) << "step " << s;
    EXPECT_NE(checkSavedSet(folder).state, SavedSetCheck::State::Damaged) << checkSavedSet(folder).problem;
  }

  // A step that changes several files of the folder (the import, the options run), killed at
  // every point it passes: the start after it finds the folder as before the step and says, in
  // words beginning with `undone`, that the step was undone; `then` is the next step after it.
  void killEverywhereWhole(const std::string& step, const fs::path& base, const std::string& undone,
                           const std::function<void(const fs::path&)>& then) {
    reference(step, base);
    const Digests before = asSchool(boundaries_.front().second), after = asSchool(boundaries_.back().second);
    ASSERT_NE(before, after);
    std::vector<long> all;
    for (const auto& [point, file] : files_) all.push_back(point);
    killAt(all, [&](long point, const fs::path& folder, bool killed) {
      SCOPED_TRACE(step + " killed at point " + std::to_string(point) + " (" + fileAt(point) + ")");
      ASSERT_TRUE(killed);
      const std::string told = undoUnfinishedStep(folder);
      // The journal is in place from the step's first point on, when it has passed it.
      if (point == 1)
        EXPECT_EQ(told, "");
      else
        EXPECT_EQ(told.rfind(undone, 0), 0u) << told;
      EXPECT_EQ(asSchool(test::sha256OfFiles(folder)), before);
      then(folder);
      EXPECT_EQ(asSchool(test::sha256OfFiles(folder)), after) << "the next step";
    });
  }

  std::string fileAt(long point) const {
    for (const auto& [p, file] : files_)
      if (p == point) return file;
    return "";
  }
  bool isFirstOfStep(long point) const { return boundaries_[stepOf(point) - 1].first == point - 1; }

  test::TempFolder saved_;
  std::string step_;
  fs::path base_;
  std::vector<std::pair<long, Digests>> boundaries_;  // points passed and the folder, between steps
  std::vector<std::string> stepNames_;                // the step that ends at each boundary
  std::vector<std::pair<long, std::string>> files_;   // each point and the file it changes
};

// Phase II on the morning, complying with the conditions: every exchange it accepts is written
// into L.txt, V.txt and X.txt as it goes. Killed at every one of its writes.
TEST_F(KilledStep, PhaseTwoRun) { killEverywhere("phase2"); }

// Phase I saved over a timetable saved before: ten files rewritten one after another, some 860
// writes; killed at the first and last write of each file and between.
TEST_F(KilledStep, PhaseOneSaveOverASavedTimetable) { killThroughout("phase1", 2); }

// Phase III on the morning, after phase II on both shifts left it gaps to close by exchanges.
// Killed at every one of its writes.
TEST_F(KilledStep, PhaseThreePass) {
  killEverywhere("phase3", [](const fs::path& base) {
    test::runRoute(base, 3);
    test::runRoute(base, 4);
  });
}

// A killed playback is played back again at the next start.
TEST_F(KilledStep, PlaybackKilledInTurn) {
  test::TempFolder base;
  test::copyPhase1Folder("small", 5, base.path());
  reference("phase2", base.path());
  const Digests before = boundaries_.front().second;
  test::TempFolder folder;
  fs::copy(base.path(), folder.path(), fs::copy_options::recursive);
  const long lastWrite = boundaries_[1].first - 1;
  ASSERT_TRUE(killedIn("phase2", folder.path(), lastWrite));
  // The playback puts a file back at each of its points: killed at the first, then the second.
  for (long point : {1L, 2L}) {
    ASSERT_TRUE(killedIn("undo", folder.path(), point));
    ASSERT_TRUE(fs::exists(folder.path() / kJournalName));
  }
  EXPECT_NE(undoUnfinishedStep(folder.path()), "");
  EXPECT_EQ(test::sha256OfFiles(folder.path()), before);
}

// The unification: phase I, the phase II and phase III passes and the inventory row, each a step.
TEST_F(KilledStep, Unification) {
  test::TempFolder base;
  test::makeSampleDataFolder("small", base.path());
  reference("unification", base.path());
  // Once inside the first step of each kind that changes a file (the steps themselves are the
  // tests above): the later ones are left only by a step of their own.
  std::set<std::string> killed;
  for (std::size_t s = 1; s < boundaries_.size(); ++s) {
    const long from = boundaries_[s - 1].first, to = boundaries_[s].first;
    if (to - from > 2 && killed.insert(stepNames_[s]).second) killAt(from + (to - from) / 2);
  }
  EXPECT_EQ(killed, (std::set<std::string>{"phase I", "phase II", "phase III", "inventory"}));
}

constexpr const char* kImportUndone =
    "The last import of a school did not end (the program was stopped while it put the new school in place, or the "
    "earlier school could not be put back at its end). It was undone: the earlier school stands as before it, its "
    "tables and its saved timetable as they were.";

// The medium sample imported over the small one with its phase I timetable saved: the backup
// folders made, each earlier table moved there and the new one moved in, each working file moved
// there, the staging folder removed. Killed at each, the start finds the small school whole, with
// no copy of it half made under backup/; the next import puts the medium one in place and the
// whole small one, its tables and its timetable, under backup/.
TEST_F(KilledStep, ImportOverASavedTimetable) {
  test::TempFolder base;
  test::copyPhase1Folder("small", 5, base.path());
  killEverywhereWhole("import", base.path(), kImportUndone, importMedium);
  EXPECT_GT(files_.size(), 50u);
  const Digests before = asSchool(boundaries_.front().second), after = asSchool(boundaries_.back().second);
  for (const auto& [name, digest] : before) {
    SCOPED_TRACE(name);
    const auto kept = after.find("backup/*/" + name);
    ASSERT_NE(kept, after.end()) << "not kept";
    EXPECT_EQ(kept->second, digest);
  }
}

// A playback of the import's journal killed in turn is played back again by the next start.
TEST_F(KilledStep, ImportPlaybackKilledInTurn) {
  test::TempFolder base;
  test::copyPhase1Folder("small", 5, base.path());
  reference("import", base.path());
  test::TempFolder folder;
  fs::copy(base.path(), folder.path(), fs::copy_options::recursive);
  ASSERT_TRUE(killedIn("import", folder.path(), boundaries_.back().first));
  // The playback puts a table back or removes a name at each of its points.
  for (long point : {1L, 5L, 9L}) {
    ASSERT_TRUE(killedIn("undo", folder.path(), point));
    ASSERT_TRUE(fs::exists(folder.path() / kJournalName));
  }
  EXPECT_EQ(undoUnfinishedStep(folder.path()), kImportUndone);
  EXPECT_EQ(asSchool(test::sha256OfFiles(folder.path())), asSchool(boundaries_.front().second));
}

// The merged options run on the small sample: the tables emptied, then refilled step by step,
// each store one transaction. Killed before each store's commit and at the journal's moves, the
// start finds the options tables as before the run; the next run fills them as the whole run.
TEST_F(KilledStep, MergedOptionsRun) {
  test::TempFolder base;
  test::makeSampleDataFolder("small", base.path());
  killEverywhereWhole("options", base.path(),
                      "The last run of the options steps did not end (the program was stopped while it stored the "
                      "options tables, or they could not be put back at its end). It was undone: the options "
                      "tables are as they were before the run.",
                      mergedOptionsRun);
}

// A school of six working days: the run empties and refills Saturday's table too, which its
// journal must keep as well. Killed at each point, the start finds opt6.db as before the run.
TEST_F(KilledStep, MergedOptionsRunOfSixDays) {
  test::TempFolder base;
  test::makeSampleDataFolder("small-six-days-both-extended", base.path());
  reference("options", base.path());
  const std::string day6 = optionsTable(6).fileName();
  const Digests before = asSchool(boundaries_.front().second);
  ASSERT_EQ(before.count(day6), 1u);
  std::vector<long> all;
  for (const auto& [point, file] : files_) all.push_back(point);
  int changed = 0;  // the folders killed with opt6.db changed by the run
  killAt(all, [&](long point, const fs::path& folder, bool killed) {
    SCOPED_TRACE("killed at point " + std::to_string(point) + " (" + fileAt(point) + ")");
    ASSERT_TRUE(killed);
    if (test::sha256OfFiles(folder)[day6] != before.at(day6)) ++changed;
    undoUnfinishedStep(folder);
    const Digests now = asSchool(test::sha256OfFiles(folder));
    EXPECT_EQ(now.count(day6) ? now.at(day6) : "", before.at(day6));
    EXPECT_EQ(now, before);
  });
  EXPECT_GT(changed, 0) << "no kill found the sixth day's table changed by the run";
}

}  // namespace
}  // namespace kv
