// The whole unification of phases I, II and III, as the planner starts it from the main menu:
// on the medium sample phase I, phase II on each shift until neither changes, phase III on the
// morning and the afternoon, again, and the fourth phase III pass that files the variant; on an
// extended morning whose extra row is empty it ends too; on a school without afternoon the last
// pass files the counts it printed.

#include "phases/phase1/frmcomasare.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/frmmenu.h"
#include "app/unattended_unification.h"
#include "phases/phase1/frmalgoritmf5.h"
#include "phases/phase1/phase1_support.h"
#include "phases/phase2/phase2_support.h"
#include "phases/phase3/frmfaza3.h"
#include "phases/phase3/phase3_report.h"
#include "platform/file_journal.h"
#include "platform/folder_lock.h"
#include "platform/write_points.h"
#include "support/build_program.h"
#include "support/file_digests.h"
#include "support/inventory_row.h"
#include "support/lock_elsewhere.h"
#include "support/pinned.h"
#include "support/qt/window_test.h"
#include "support/saved_timetable_check.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// A unification started from the main menu on a data folder holding school `school`, phase I
// answered with the version and the hours a day. Each run the sequencer starts is listed as "I",
// "II 3" / "II 4" (the route) or "III 3" / "III 4" (the shift).
class UnificationRun {
 public:
  // Ready to start: a test may set onActivate first.
  explicit UnificationRun(const std::string& school) : sample_(school) {
    program.folder = sample_.path();
    InputSource::global().setScripted(true);
    InputSource::global().prompts.clear();
    forms.beforeActivate = [this](Form& shown) {
      const std::string name = shown.formName();
      if (name == "frmcomasare" && runs.empty()) {
        EXPECT_EQ(shown.windowTitle(), "comasare");
        test::screenshot(shown, "frmcomasare");
      }
      if (name == "frmneprogramari") runs.push_back("II " + std::to_string(program.results.modfaza2));
      if (name == "frmfaza3") runs.push_back("III " + std::to_string(program.results.modferestre));
      if (runs.size() > 200) throw std::runtime_error("the unification does not end");
      if (onActivate) onActivate(shown);
      return true;
    };
  }
  UnificationRun(const std::string& school, const std::string& version, const std::string& hours)
      : UnificationRun(school) {
    start({version, hours});
  }
  ~UnificationRun() { test::settle(); }

  // The planner starts the unification from the main menu and presses "s t a r t", answering
  // every box with `answers` in turn: phase I's version and hours a day first.
  void start(const std::vector<std::string>& answers) {
    forms.show<frmmenu>().button("cmdcomasare")->click();
    frmalgoritmf5* phase1 = forms.find<frmalgoritmf5>();
    if (!phase1) throw std::runtime_error("no phase I window");
    EXPECT_FALSE(forms.isOpen("frmcomasare")) << "the sequencer closes once the phase I window is open";
    for (const std::string& a : answers) InputSource::global().queue(a);
    runs.push_back("I");
    if (beforeStart) beforeStart();
    phase1->button("Command1")->click();
    EXPECT_EQ(InputSource::global().pending(), 0u);
  }

  // The fields of record v of c.txt, blanks trimmed; empty when the file has no such record.
  std::vector<std::string> inventoryRow(int v) const { return test::inventoryRow(program.folder, v); }

 private:
  test::SampleDataFolder sample_;

 public:
  Program program;
  Forms forms{program};
  std::vector<std::string> runs;
  // Called before each window's activation, once the run it opens is listed.
  std::function<void(Form&)> onActivate;
  // Called once the phase I window is open, before "s t a r t" is pressed.
  std::function<void()> beforeStart;
};

