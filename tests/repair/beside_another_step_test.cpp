// The repair windows beside a step of another process on the same data folder: a window saves
// only over the timetable it read (another window's save of a case of the same instructor in
// between refuses it, so that no instructor ends in two classes at one hour), and its start reads
// one whole set, or says in its own words that another step keeps the folder.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/write_points.h"
#include "repair_fixture.h"
#include "support/build_program.h"
#include "support/file_digests.h"
#include "support/result_checker.h"
#include "support/route_loader.h"
#include "support/sample_runs.h"
#include "support/stopped_run.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::RepairFixture;

// What the save is told, up to the way out: back in the window's menu, the case's button.
const std::string kChangedSinceRead =
    "The timetable was changed by another step (in another kvartelo window or program) since this window read it; "
    "nothing was saved. ";

using test::thirtyClasses;

// A case of instructor 7 in the morning: in class `cls` at position `position` (resolve: the free
// position his unplaced hour goes to; reduce: the position of his hour that moves), with the
// partner who teaches the class at position 20 (day 4, row 2), where 7 goes.
struct Case {
  int cls, position, partner;
};

// Shows the case in an engine started for the window's case value; false when its table has no
// row of the partner.
bool showCase(RepairEngine& e, const Case& c) {
  if (e.mode() == RepairMode::Resolve) {
    test::choose(e, 7, c.cls, c.position);
  } else {
    test::choose(e, 7, e.classAt(c.position, 7), c.position);
    e.takeOut();
  }
  if (e.search() == 0) return false;
  e.buildTable();
  for (int r = 1; r <= e.state().randuri.nrranduri; ++r)
    if (e.state().randuri.rows[static_cast<std::size_t>(r)].ci == c.partner) return e.loadCase(r);
  return false;
}

// Another window's save of the case, in a process of its own, to its end: its own engine, started
// now on the folder, shows the case and saves it.
void saveInAnotherProcess(Program& program, RepairMode mode, int caseValue, const Case& c) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    watchLocks({});
    WorkingFiles wf(program);
    RepairEngine other(mode, program, wf);
    int code = 2;
    if (other.start(caseValue) == RepairEngine::Start::Ready && showCase(other, c)) {
      ScriptedScreen screen;
      code = other.save(screen) == RepairSave::Saved ? 0 : 3;
    }
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other window's save did not get through";
}

// The lessons of the saved timetable in which an instructor stands in two classes at one hour, as
// the result checker finds them.
std::vector<std::string> twiceAtOneHour(RepairFixture& f) {
  SchoolData before = f.program().data;
  before.nrinstructori = 12;
  before.nrcolective = 30;
  before.nrzile = 5;
  before.nroredi = 6;
  before.nroreda = 0;
  before.nrorezi = 6;
  for (int c = 1; c <= 30; ++c) before.programcolective(c) = "DI";
  const test::SavedResult saved = test::readSavedResult(before, f.folder());
  std::vector<std::string> twice;
  for (const std::string& fault : test::checkResult(before, *saved.after, *saved.run, test::ResultRules{}))
    if (fault.rfind("instructor twice at one hour", 0) == 0) twice.push_back(fault);
  return twice;
}

// Instructor 7 has a case in class 25 and one in class 26 that both bring him to position 20:
// saved one after the other by two windows that read the timetable before either saved, they
// would put him in both classes at that hour. The window whose save comes second is refused, and
// the folder stays as the first save left it; alone, the window saves.
TEST(RepairWindowsBesideAnotherStep, ASaveOverAnotherWindowsSaveIsRefused) {
  struct Window {
    RepairMode mode;
    int caseValue;
    Case mine, otherClass;
    const char* wayOut;
  };
  // The reduce menu's button captioned 3 holds its case 1.
  const Window windows[] = {
      {RepairMode::Resolve,
       3,
       {25, 13, 12},
       {26, 13, 11},
       "Back in the menu \"RESOLVE THE NON PROGRAMMED HOURS\", choose \"3\" again: it reads the timetable as it is "
       "now."},
      {RepairMode::Reduce,
       1,
       {25, 13, 12},
       {26, 14, 11},
       "Back in the menu \"REDUCE BREAKS AND INDIVIDUAL HOURS\", choose \"3\" again: it reads the timetable as it "
       "is now."},
  };
  struct Meanwhile {
    const char* name;
    bool any, sameCase;
  };
  const Meanwhile meanwhile[] = {
      {"alone", false, false},
      {"another window saves a case of the same instructor in another class", true, false},
      {"another window saves the same case", true, true},
  };
  for (const Window& w : windows) {
    for (const Meanwhile& m : meanwhile) {
      SCOPED_TRACE(std::string(w.mode == RepairMode::Resolve ? "resolve: " : "reduce: ") + m.name);
      RepairFixture f(thirtyClasses());
      f.morning(4, 2, 25, 12).morning(4, 2, 26, 11);
      if (w.mode == RepairMode::Resolve)
        f.unplaced(Shift::Morning, 7, 25, 1).unplaced(Shift::Morning, 7, 26, 1).assign(7, 25, 1).assign(7, 26, 1);
      else
        f.morning(3, 1, 25, 7).morning(3, 2, 26, 7).assign(7, 25, 1).assign(7, 26, 1);
      f.assign(12, 25, 2).assign(11, 26, 2);
      RepairEngine& e = f.start(w.mode, w.caseValue);
      ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
      const ExchangeGrids grids = e.grids();
      const PositionMap map = e.map();
      ASSERT_TRUE(showCase(e, w.mine));
      if (m.any) saveInAnotherProcess(f.program(), w.mode, w.caseValue, m.sameCase ? w.mine : w.otherClass);
      const auto files = test::sha256OfFiles(f.folder());
      ScriptedScreen screen;
      const RepairSave saved = e.save(screen);
      EXPECT_TRUE(twiceAtOneHour(f).empty()) << ::testing::PrintToString(twiceAtOneHour(f));
      if (!m.any) {
        EXPECT_EQ(saved, RepairSave::Saved) << e.saveProblem();
        EXPECT_NE(test::sha256OfFiles(f.folder()), files);
        continue;
      }
      EXPECT_EQ(saved, RepairSave::TimetableChanged);
      EXPECT_EQ(e.saveProblem(), kChangedSinceRead + w.wayOut);
      EXPECT_EQ(test::sha256OfFiles(f.folder()), files);
      EXPECT_TRUE(e.grids().grilaclase == grids.grilaclase);
      EXPECT_TRUE(e.grids().hartainstructori == grids.hartainstructori);
      EXPECT_TRUE(e.map().grilazi == map.grilazi);
      EXPECT_FALSE(e.state().scoasa.held);
      ASSERT_FALSE(screen.texts().empty());
      EXPECT_EQ(screen.texts().back().text, "NOT SAVED: " + kChangedSinceRead + w.wayOut);
    }
  }
}

