// A step left unfinished in the data folder by a killed process is undone by the first reader or
// step that finds it, and that one says so to the planner: the sentence stands on the screen, on a
// line of its own, while the window waits for the planner (or on the screen the window keeps), and
// the folder is as the journal held it. Each row is a reader or a save of the program; a save
// finds the journal left while the planner was at the window (another process killed meanwhile).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "display/direct_changes.h"
#include "display/individual_pages.h"
#include "display/timetable_display.h"
#include "options/extended_zone_marks.h"
#include "phases/phase1/phase1_start.h"
#include "phases/phase3/phase3.h"
#include "phases/phase3/phase3_report.h"
#include "phases/phase4/phase4.h"
#include "phases/phase1/search_state.h"
#include "platform/file_journal.h"
#include "platform/printer.h"
#include "platform/scripted_screen.h"
#include "records/inventory.h"
#include "records/working_files.h"
#include "support/file_digests.h"
#include "support/saved_timetable.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Keeps what the planner has in view each time the window waits for him, and at the end.
class WatchingScreen : public ScriptedScreen {
 public:
  std::string inputBox(const std::string& prompt, const std::string& title = "", const std::string& defaultAnswer = "",
                       double x = -1, double y = -1) override {
    if (onAsk) onAsk(prompt);
    seen.push_back(lines());
    return ScriptedScreen::inputBox(prompt, title, defaultAnswer, x, y);
  }
  // True when, at some wait or at the end, a line of the screen held the sentence and nothing else.
  bool showedAlone(const std::string& sentence) const {
    std::vector<std::vector<std::string>> all = seen;
    all.push_back(lines());
    for (const auto& screen : all)
      for (const std::string& line : screen)
        if (trimmed(line) == sentence) return true;
    return false;
  }
  std::string everything() const {
    std::string out;
    for (const auto& screen : seen) {
      for (const std::string& line : screen) out += line + "\n";
      out += "----\n";
    }
    return out + text();
  }
  std::function<void(const std::string& prompt)> onAsk;
  std::vector<std::vector<std::string>> seen;

 private:
  static std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
  }
};

struct NoExits : Phase1Exits {
  void showMenu() override {}
  void showSequencer() override {}
};

struct Caller {
  const char* name;
  std::int16_t route;     // the loading chain's route of its window
  const char* kept;       // the file the killed step changed, one this caller does not write
  const char* leftAtAsk;  // the prompt at which the journal is left; nullptr: before the caller runs
  std::vector<std::string> answers;
  std::function<void(Program&, WatchingScreen&)> run;
};

const std::vector<Caller>& callers() {
  static const std::vector<Caller> all = {
      {"display", stareafisare, "N.txt", nullptr, {""},
       [](Program& p, WatchingScreen& s) {
         RecordingPrinter printer;
         TimetableDisplay(p, s, printer).run(5);
       }},
      {"individual pages", stareafisare, "N.txt", nullptr, {""},
       [](Program& p, WatchingScreen& s) {
         RecordingPrinter printer;
         IndividualPages(p, s, printer).run("1");
       }},
      {"direct changes, its reading", stareafisare, "N.txt", nullptr, {"", "", "N"},
       [](Program& p, WatchingScreen& s) { DirectChanges(p, s).run(); }},
      {"direct changes, its save", stareafisare, "N.txt", "SAVE ?", {"", "Y", ""},
       [](Program& p, WatchingScreen& s) { DirectChanges(p, s).run(); }},
      {"phase I save", starefaza1, "c.txt", "Save?", {"5", "3", "Y", ""},
       [](Program& p, WatchingScreen& s) {
         NoExits exits;
         EXPECT_EQ(runStartButton(p, s, exits), Phase1End::Saved);
       }},
      {"phase IV save", starefaza4, "c.txt", "Salvati", {"d", "d", "5", "D", ""},
       [](Program& p, WatchingScreen& s) {
         Phase4Run run;
         SearchState search;
         EXPECT_EQ(runPhase4(p, run, search, s), Phase4End::Saved);
       }},
      {"extended zone marks", starefaza1, "N.txt", "accepted in area extended", {"1", "y", "0"},
       [](Program& p, WatchingScreen& s) { EXPECT_TRUE(markExtendedZoneInstructors(p, s)); }},
      {"emptying the inventory", stareafisare, "N.txt", "empty inventory", {"d", ""},
       [](Program& p, WatchingScreen& s) {
         WorkingFiles wf(p);
         VariantTable t = makeVariantTable();
         EXPECT_TRUE(runInventory(wf, s, t));
       }},
      {"phase III's pass, whose drawing clears the screen", starefaza3, "N.txt", nullptr, {},
       [](Program& p, WatchingScreen& s) {
         p.results.modferestre = 3;
         EXPECT_FALSE(runPhase3(p, s).failed) << s.text();
       }},
      {"the variant filed at the end of a unification", starefaza3, "N.txt", nullptr, {},
       [](Program& p, WatchingScreen& s) {
         p.control.comasarefaze = 1;
         p.control.pascomasare = 3;
         p.results.varianta = "5";
         EXPECT_EQ(phase3EndOfPass(p, s, Phase3Outcome{}, "05/03/2024"), Phase3Next::Report);
       }},
  };
  return all;
}

// The small sample with its phase I timetable saved, made once for the tests of this file.
const fs::path& savedSet() {
  static const test::TempFolder saved;
  static const bool made = (test::makeSavedTimetable("small", saved.path(), "5", "3"), true);
  (void)made;
  return saved.path();
}