TEST(Unification, RunsThePhasesInTheirOrderToOneInventoryRow) {
  UnificationRun u("medium", "5", "4");
  Program& program = u.program;
  Forms& forms = u.forms;
  const std::vector<std::string>& runs = u.runs;

  // The order of the runs: phase II passes alternate by the rows of the sequencer until both
  // shifts stand unchanged, then phase III morning and afternoon; twice.
  ASSERT_GE(runs.size(), 7u);
  EXPECT_EQ(runs.front(), "I");
  std::vector<std::size_t> phase3At;
  for (std::size_t i = 0; i < runs.size(); ++i)
    if (runs[i].rfind("III", 0) == 0) phase3At.push_back(i);
  ASSERT_EQ(phase3At.size(), 4u) << ::testing::PrintToString(runs);
  EXPECT_EQ(phase3At.back(), runs.size() - 1) << "nothing runs after the fourth phase III pass";
  for (int cycle = 0; cycle < 2; ++cycle) {
    const std::size_t morning = phase3At[static_cast<std::size_t>(2 * cycle)];
    EXPECT_EQ(runs[morning], "III 3");
    EXPECT_EQ(phase3At[static_cast<std::size_t>(2 * cycle + 1)], morning + 1);
    EXPECT_EQ(runs[morning + 1], "III 4");
    // Each cycle's phase II passes take both shifts, at least one unchanged pass over each.
    const std::size_t from = cycle == 0 ? 1 : phase3At[1] + 1;
    ASSERT_GE(morning - from, 2u);
    EXPECT_NE(std::find(runs.begin() + from, runs.begin() + morning, "II 3"), runs.begin() + morning);
    EXPECT_NE(std::find(runs.begin() + from, runs.begin() + morning, "II 4"), runs.begin() + morning);
    for (std::size_t i = from; i < morning; ++i) EXPECT_EQ(runs[i].rfind("II ", 0), 0u) << runs[i];
  }
  EXPECT_EQ(program.control.pascomasare, 4);

  // The report stays on screen; c.txt holds exactly the variant's row.
  frmfaza3* last = forms.find<frmfaza3>();
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->isVisible());
  EXPECT_EQ(forms.shownLog.back(), "frmfaza3");
  test::screenshot(*last, "unification-report");
  const std::string c = test::bytesOfFile(program.folder / "c.txt");
  ASSERT_EQ(c.size(), 5u * 60);
  EXPECT_EQ(c.find_first_not_of(' '), 4u * 60) << "rows 1 to 4 empty";
  EXPECT_EQ(c.substr(4 * 60, 6), "5     ");

  // The timetable it leaves keeps every promise of phases II (complying routes) and III.
  const SchoolData& before = test::sampleSchool("medium");
  const test::SavedResult after = test::readSavedResult(before, program.folder);
  const test::ResultRules rules = test::phase2Rules(3);
  for (const std::string& f : test::checkResult(before, *after.after, *after.run, rules)) ADD_FAILURE() << f;
  for (const std::string& f : test::shiftFilesAgreeWithL(program.folder)) ADD_FAILURE() << f;
  EXPECT_EQ(after.unplacedMorning, program.results.neprogramaridi);
  EXPECT_EQ(after.unplacedAfternoon, program.results.neprogramarida);
  test::expectPinned("unification", "medium_v5_h4", test::digestTimetableFiles(program.folder));
}

TEST(Unification, EndsOnASchoolWhoseExtendedMorningLeftItsExtraRowEmpty) {
  // Phase II on the morning meets hours it gives up on the extra row, run after run.
  UnificationRun u("small-extended-empty", "5", "6");
  EXPECT_EQ(std::count(u.runs.begin(), u.runs.end(), "III 3") + std::count(u.runs.begin(), u.runs.end(), "III 4"), 4)
      << ::testing::PrintToString(u.runs);
  EXPECT_EQ(u.runs.back(), "III 4");
  EXPECT_EQ(u.program.control.pascomasare, 4);
  EXPECT_EQ(u.inventoryRow(5).at(0), "5");
  const SchoolData& before = test::sampleSchool("small-extended-empty");
  const test::SavedResult after = test::readSavedResult(before, u.program.folder);
  for (const std::string& f : test::checkResult(before, *after.after, *after.run, test::phase2Rules(3)))
    ADD_FAILURE() << f;
  test::expectPinned("unification", "small-extended-empty_v5_h6", test::digestTimetableFiles(u.program.folder));
}

