// A working-files journal that cannot be decoded (a step killed while the disk lost part of it)
// cannot be played back. The first step that meets it, whichever reads or writes the working
// files, moves it aside, says where and that the files may hold a step half written, writes
// nothing and stops; the step after it goes on. A journal that cannot be moved stays, and every
// step refuses while it is there, saying so.

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/direct_changes.h"
#include "display/individual_pages.h"
#include "display/timetable_display.h"
#include "phases/phase1/search_state.h"
#include "phases/phase2/phase2.h"
#include "phases/phase3/phase3.h"
#include "phases/phase4/phase4.h"
#include "platform/file_journal.h"
#include "platform/printer.h"
#include "platform/scripted_screen.h"
#include "records/working_files.h"
#include "records/working_files_step.h"
#include "repair/repair_engine.h"
#include "support/file_digests.h"
#include "support/saved_timetable.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

const std::string kGarbage = "not a journal of this program \x01\x02\x03\xff";

// What a reader did: went on to its own work, or refused and showed `said`.
struct Outcome {
  bool wentOn = false;
  std::string said;  // the refusal's text, or the window's text
};

// A reader and how it shows the text of a refusal that follows a colon: the parts it must show.
struct Reader {
  const char* name;
  std::int16_t route;  // the loading chain's route the reader's window is reached by
  std::function<Outcome(Program&)> run;
  std::function<std::vector<std::string>(const std::string& refusal)> shows;
};