class ToldPlayback : public ::testing::Test {
 protected:
  void fresh() const {
    for (const auto& e : fs::directory_iterator(folder())) fs::remove_all(e.path());
    fs::copy(savedSet(), folder(), fs::copy_options::recursive);
  }
  // The journal of a step killed after it changed `file`: the object goes without a commit, so
  // the journal stays in the folder. Returns the bytes the journal puts back.
  std::string leaveKilledStep(const std::string& file) const {
    const fs::path path = folder() / file;
    if (!fs::exists(path) || fs::file_size(path) == 0) std::ofstream(path, std::ios::binary) << std::string(60, '0');
    const std::string before = test::bytesOfFile(path);
    { FileJournal left(folder(), {{file, before}}); }
    std::ofstream(path, std::ios::binary | std::ios::app) << "half written";
    return before;
  }
  static std::string told(const std::string& file) {
    return "The last step on the working files did not end (the program was stopped while it wrote them, or they "
           "could not be put back at its end). It was undone: the working files are as they were before it (" +
           file + " put back).";
  }
  fs::path folder() const { return folder_.path(); }
  test::TempFolder folder_;
};

TEST_F(ToldPlayback, EveryReaderAndSaveThatUndoesAStepSaysSoOnItsScreen) {
  for (const Caller& c : callers()) {
    SCOPED_TRACE(c.name);
    fresh();
    Program p;
    p.folder = folder();
    test::loadTablesForRoute(p, c.route);
    WatchingScreen screen;
    for (const std::string& a : c.answers) screen.answer(a);
    std::string before;
    if (c.leftAtAsk == nullptr) before = leaveKilledStep(c.kept);
    screen.onAsk = [&](const std::string& prompt) {
      if (c.leftAtAsk && before.empty() && prompt.find(c.leftAtAsk) != std::string::npos)
        before = leaveKilledStep(c.kept);
    };
    try {
      c.run(p, screen);
    } catch (const UnansweredInput&) {
      // A reader gone on to its own questions.
    }
    p.files.closeAll();
    ASSERT_FALSE(before.empty()) << "the journal was never left";
    EXPECT_TRUE(screen.showedAlone(told(c.kept))) << screen.everything();
    EXPECT_FALSE(fs::exists(folder() / kJournalName));
    EXPECT_EQ(test::bytesOfFile(folder() / c.kept), before) << "the file is not as the journal held it";
  }
}

// A save whose step undid the killed one writes the files the playback put back, not the ones
// it took their places from: its change is in the folder, over what the journal held.
TEST_F(ToldPlayback, ASaveAfterAPlaybackWritesTheFilesPutBack) {
  struct Save {
    const char* name;
    std::int16_t route;
    const char* file;  // kept by the journal and written by the save
    const char* leftAtAsk;
    std::vector<std::string> answers;
    std::function<void(Program&, WatchingScreen&)> run;
    std::function<void(const std::string& before, const std::string& after)> check;
  };
  const Save saves[] = {
      {"extended zone marks", starefaza1, "ipze.txt", "accepted in area extended", {"1", "y", "0"},
       [](Program& p, WatchingScreen& s) {
         // Flags listed before the killed step began: the playback puts back the very bytes listed.
         std::ofstream(p.folder / "ipze.txt", std::ios::binary) << std::string(60, '0');
         EXPECT_TRUE(markExtendedZoneInstructors(p, s));
       },
       [](const std::string& before, const std::string& after) {
         ASSERT_EQ(after.size(), std::max<std::size_t>(before.size(), 1));
         EXPECT_EQ(after[0], 'Y');
         EXPECT_EQ(after.substr(1), before.substr(1));
       }},
      {"emptying the inventory", stareafisare, "c.txt", "empty inventory", {"d", ""},
       [](Program& p, WatchingScreen& s) {
         // A variant filed before the window reads: the killed step began on the rows it shows
         // (the emptying writes only over those).
         std::ofstream(p.folder / "c.txt", std::ios::binary) << "5     12    " << std::string(48, ' ');
         WorkingFiles wf(p);
         VariantTable t = makeVariantTable();
         EXPECT_TRUE(runInventory(wf, s, t));
       },
       [](const std::string&, const std::string& after) {
         std::string zeros;
         for (int k = 0; k < 110; ++k) zeros += "0     ";
         EXPECT_EQ(after, zeros);
       }},
      {"direct changes", stareafisare, "V.txt", "SAVE ?", {"1", "1", "1", "500", "", "Y", ""},
       [](Program& p, WatchingScreen& s) { DirectChanges(p, s).run(); },
       [](const std::string& before, const std::string& after) {
         EXPECT_EQ(after.size(), before.size());
         EXPECT_NE(after, before) << "the change did not reach V.txt";
       }},
  };
  for (const Save& c : saves) {
    SCOPED_TRACE(c.name);
    fresh();
    Program p;
    p.folder = folder();
    test::loadTablesForRoute(p, c.route);
    WatchingScreen screen;
    for (const std::string& a : c.answers) screen.answer(a);
    std::string before;
    screen.onAsk = [&](const std::string& prompt) {
      if (before.empty() && prompt.find(c.leftAtAsk) != std::string::npos) before = leaveKilledStep(c.file);
    };
    c.run(p, screen);
    p.files.closeAll();
    ASSERT_FALSE(before.empty()) << "the journal was never left";
    EXPECT_EQ(screen.pendingAnswers(), 0u);
    EXPECT_TRUE(screen.showedAlone(told(c.file))) << screen.everything();
    EXPECT_FALSE(fs::exists(folder() / kJournalName));
    c.check(before, test::bytesOfFile(folder() / c.file));
  }
}

}  // namespace
}  // namespace kv