// A window's own save is what it reads on from: its next save, of a case the first one left
// standing, goes through.
TEST(RepairWindowsBesideAnotherStep, AWindowSavesCaseAfterCaseOverItsOwnSaves) {
  RepairFixture f(thirtyClasses());
  f.morning(4, 2, 25, 12).morning(5, 3, 26, 11);
  f.unplaced(Shift::Morning, 7, 25, 1).unplaced(Shift::Morning, 7, 26, 1).assign(7, 25, 1).assign(7, 26, 1);
  f.assign(12, 25, 2).assign(11, 26, 2);
  RepairEngine& e = f.start(RepairMode::Resolve, 3);
  ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
  for (const Case& c : {Case{25, 13, 12}, Case{26, 13, 11}}) {
    SCOPED_TRACE(c.cls);
    ASSERT_TRUE(showCase(e, c));
    ScriptedScreen screen;
    EXPECT_EQ(e.save(screen), RepairSave::Saved) << e.saveProblem();
  }
  EXPECT_EQ(e.savedCount(), 2);
  EXPECT_TRUE(twiceAtOneHour(f).empty());
}

// The resolve window's start beside a phase II save held half-way: it waits for the save, and
// reads the whole set the save left (the matrices as its start reads them where the save ran
// alone); when the save keeps the folder longer than a reading waits, the start is refused, in
// the reader's words.
TEST(RepairWindowsBesideAnotherStep, AStartReadsTheWholeSetAStepLeavesOrSaysItRuns) {
  for (const bool endsWithinTheWait : {true, false}) {
    SCOPED_TRACE(endsWithinTheWait ? "the step ends within the wait" : "it does not");
    test::TempFolder temp, alone;
    test::copyPhase1Folder("small", 5, temp.path());
    test::copyPhase1Folder("small", 5, alone.path());
    const auto save = [](const fs::path& folder) {
      return std::vector<std::string>{"--data", folder.string(), "--phase2", "--route", "3", "--save"};
    };
    ASSERT_EQ(test::runProgram(test::benchProgram(), save(alone.path()), {"ASAN_OPTIONS=detect_leaks=0"}).exitCode, 0);
    std::unique_ptr<Program> aloneProgram = test::loadRoute(alone.path(), stareneprogramari, "frmnepromenu");
    WorkingFiles aloneFiles(*aloneProgram);
    RepairEngine expected(RepairMode::Resolve, *aloneProgram, aloneFiles);
    ASSERT_EQ(expected.start(3), RepairEngine::Start::Ready) << expected.problem();
    aloneProgram->files.closeAll();

    std::unique_ptr<Program> program = test::loadRoute(temp.path(), stareneprogramari, "frmnepromenu");
    test::StoppedRun step(test::benchProgram(), save(temp.path()), 5);
    ASSERT_TRUE(step.stopped());
    if (endsWithinTheWait) watchLocks([&](const char*) { step.resume(); });
    WorkingFiles wf(*program);
    RepairEngine e(RepairMode::Resolve, *program, wf);
    const RepairEngine::Start started = e.start(3);
    watchLocks({});
    program->files.closeAll();
    EXPECT_EQ(step.finish(), 0) << step.err();
    if (endsWithinTheWait) {
      ASSERT_EQ(started, RepairEngine::Start::Ready) << e.problem();
      EXPECT_TRUE(e.grids().grilaclase == expected.grids().grilaclase);
      EXPECT_TRUE(e.grids().hartainstructori == expected.grids().hartainstructori);
      EXPECT_TRUE(e.map().grilazi == expected.map().grilazi);
    } else {
      EXPECT_EQ(started, RepairEngine::Start::Refused);
      EXPECT_EQ(e.problem(), "another step is running on the data folder " + temp.path().string() +
                                 " (in another kvartelo window or program), so the timetable cannot be read now. "
                                 "Try again once it has ended.");
    }
    EXPECT_EQ(test::sha256OfFiles(temp.path()), test::sha256OfFiles(alone.path()));
  }
}

}  // namespace
}  // namespace kv