TEST(Unification, OnAMorningOnlySchoolTheInventoryRowHoldsTheCountsTheLastPassPrinted) {
  // The fourth phase III pass is the afternoon's, which has no hours: it prints the counts it made
  // before stopping, and those are filed.
  UnificationRun u("small-morning-only", "5", "6");
  ASSERT_EQ(u.runs.back(), "III 4") << ::testing::PrintToString(u.runs);
  frmfaza3* last = u.forms.find<frmfaza3>();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->lastOutcome().end, Phase3End::NoAfternoon);
  const int individual = last->lastOutcome().individualAfter, gaps = last->lastOutcome().breaksAfter;
  EXPECT_GT(individual + gaps, 0);
  const std::vector<std::string> texts = last->canvas().printedTexts();
  auto printedWith = [&](const std::string& text, int number) {
    for (std::size_t i = 0; i + 1 < texts.size(); ++i)
      if (texts[i] == text && texts[i + 1] == " " + std::to_string(number) + " ") return true;
    return false;
  };
  EXPECT_TRUE(printedWith("number of individual hours  = ", individual));
  EXPECT_TRUE(printedWith("number of hour gaps = ", gaps));
  const std::vector<std::string> row = u.inventoryRow(5);
  ASSERT_EQ(row.size(), 10u);
  const int unplaced = u.program.results.neprogramaridi;
  EXPECT_EQ(row[1], std::to_string(unplaced));
  EXPECT_EQ(row[2], "0");
  EXPECT_EQ(row[4], std::to_string(individual));
  EXPECT_EQ(row[5], std::to_string(unplaced + individual));
  EXPECT_EQ(row[6], std::to_string(gaps));
  EXPECT_EQ(row[7], std::to_string(unplaced + individual + gaps));
}

// Calls `between` at the first moment after each commit of a step on the working files at which
// the process writes or asks for the data folder's lock: between two passes of a unification, or
// after its last one.
class BetweenSteps {
 public:
  BetweenSteps(const fs::path& folder, std::function<void()> between) {
    const std::string journal = (folder / kJournalName).string();
    const auto next = [this, between] {
      if (!committed_) return;
      committed_ = false;
      between();
    };
    watchWritePoints([this, next, journal](long, const char* file) {
      next();
      // A journal already there is one being committed: its removal follows.
      if (file == journal && fs::exists(journal)) committed_ = true;
    });
    watchLocks([next](const char*) { next(); });
  }
  ~BetweenSteps() {
    watchWritePoints(nullptr);
    watchLocks({});
  }
  BetweenSteps(const BetweenSteps&) = delete;
  BetweenSteps& operator=(const BetweenSteps&) = delete;

 private:
  bool committed_ = false;
};

// The unification is one step on the data folder: a step of another program started between any
// two of its passes (a phase II trial run on the morning) is refused at once with the step's
// refusal, and the unification ends whole, its files as a unification alone leaves them. The
// folder's lock goes with its end: another program's step then runs.
TEST(Unification, AStepOfAnotherProgramBetweenTwoPassesIsRefusedAndTheUnificationEndsWhole) {
  test::TempFolder alone;
  test::makeSampleDataFolder("small", alone.path());
  Program lone;
  lone.folder = alone.path();
  const UnattendedUnification unifiedAlone = runUnattendedUnification(lone, "5", "6", shortDateToday());
  ASSERT_EQ(unifiedAlone.failure, "");

  UnificationRun u("small");
  const fs::path folder = u.program.folder;
  const std::vector<std::string> trial = {"--data", folder.string(), "--phase2", "--route", "3"};
  std::vector<test::ProgramRun> tried;
  {
    BetweenSteps between(folder, [&] { tried.push_back(test::runProgram(test::benchProgram(), trial)); });
    u.start({"5", "6"});
  }
  EXPECT_EQ(u.program.control.pascomasare, 4);
  EXPECT_EQ(u.runs, unifiedAlone.runs);
  // After every pass: the last one's commit is followed by the filing of the variant.
  EXPECT_EQ(tried.size(), u.runs.size()) << ::testing::PrintToString(u.runs);
  for (std::size_t i = 0; i < tried.size(); ++i) {
    SCOPED_TRACE("after " + u.runs[i]);
    EXPECT_EQ(tried[i].exitCode, 1);
    EXPECT_EQ(tried[i].err, "kvartelo-bench: " + anotherStepRunning(folder) + "\n");
    EXPECT_EQ(tried[i].out, "");
  }
  ASSERT_TRUE(u.forms.find<frmfaza3>());
  EXPECT_TRUE(test::showsWhole(u.forms.find<frmfaza3>()->canvas().printedTexts(), "THE VERSION OF EXECUTION : 5"));
  EXPECT_EQ(test::sha256OfFiles(folder), test::sha256OfFiles(alone.path()));
  EXPECT_EQ(u.program.unification, nullptr);
  EXPECT_TRUE(test::anotherCouldLock(folder));
  const test::ProgramRun after = test::runProgram(test::benchProgram(), trial);
  EXPECT_EQ(after.exitCode, 0) << after.err;
}

