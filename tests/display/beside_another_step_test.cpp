// The display's windows beside a step of another process on the same data folder (the benchmark
// run to its end, or held at one of its write points half-way through a phase II save): a window
// reads one whole set of working files, the set as it stands before that step or after it, never
// half of each, and is refused in its own words when the step keeps the folder longer than a
// reading waits; the direct changes save only over the timetable they read.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/program.h"
#include "display/direct_changes.h"
#include "display/individual_pages.h"
#include "display/timetable_display.h"
#include "platform/printer.h"
#include "platform/write_points.h"
#include "records/saved_set_check.h"
#include "records/timetable_files.h"
#include "support/build_program.h"
#include "support/file_digests.h"
#include "support/open_files.h"
#include "support/sample_runs.h"
#include "support/stopped_run.h"
#include "support/temp_folder.h"
#include "support/watched_screen.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

const std::string kChangedSinceRead =
    "The timetable was changed by another step (in another kvartelo window or program) since this window read it; "
    "nothing was saved. Open the window again to work on the timetable as it is now.";

std::vector<std::string> phase2Save(const fs::path& folder) {
  return {"--data", folder.string(), "--phase2", "--route", "3", "--save"};
}

// A phase II save of another process, run to its end; its exit code. Refused, it is told that a
// window reads the folder.
int runPhase2Save(const fs::path& folder) {
  const test::ProgramRun r =
      test::runProgram(test::benchProgram(), phase2Save(folder), {"ASAN_OPTIONS=detect_leaks=0"}, 300);
  const std::string reading = "Another kvartelo window or program is reading the data folder " + folder.string() +
                              "; nothing was written. Try again once it has shown what it reads.";
  EXPECT_TRUE(r.exitCode == 0 || r.err.find(reading) != std::string::npos) << r.err;
  return r.exitCode;
}

// What another process's step is told while the window reads the folder.
std::string whileReading(const fs::path& folder) {
  return "another step is running on the data folder " + folder.string() +
         " (in another kvartelo window or program), so the timetable cannot be read now. Try again once it has "
         "ended.";
}

// A planner who answers every box with `choose(prompt, its default)`; past a hundred boxes the
// window is taken to loop, and the run stops.
class PlannerScreen : public test::WatchedScreen {
 public:
  using Choice = std::function<std::string(const std::string& prompt, const std::string& defaultAnswer)>;
  explicit PlannerScreen(Choice choose) : choose_(std::move(choose)) {}
  std::string inputBox(const std::string& prompt, const std::string& title, const std::string& defaultAnswer, double x,
                       double y) override {
    if (asked.size() >= 100) throw UnansweredInput("the window keeps asking: " + prompt);
    answer(choose_(prompt, defaultAnswer));
    return test::WatchedScreen::inputBox(prompt, title, defaultAnswer, x, y);
  }

  // Every text the window showed, cleared or not, and every box it asked, in order.
  std::vector<std::string> everything() const {
    std::vector<std::string> out;
    for (const ScreenEvent& e : events)
      if (e.kind == ScreenEvent::Kind::Text || e.kind == ScreenEvent::Kind::Input) out.push_back(e.text);
    return out;
  }
  bool shown(const std::string& fragment) const {
    for (const std::string& t : everything())
      if (t.find(fragment) != std::string::npos) return true;
    return false;
  }

 private:
  Choice choose_;
};

// A window of the display run once on a folder as a planner would, and what it left.
struct Reader {
  const char* name;
  bool showsCells;  // else only its save tells what it read
  // The planner of one run (a new one each run: it may count the boxes it answered).
  std::function<PlannerScreen::Choice()> planner;
  std::function<void(Program&, PlannerScreen&)> run;
  // The last lines of the window when another step keeps the folder: its words around the
  // reading's.
  std::function<std::vector<std::string>(const fs::path&)> refused;
};

const std::vector<Reader>& readers() {
  static const std::vector<Reader> all = {
      {"the display of the morning classes", true,
       [] { return [](const std::string&, const std::string& defaultAnswer) { return defaultAnswer; }; },
       [](Program& p, PlannerScreen& s) {
         RecordingPrinter printer;
         TimetableDisplay(p, s, printer).run(5);
       },
       [](const fs::path& f) {
         return std::vector<std::string>{"   The saved timetable cannot be shown:", "   " + whileReading(f),
                                         "   Press Enter."};
       }},
      {"the individual class pages", true,
       [] {
         // Every class once, then back to the menu.
         return [pages = 0](const std::string& prompt, const std::string& defaultAnswer) mutable {
           return prompt == individual::kContinuePrompt && ++pages > 12 ? std::string("M") : defaultAnswer;
         };
       },
       [](Program& p, PlannerScreen& s) {
         RecordingPrinter printer;
         IndividualPages(p, s, printer).run("5");
       },
       [](const fs::path& f) {
         std::string sentence = whileReading(f);
         sentence[0] = 'A';
         return std::vector<std::string>{"   " + sentence, "   The saved timetable cannot be shown.",
                                         "   Press Enter."};
       }},
      {"the direct changes, one cell saved", false,
       [] {
         // Monday, hour 2, class 3: instructor 13; then the end of the changes, and the save.
         return [next = std::size_t{0}](const std::string& prompt, const std::string&) mutable {
           const std::vector<std::string> cell = {"1", "2", "3", "13", "0"};
           if (prompt == direct::kSavePrompt) return std::string("Y");
           if (prompt == "Press Enter") return std::string();
           return next < cell.size() ? cell[next++] : std::string("0");
         };
       },
       [](Program& p, PlannerScreen& s) { DirectChanges(p, s).run(); },
       [](const fs::path& f) {
         return std::vector<std::string>{"The saved timetable cannot be changed:", whileReading(f)};
       }},
  };
  return all;
}

