// A working-files journal that cannot be decoded (a step killed while the disk lost part of it)
// cannot be played back. The first step that meets it, whichever reads or writes the working
// files, moves it aside (beside any set aside before), says where and that the files may hold a
// step half written, writes nothing and stops; the step after it goes on. A journal that cannot be
// moved stays, and every step refuses while it is there, saying so; so does what is no file at
// all under the journal's name.

#include <gtest/gtest.h>
#include <sys/stat.h>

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
#include "support/pipe_guard.h"
#include "support/saved_timetable.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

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
       // A phase that writes begins its step, and finds the journal, before it checks the set.
       [](const std::string& r) { return std::vector<std::string>{upper(r)}; }},
      {"phase III", starefaza3,
       [](Program& p) -> Outcome {
         p.results.modferestre = 3;
         ScriptedScreen screen;
         const Phase3Outcome out = runPhase3(p, screen);
         return {!out.failed, screen.text()};
       },
       [](const std::string& r) { return std::vector<std::string>{"   Phase III stopped: " + upper(r)}; }},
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
  Read read(const Reader& r, const std::function<void()>& beforeRun = {}) const {
    Program p;
    p.folder = folder();
    test::loadTablesForRoute(p, r.route);
    if (beforeRun) beforeRun();
    Read read;
    read.before = test::bytesOfFiles(folder());
    read.out = r.run(p);
    p.files.closeAll();
    read.after = test::bytesOfFiles(folder());
    return read;
  }

  fs::path folder() const { return folder_.path(); }
  fs::path journal() const { return folder() / kJournalName; }
  fs::path aside(const std::string& suffix = "") const {
    return folder() / (std::string(kJournalName) + ".damaged" + suffix);
  }

  static void expectShown(const Reader& r, const Outcome& out, const std::string& refusal) {
    EXPECT_FALSE(out.wentOn) << "the reader went on";
    for (const std::string& part : r.shows(refusal))
      EXPECT_NE(out.said.find(part), std::string::npos) << part << "\n---\n" << out.said;
  }

  // What every step says when it moved the journal aside (to `to`).
  std::string movedAside(const fs::path& to) const {
    return "the last step on the working files did not end, and its journal " + journal().string() +
           " is damaged and cannot be played back; it was moved to " + to.string() +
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
    expectShown(r, first.out, movedAside(aside()));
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

// A second journal that cannot be played back goes beside the first, which keeps its bytes: each
// step names the file its journal went to. A name the planner gave a folder of his is passed over
// too. (Each reader meets the first damage, the next one in the list the second.)
TEST_F(DamagedJournal, EveryJournalSetAsideIsKeptAndEachStepNamesItsOwn) {
  const std::vector<Reader> all = readers();
  const std::string second = kGarbage + " and a second one";
  for (std::size_t k = 0; k < all.size(); ++k) {
    const Reader& first = all[k];
    const Reader& next = all[(k + 1) % all.size()];
    SCOPED_TRACE(std::string(first.name) + ", then " + next.name);
    fresh();
    expectShown(first, read(first).out, movedAside(aside()));
    std::ofstream(journal(), std::ios::binary) << second;
    expectShown(next, read(next).out, movedAside(aside(".2")));
    EXPECT_EQ(test::bytesOfFile(aside()), kGarbage);
    EXPECT_EQ(test::bytesOfFile(aside(".2")), second);
    EXPECT_FALSE(fs::exists(journal()));
  }
  fresh();
  fs::create_directory(aside(".2"));
  std::ofstream(aside(".2") / "kept") << "the planner's";
  std::ofstream(aside(), std::ios::binary) << "an earlier one";
  EXPECT_EQ(undoUnfinishedStep(folder()), upper(movedAside(aside(".3"))));
  EXPECT_EQ(test::bytesOfFile(aside(".3")), kGarbage);
  EXPECT_EQ(test::bytesOfFile(aside()), "an earlier one");
  EXPECT_EQ(test::bytesOfFile(aside(".2") / "kept"), "the planner's");
}

// Where the journal cannot go aside (the data folder cannot be written), it stays: every reader
// refuses each time, saying so, and writes nothing.
TEST_F(DamagedJournal, OneThatCannotBeMovedStaysAndEveryStepRefusesEachTime) {
  const std::string refusal =
      "the last step on the working files did not end, and its journal " + journal().string() +
      " is damaged and cannot be played back; it cannot be moved to " + aside().string() + " either (" +
      std::strerror(EACCES) +
      "), so it stays, and every step on the working files is refused while it is there. The working files may hold "
      "that step half written: once the journal is moved out of the data folder, show the timetable to check it, or "
      "build it again. Nothing was written.";
  test::runUnprivileged(folder(), [&] {
    const std::map<std::string, std::string> before = test::bytesOfFiles(folder());
    const auto readOnly = [&] { ASSERT_EQ(::chmod(folder().c_str(), 0555), 0); };
    for (const Reader& r : readers()) {
      SCOPED_TRACE(r.name);
      for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        const Read again = read(r, readOnly);
        ::chmod(folder().c_str(), 0755);
        expectShown(r, again.out, refusal);
        EXPECT_TRUE(again.after == before) << "a file was written or moved";
      }
    }
    readOnly();
    EXPECT_EQ(undoUnfinishedStep(folder()), upper(refusal)) << "the start says the same";
    ::chmod(folder().c_str(), 0755);
  });
}

// What stands under the journal's name and is no file, a pipe or a link to a device, is neither
// opened nor read, which would block for ever or read without end: every reader refuses at once,
// each time, and writes nothing; so does the start.
TEST_F(DamagedJournal, APipeOrALinkToADeviceInItsPlaceIsRefusedAtOnce) {
  struct Thing {
    const char* name;
    std::function<void(const fs::path&)> put;
  } things[] = {
      {"a pipe", [](const fs::path& at) { test::putPipeAt(at); }},
      {"a link to the zero device", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
  };
  const std::string refusal = "the last step on the working files did not end and cannot be undone: the journal " +
                              journal().string() +
                              " cannot be opened: it is not a regular file. It stays, and every step on the working "
                              "files is refused until it is gone. Nothing was written.";
  for (const Thing& t : things) {
    SCOPED_TRACE(t.name);
    fs::remove(journal());
    t.put(journal());
    const std::map<std::string, std::string> before = test::bytesOfFiles(folder());
    for (const Reader& r : readers()) {
      SCOPED_TRACE(r.name);
      for (int time = 1; time <= 2; ++time) {
        test::endsAtOnce(journal(), [&] {
          const Read again = read(r);
          expectShown(r, again.out, refusal);
          EXPECT_TRUE(again.after == before) << "a file was written or moved";
        });
      }
    }
    test::endsAtOnce(journal(), [&] { EXPECT_EQ(undoUnfinishedStep(folder()), upper(refusal)); });
    EXPECT_FALSE(fs::exists(aside()));
    EXPECT_FALSE(fs::is_regular_file(journal()));
  }
}

}  // namespace
}  // namespace kv