// What the planner is told was saved of the runs ("I", "II 3", "III 4", ...): phase I, then the
// passes of phases II and III, those of one phase in a row together, with their timetables.
std::string savedOfRuns(const std::vector<std::string>& runs) {
  std::string told = "Saved before the unification stopped: phase I (version 5)";
  for (std::size_t i = 1; i < runs.size();) {
    const std::string phase = runs[i].substr(0, runs[i].find(' '));
    const auto timetable = [](const std::string& run) { return run.back() == '3' ? "morning" : "afternoon"; };
    std::size_t end = i;
    std::string shifts;
    for (; end < runs.size() && runs[end].substr(0, runs[end].find(' ')) == phase; ++end)
      shifts += std::string(end == i ? "" : ", ") + timetable(runs[end]);
    told += end == i + 1 ? ", phase " + phase + " on the " + shifts + " timetable"
                         : ", " + std::to_string(end - i) + " passes of phase " + phase + " (" + shifts + ")";
    i = end;
  }
  return told + ". The timetable stays as the last of these left it; no variant was filed in the inventory.";
}

// A unification that stops part-way tells, where it stops, which of its passes were saved
// before; nothing runs after it, the folder's lock is let go, and a pass started afterwards from
// a phase's own menu is an ordinary one.
TEST(Unification, StoppedPartWayItSaysWhichPassesWereSaved) {
  struct Case {
    const char* name;
    const char* trigger;  // the window before whose activation the folder is spoilt
    int nth;              // its activation that spoils it (0: the fourth phase III pass's)
    bool triggerSaves;    // the pass of that window saves before the unification stops
    const char* toldIn;   // the window that tells the stop ("": a box after the loading's own)
    const char* stop;     // the words of the stop
  };
  const Case cases[] = {
      {"a phase II pass finds the timetable damaged", "frmneprogramari", 2, false, "frmneprogramari",
       "   Phase II stopped: The saved timetable cannot be used: "},
      {"the first phase III pass finds the timetable damaged", "frmfaza3", 1, false, "frmfaza3",
       "   Phase III stopped: The saved timetable cannot be used: "},
      {"the loading before phase II cannot read the general data", "frmcomasare", 2, false, "",
       "The step cannot start until this is corrected."},
      {"the variant cannot be filed after the last pass", "frmfaza3", 4, true, "frmfaza3",
       "   The variant was NOT filed in the inventory: What stands under the name .c.txt.put-back in "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnificationRun u("small");
    const fs::path folder = u.program.folder;
    int activations = 0;
    std::size_t runsAtStop = 0;
    bool puttingBack = false;
    u.onActivate = [&](Form& shown) {
      if (shown.formName() != c.trigger || ++activations != c.nth) return;
      runsAtStop = u.runs.size() - (std::string(c.trigger) == "frmcomasare" || c.triggerSaves ? 0 : 1);
      if (std::string(c.trigger) == "frmcomasare") {
        fs::remove(folder / "date.db");
      } else if (c.triggerSaves) {
        // Once the pass has looked at every name, before the inventory's step does.
        puttingBack = true;
        watchWritePoints([&](long, const char*) {
          if (!puttingBack) return;
          puttingBack = false;
          fs::create_directory(folder / ".c.txt.put-back");
        });
      } else {
        fs::resize_file(folder / "L.txt", 0);
      }
    };
    u.start(std::string(c.toldIn).empty() ? std::vector<std::string>{"5", "6", "", ""}
                                          : std::vector<std::string>{"5", "6"});
    watchWritePoints(nullptr);
    ASSERT_GT(runsAtStop, 0u) << "not stopped";
    EXPECT_EQ(u.runs.size(), runsAtStop + (c.triggerSaves || std::string(c.trigger) == "frmcomasare" ? 0 : 1))
        << "a run after the stop: " << ::testing::PrintToString(u.runs);

    const std::string saved = savedOfRuns({u.runs.begin(), u.runs.begin() + static_cast<long>(runsAtStop)});
    const std::vector<std::string>& asked = InputSource::global().prompts;
    const std::vector<std::string> afterPhase1(asked.begin() + std::min<std::size_t>(2, asked.size()), asked.end());
    if (std::string(c.toldIn).empty()) {
      ASSERT_EQ(afterPhase1.size(), 2u) << ::testing::PrintToString(afterPhase1);
      EXPECT_NE(afterPhase1[0].find(c.stop), std::string::npos) << afterPhase1[0];
      EXPECT_EQ(afterPhase1[1], saved + "\nPress Enter");
    } else {
      EXPECT_EQ(afterPhase1, std::vector<std::string>{}) << "the stop is told in its window, once";
      Form* told = u.forms.find(c.toldIn);
      ASSERT_NE(told, nullptr);
      EXPECT_TRUE(told->isVisible());
      const std::vector<std::string> texts = told->canvas().printedTexts();
      EXPECT_TRUE(test::showsWhole(texts, c.stop)) << ::testing::PrintToString(texts);
      EXPECT_TRUE(test::showsWhole(texts, saved)) << ::testing::PrintToString(texts);
    }
    EXPECT_EQ(u.program.control.comasarefaze, 0);
    EXPECT_EQ(u.program.unification, nullptr);
    EXPECT_FALSE(fs::exists(folder / kJournalName));
    EXPECT_TRUE(test::anotherCouldLock(folder));
  }
}

// A unification that another step keeps from the data folder is refused at its start, in the
// phase I window, before anything is run or written; the planner goes back to the menu.
TEST(Unification, RefusedAtItsStartWhileAnotherStepRunsOnTheFolder) {
  UnificationRun u("small");
  const fs::path folder = u.program.folder;
  const auto before = test::sha256OfFiles(folder);
  std::vector<std::string> texts;
  InputSource::global().onAsk = [&](const std::string&) {
    if (frmalgoritmf5* phase1 = u.forms.find<frmalgoritmf5>()) texts = phase1->canvas().printedTexts();
  };
  {
    const test::LockElsewhere other(folder);
    ASSERT_TRUE(other.held());
    u.forms.show<frmmenu>().button("cmdcomasare")->click();
    frmalgoritmf5* phase1 = u.forms.find<frmalgoritmf5>();
    ASSERT_NE(phase1, nullptr);
    InputSource::global().queue("");
    phase1->button("Command1")->click();
  }
  InputSource::global().onAsk = nullptr;
  EXPECT_EQ(InputSource::global().prompts, std::vector<std::string>{"Tastati Enter"}) << "no question of phase I";
  EXPECT_TRUE(test::showsWhole(texts, "   The unification did not start: " + anotherStepRunning(folder)))
      << ::testing::PrintToString(texts);
  EXPECT_FALSE(u.forms.isOpen("frmalgoritmf5"));
  EXPECT_EQ(u.forms.shownLog.back(), "frmmenu");
  EXPECT_EQ(u.program.control.comasarefaze, 0);
  EXPECT_EQ(test::sha256OfFiles(folder), before);
  EXPECT_TRUE(test::anotherCouldLock(folder));
}

// Phase I's checks that send the planner back to the menu end the unification there: nothing was
// saved, nothing more is told, and the folder is let go.
TEST(Unification, SentBackToTheMenuByPhaseIsChecksItLetsTheFolderGo) {
  UnificationRun u("small");
  u.beforeStart = [&] { u.program.data.nrzile = -1; };
  u.start({""});
  EXPECT_EQ(InputSource::global().prompts, std::vector<std::string>{"Tastati Enter."});
  EXPECT_EQ(u.runs, std::vector<std::string>{"I"});
  EXPECT_EQ(u.forms.shownLog.back(), "frmmenu");
  EXPECT_FALSE(u.forms.isOpen("frmalgoritmf5"));
  EXPECT_EQ(u.program.control.comasarefaze, 0);
  EXPECT_EQ(u.program.unification, nullptr);
  EXPECT_TRUE(test::anotherCouldLock(u.program.folder));
}

}  // namespace
}  // namespace kv