// Runs the window on the folder and gives what it showed.
std::vector<std::string> runReader(const Reader& r, const fs::path& folder) {
  Program program;
  program.folder = folder;
  PlannerScreen screen(r.planner());
  r.run(program, screen);
  program.files.closeAll();
  return screen.everything();
}

// Beside a phase II save held half-way at a write point, a window waits for it: when the save ends
// within the wait, the window reads the whole set it left, as it reads the folder where that save
// ran alone; when it does not, the window says so in its own words, and the save ends as alone.
TEST(ReadersBesideAnotherStep, ReadTheWholeSetAStepLeavesOrSayItRuns) {
  for (const Reader& r : readers()) {
    for (const bool endsWithinTheWait : {true, false}) {
      SCOPED_TRACE(std::string(r.name) + (endsWithinTheWait ? ", the step ends within the wait" : ", it does not"));
      test::TempFolder temp, first, alone;
      test::copyPhase1Folder("small", 5, temp.path());
      test::copyPhase1Folder("small", 5, first.path());
      test::copyPhase1Folder("small", 5, alone.path());
      // The window alone before the save and after it.
      const std::vector<std::string> before = runReader(r, first.path());
      ASSERT_EQ(runPhase2Save(alone.path()), 0);
      const auto saved = test::sha256OfFiles(alone.path());
      const std::vector<std::string> after = runReader(r, alone.path());
      if (r.showsCells) {
        ASSERT_NE(before, after) << "the window shows nothing the save changes";
      }

      test::StoppedRun step(test::benchProgram(), phase2Save(temp.path()), 5);
      ASSERT_TRUE(step.stopped());
      // The save goes on once the window asks for the folder.
      if (endsWithinTheWait) watchLocks([&](const char*) { step.resume(); });
      Program program;
      program.folder = temp.path();
      PlannerScreen screen(r.planner());
      r.run(program, screen);
      program.files.closeAll();
      watchLocks({});
      EXPECT_EQ(step.finish(), 0) << step.err();
      if (endsWithinTheWait) {
        EXPECT_EQ(screen.everything(), after);
      } else {
        const std::vector<std::string> lines = screen.lines(), told = r.refused(temp.path());
        ASSERT_GE(lines.size(), told.size()) << screen.text();
        EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(told.size()), lines.end()), told)
            << screen.text();
        EXPECT_FALSE(screen.shown("nothing was written"));
      }
      // The window's own save, if any, comes after the other one, as one after the other.
      EXPECT_EQ(test::sha256OfFiles(temp.path()), endsWithinTheWait ? test::sha256OfFiles(alone.path()) : saved);
    }
  }
}

// No step of another process lands while a window reads: one started at the window's last opening
// of a file (a file with a second name is given one of its own there, a write point) is refused,
// and the window reads the set as it stood.
TEST(ReadersBesideAnotherStep, HoldTheFolderToTheirLastRead) {
  for (const Reader& r : readers()) {
    SCOPED_TRACE(r.name);
    test::TempFolder temp, alone, links;
    test::copyPhase1Folder("small", 5, temp.path());
    test::copyPhase1Folder("small", 5, alone.path());
    const std::vector<std::string> asRead = runReader(r, alone.path());
    // A snapshot's name of W.txt, the last file the windows open.
    fs::create_hard_link(temp.path() / "W.txt", links.path() / "W.txt");
    int other = -2;
    watchWritePoints([&](long, const char*) {
      if (other == -2) other = runPhase2Save(temp.path());
    });
    const std::vector<std::string> shown = runReader(r, temp.path());
    watchWritePoints({});
    EXPECT_EQ(other, 1) << "the other step ran while the window read";
    EXPECT_EQ(shown, asRead);
  }
}