std::string upper(std::string s) {
  s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

std::vector<std::string> asUsed(const std::string& r) { return {"The saved timetable cannot be used: " + r}; }

// A window's reader: its refusal is a notice, closed with Enter, that holds `refused`. A question
// left unanswered shows that it went on past its check to its own work.
Outcome onWindow(const char* refused, const std::function<void(Screen&, Printer&)>& run) {
  ScriptedScreen screen;
  RecordingPrinter printer;
  screen.answers({""});
  try {
    run(screen, printer);
  } catch (const UnansweredInput&) {
    return {true, {}};
  }
  return {!screen.printed(refused), screen.text()};
}

Reader repairWindow(const char* name, RepairMode mode) {
  return {name, stareafisare,
          [mode](Program& p) -> Outcome {
            WorkingFiles wf(p);
            RepairEngine engine(mode, p, wf);
            const bool refused = engine.start(1) == RepairEngine::Start::Refused;
            return {!refused, engine.problem()};
          },
          [](const std::string& r) { return std::vector<std::string>{r}; }};
}

std::vector<Reader> readers() {
  return {
      {"phase II", starefaza2,
       [](Program& p) -> Outcome {
         p.results.modfaza2 = 3;
         ScriptedScreen screen;
         try {
           runPhase2(p, screen);
           return {true, {}};
         } catch (const WorkingFileError& e) {
           return {false, e.what()};
         }
       },
       asUsed},
      {"phase III", starefaza3,
       [](Program& p) -> Outcome {
         p.results.modferestre = 3;
         ScriptedScreen screen;
         const Phase3Outcome out = runPhase3(p, screen);
         return {!out.failed, screen.text()};
       },
       [](const std::string& r) { return std::vector<std::string>{"   Phase III stopped: " + asUsed(r)[0]}; }},
      {"phase IV", starefaza4,
       [](Program& p) -> Outcome {
         auto run = std::make_unique<Phase4Run>();
         auto search = std::make_unique<SearchState>();
         ScriptedScreen screen;
         try {
           buildContinuation(p, *run, *search, screen);
           return {true, {}};
         } catch (const UnansweredInput&) {
           return {true, {}};  // it went on to its first question
         } catch (const WorkingFileError& e) {
           return {false, e.what()};
         }
       },
       asUsed},
      {"display", stareafisare,
       [](Program& p) {
         return onWindow("cannot be shown",
                         [&](Screen& s, Printer& printer) { TimetableDisplay(p, s, printer).run(5); });
       },
       [](const std::string& r) {
         return std::vector<std::string>{"   The saved timetable cannot be shown:", "   " + r};
       }},
      {"individual pages", stareafisare,
       [](Program& p) {
         return onWindow("cannot be shown",
                         [&](Screen& s, Printer& printer) { IndividualPages(p, s, printer).run("1"); });
       },
       [](const std::string& r) {
         return std::vector<std::string>{"   " + r, "   The saved timetable cannot be shown."};
       }},
      {"direct changes", stareafisare,
       [](Program& p) {
         return onWindow("cannot be changed", [&](Screen& s, Printer&) { DirectChanges(p, s).run(); });
       },
       [](const std::string& r) {
         return std::vector<std::string>{"The saved timetable cannot be changed:", r};
       }},
      repairWindow("resolve window", RepairMode::Resolve),
      repairWindow("reduce window", RepairMode::Reduce),
      // Every save (phase I, IV, the windows) begins as this step does.
      {"a step that writes", stareafisare,
       [](Program& p) -> Outcome {
         try {
           WorkingFilesStep step(p.folder);
           return {true, {}};
         } catch (const WorkingFileError& e) {
           return {false, e.what()};
         }
       },
       [](const std::string& r) { return std::vector<std::string>{upper(r)}; }},
  };
}

// The small sample with its phase I timetable saved, made once for the tests of this file.
const fs::path& savedSet() {
  static const test::TempFolder saved;
  static const bool made = (test::makeSavedTimetable("small", saved.path(), "5", ""), true);
  (void)made;
  return saved.path();
}

class DamagedJournal : public ::testing::Test {
 protected:
  // A copy of the saved set with a journal that cannot be decoded.
  void SetUp() override { fresh(); }
  void fresh() const {
    for (const auto& e : fs::directory_iterator(folder())) fs::remove_all(e.path());
    fs::copy(savedSet(), folder(), fs::copy_options::recursive);
    std::ofstream(journal(), std::ios::binary) << kGarbage;
  }

  // The reader run on a program loaded for it, and the files of the folder around the run.
  struct Read {
    Outcome out;
    std::map<std::string, std::string> before, after;
  };
  Read read(const Reader& r) const {
    Program p;
    p.folder = folder();
    test::loadTablesForRoute(p, r.route);
    Read read;
    read.before = test::bytesOfFiles(folder());
    read.out = r.run(p);
    p.files.closeAll();
    read.after = test::bytesOfFiles(folder());
    return read;
  }

  fs::path folder() const { return folder_.path(); }
  fs::path journal() const { return folder() / kJournalName; }
  fs::path aside() const { return folder() / (std::string(kJournalName) + ".damaged"); }

  static void expectShown(const Reader& r, const Outcome& out, const std::string& refusal) {
    EXPECT_FALSE(out.wentOn) << "the reader went on";
    for (const std::string& part : r.shows(refusal))
      EXPECT_NE(out.said.find(part), std::string::npos) << part << "\n---\n" << out.said;
  }

  // What every step says when it moved the journal aside.
  std::string movedAside() const {
    return "the last step on the working files did not end, and its journal " + journal().string() +
           " is damaged and cannot be played back; it was moved to " + aside().string() +
           ". The working files may hold that step half written: show the timetable to check it, or build it again. "
           "Nothing was written; the next step goes on with the working files as they are.";
  }

  test::TempFolder folder_;
};

// Each reader, the first to meet the journal: moved aside, the truth said, nothing written, the
// reader stopped; then the same reader again goes on.
TEST_F(DamagedJournal, TheStepThatFindsItMovesItAsideSaysSoAndStopsTheNextGoesOn) {
  for (const Reader& r : readers()) {
    SCOPED_TRACE(r.name);
    fresh();
    Read first = read(r);
    expectShown(r, first.out, movedAside());
    EXPECT_FALSE(fs::exists(journal()));
    EXPECT_EQ(test::bytesOfFile(aside()), kGarbage);
    // Nothing written: the journal under its new name, every other file as it was.
    first.before[aside().filename().string()] = first.before.at(journal().filename().string());
    first.before.erase(journal().filename().string());
    EXPECT_TRUE(first.after == first.before) << "a file was written";

    const Read next = read(r);
    EXPECT_TRUE(next.out.wentOn) << next.out.said;
  }
}

// Where the journal cannot go aside (its name taken by a folder), it stays: every reader refuses
// each time, saying so, and writes nothing.
TEST_F(DamagedJournal, OneThatCannotBeMovedStaysAndEveryStepRefusesEachTime) {
  fs::create_directory(aside());
  std::ofstream(aside() / "kept") << "the planner's";
  const std::map<std::string, std::string> before = test::bytesOfFiles(folder());
  const std::string refusal =
      "the last step on the working files did not end, and its journal " + journal().string() +
      " is damaged and cannot be played back; it cannot be moved to " + aside().string() + " either (" +
      std::strerror(EISDIR) +
      "), so it stays, and every step on the working files is refused while it is there. The working files may hold "
      "that step half written: once the journal is moved out of the data folder, show the timetable to check it, or "
      "build it again. Nothing was written.";
  for (const Reader& r : readers()) {
    SCOPED_TRACE(r.name);
    for (int time = 1; time <= 2; ++time) {
      SCOPED_TRACE(time);
      const Read again = read(r);
      expectShown(r, again.out, refusal);
      EXPECT_TRUE(again.after == before) << "a file was written or moved";
    }
  }
  EXPECT_EQ(undoUnfinishedStep(folder()), upper(refusal)) << "the start says the same";
}

}  // namespace
}  // namespace kv