// A window that shows the timetable draws every page from the one set it read under the folder's
// lock: a save of another process that lands once the window has let the folder go (at its first
// box, while the planner reads) changes nothing of what the window shows after it.
TEST(ReadersBesideAnotherStep, ShowTheSetTheyReadWhateverIsSavedWhileThePlannerReads) {
  for (const Reader& r : readers()) {
    if (!r.showsCells) continue;
    SCOPED_TRACE(r.name);
    test::TempFolder temp, alone, saved;
    test::copyPhase1Folder("small", 5, temp.path());
    test::copyPhase1Folder("small", 5, alone.path());
    test::copyPhase1Folder("small", 5, saved.path());
    const std::vector<std::string> asRead = runReader(r, alone.path());
    ASSERT_EQ(runPhase2Save(saved.path()), 0);
    ASSERT_NE(runReader(r, saved.path()), asRead) << "the window shows nothing the save changes";

    Program program;
    program.folder = temp.path();
    PlannerScreen screen(r.planner());
    int other = -1;
    screen.onAsk = [&](const std::string&) {
      if (other == -1) other = runPhase2Save(temp.path());
    };
    r.run(program, screen);
    program.files.closeAll();
    EXPECT_EQ(other, 0) << "the other step did not save while the window waited for the planner";
    EXPECT_EQ(test::sha256OfFiles(temp.path()), test::sha256OfFiles(saved.path()));
    // Counted, not listed: a window shows hundreds of texts.
    const std::vector<std::string> shown = screen.everything();
    EXPECT_EQ(shown.size(), asRead.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < std::min(shown.size(), asRead.size()); ++i) differing += shown[i] != asRead[i];
    EXPECT_EQ(differing, 0u) << "of the " << shown.size() << " texts and boxes differ from those of the set read";
  }
}

// The direct changes write only over the timetable they read: a phase II save of another process
// that lands while the window asks whether to save refuses the window's save, and leaves the folder
// as it alone would, a whole set that every later step takes. So does an import of another school
// by another process, which moves the working files into backup/: nothing of the window lands there.
// Alone, the window saves its cell. No file of the folder stays open while the planner answers.
TEST(DirectChangesBesideAnotherStep, SaveOnlyOverTheTimetableTheyRead) {
  enum class Meanwhile { Nothing, Phase2Save, Import };
  for (const Meanwhile meanwhile : {Meanwhile::Nothing, Meanwhile::Phase2Save, Meanwhile::Import}) {
    SCOPED_TRACE(meanwhile == Meanwhile::Nothing      ? "alone"
                 : meanwhile == Meanwhile::Phase2Save ? "a phase II save lands at the save question"
                                                      : "an import of another school lands at the save question");
    test::TempFolder temp, alone;
    test::copyPhase1Folder("small", 5, temp.path());
    test::copyPhase1Folder("small", 5, alone.path());
    ASSERT_EQ(runPhase2Save(alone.path()), 0);
    Program program;
    program.folder = temp.path();
    test::WatchedScreen screen;
    std::map<std::string, std::string> imported;
    screen.onAsk = [&](const std::string& prompt) {
      EXPECT_EQ(test::filesHeldOpenIn(temp.path()), std::vector<std::string>{}) << prompt;
      if (prompt != direct::kSavePrompt) return;
      if (meanwhile == Meanwhile::Phase2Save) {
        EXPECT_EQ(runPhase2Save(temp.path()), 0);
      }
      if (meanwhile == Meanwhile::Import) {
        const test::ProgramRun r =
            test::runProgram(test::benchProgram(),
                             {"--import", test::sampleCsvFolder("medium").string(), "--data", temp.path().string()},
                             {"ASAN_OPTIONS=detect_leaks=0"}, 300);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        imported = test::sha256OfFiles(temp.path());
      }
    };
    // Monday, hour 2, class 3: instructor 13.
    screen.answers({"1", "2", "3", "13", "0", "Y"});
    if (meanwhile != Meanwhile::Nothing) screen.answer("");
    DirectChanges changes(program, screen);
    changes.run();
    EXPECT_EQ(screen.pendingAnswers(), 0u);
    program.files.closeAll();
    const SavedSetCheck check = checkSavedSet(temp.path());
    EXPECT_FALSE(check.damaged()) << check.problem;
    if (meanwhile != Meanwhile::Nothing) {
      EXPECT_FALSE(changes.saved());
      const std::vector<std::string> lines = screen.lines();
      ASSERT_GE(lines.size(), 2u);
      EXPECT_EQ(lines[lines.size() - 2], "The changes were NOT saved: " + kChangedSinceRead);
      EXPECT_EQ(lines.back(), "The timetable files are as they were before the save.");
      EXPECT_EQ(test::sha256OfFiles(temp.path()),
                meanwhile == Meanwhile::Import ? imported : test::sha256OfFiles(alone.path()));
    } else {
      EXPECT_TRUE(changes.saved()) << screen.text();
      WorkingFiles wf(program);
      const SavedSizes sizes = readSavedSizes(wf);
      const GridShape morning = sizes.grid(Shift::Morning);
      wf.get(WorkingFile::V, morning.atPosition(2, 3).record);
      EXPECT_EQ(wf.recv.number(morning.atPosition(2, 3).field), 13);
      program.files.closeAll();
    }
  }
}

}  // namespace
}  // namespace kv
