// The list of instructors accepted in the extended zone and its file ipze.txt.

#include "options/extended_zone_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "data/control_state.h"
#include "data/csv_import.h"
#include "data/input_tables.h"
#include "platform/file_journal.h"
#include "platform/scripted_screen.h"
#include "platform/write_points.h"
#include "records/working_files_step.h"
#include "support/another_program.h"
#include "support/file_digests.h"
#include "support/identities.h"
#include "support/open_files.h"
#include "support/route_loader.h"
#include "support/step_elsewhere.h"
#include "support/temp_folder.h"
#include "support/watched_screen.h"

namespace kv {
namespace {

class ExtendedZoneMarks : public test::TempFolderTest {
 protected:
  Program program;
  ScriptedScreen screen;
  ExtendedZoneMarks() {
    program.folder = folder();
    setInstructors(3);
  }
  void setInstructors(int n) {
    program.data.nrinstructori = static_cast<Integer>(n);
    for (int i = 1; i <= n; ++i) {
      program.data.numeinstructori(i) = "Pop" + std::to_string(i);
      program.data.prenumeinstructori(i) = "Ana";
      program.data.disciplineinstructori(i) = "Istorie";
    }
  }
  std::string file() const {
    std::ifstream in(folder() / "ipze.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(ExtendedZoneMarks, TheExampleAndTheBytesOfTheFile) {
  screen.answers({"2", "y"});
  screen.answer("");  // ends
  ASSERT_TRUE(markExtendedZoneInstructors(program, screen));
  EXPECT_EQ(screen.asked[0].prompt,
            "enter the code instructor for  placement opportunity in the area extended\r\n0 (zero) to exit");
  EXPECT_EQ(screen.asked[0].x, 13000);
  EXPECT_EQ(screen.asked[1].prompt, "Selected instructor accepted in area extended  y/n");
  EXPECT_EQ(screen.lines(), std::vector<std::string>{"2  - Y"});
  // One byte a record: record 2 written, record 1 never written (a blank, read as "n"), no
  // record 3.
  EXPECT_EQ(file(), " Y");
  EXPECT_EQ(program.data.acceptzonext(2), "Y");
  EXPECT_EQ(program.data.acceptzonext(1), "n");

  // Listed again: instructor 2 accepted, the others not.
  ScriptedScreen again;
  again.answer("0");
  ASSERT_TRUE(markExtendedZoneInstructors(program, again));
  EXPECT_EQ(again.lines(), (std::vector<std::string>{" 1  - Pop1 Ana - Istorie = n", " 2  - Pop2 Ana - Istorie = Y",
                                                     " 3  - Pop3 Ana - Istorie = n"}));
  EXPECT_EQ(again.texts()[0].x, 250);
  EXPECT_EQ(again.texts()[0].y, 200);
  EXPECT_EQ(file(), " Y");  // listing changes nothing
}

TEST_F(ExtendedZoneMarks, ACodeIsAWholeNumberFromOneTo200OrItIsAskedAgain) {
  screen.answers({"201", "2.5", "-1", "3", "yes", ""});
  ASSERT_TRUE(markExtendedZoneInstructors(program, screen));
  ASSERT_EQ(screen.asked.size(), 6u);
  EXPECT_EQ(screen.asked[3].prompt.substr(0, 14), "enter the code");
  EXPECT_EQ(screen.asked[4].prompt, "Selected instructor accepted in area extended  y/n");
  EXPECT_EQ(program.data.acceptzonext(3), "n");  // more than one letter
  EXPECT_EQ(file(), "  n");
}

TEST_F(ExtendedZoneMarks, FiftyInstructorsAPage) {
  setInstructors(51);
  screen.answers({"", "0"});
  ASSERT_TRUE(markExtendedZoneInstructors(program, screen));
  EXPECT_EQ(screen.asked[0].prompt, "To continue type the ENTER");
  EXPECT_EQ(screen.lines(), std::vector<std::string>{" 51  - Pop51 Ana - Istorie = n"});
  EXPECT_EQ(screen.texts()[0].y, 200);
}

// The list is read whole beside another process's step: as that step leaves ipze.txt when it ends
// within the wait, else refused in the list's words (nothing of a step's "nothing was written").
TEST_F(ExtendedZoneMarks, TheListIsReadWholeBesideAnotherProcessesStepOrSaysItRuns) {
  for (const bool endsWithinTheWait : {true, false}) {
    SCOPED_TRACE(endsWithinTheWait ? "the step ends within the wait" : "it does not");
    std::ofstream(folder() / "ipze.txt", std::ios::binary | std::ios::trunc) << "";
    ScriptedScreen s;
    s.answer("0");
    bool listed = false;
    {
      test::StepElsewhere other(
          folder(), endsWithinTheWait ? std::chrono::milliseconds(300) : kReadingWait + std::chrono::seconds(1),
          [&] { std::ofstream(folder() / "ipze.txt", std::ios::binary) << " YY"; });
      listed = markExtendedZoneInstructors(program, s);
    }
    EXPECT_EQ(listed, endsWithinTheWait);
    if (endsWithinTheWait) {
      EXPECT_EQ(s.lines(), (std::vector<std::string>{" 1  - Pop1 Ana - Istorie = n", " 2  - Pop2 Ana - Istorie = Y",
                                                     " 3  - Pop3 Ana - Istorie = Y"}));
    } else {
      EXPECT_EQ(s.lines(), std::vector<std::string>{
                               "The list of the instructors accepted in the extended zone cannot be read: another step "
                               "is running on the data folder " +
                               folder().string() +
                               " (in another kvartelo window or program), so the timetable cannot be read now. Try "
                               "again once it has ended."});
      EXPECT_TRUE(s.asked.empty());
    }
  }
}

// An answer is stored into ipze.txt as the list read it, at its name, or nowhere. An import of
// another school between the listing and the answer moves the file into backup/, where nothing of
// the list may land, and a file put at the name meanwhile is not the one listed unless it holds the
// very bytes listed (a sync tool's copy, the playback of another program's import killed half-way);
// a file this process gives a name of its own is. The list holds no opening of the file while the
// planner answers, and an answer that is not stored is said, the list ending there.
TEST_F(ExtendedZoneMarks, AnAnswerIsStoredIntoTheFileListedAtItsNameOrNowhere) {
  namespace fs = std::filesystem;
  const fs::path ipze = folder() / "ipze.txt";
  const auto importAnotherSchool = [&] {
    ImportOptions quick;
    quick.syncToDisk = false;
    const LoadResult r = importCsvSchool(test::sampleCsvFolder("small"), folder(), quick);
    EXPECT_TRUE(r.ok) << r.text();
  };
  // As another program puts a file at the name: a new file renamed there.
  const auto putAtTheName = [&](const std::string& bytes) {
    std::ofstream(folder() / ".made", std::ios::binary) << bytes;
    fs::rename(folder() / ".made", ipze);
  };
  // Another program's import killed after it moved ipze.txt into backup/: its journal holds the
  // file, and the folders and the name it moved it to.
  const auto leaveKilledImport = [&] {
    const std::string backup = "backup/2026-12-17 10.00.00";
    FileJournal killed(folder(),
                       {{"ipze.txt", test::bytesOfFile(ipze)},
                        {"backup", std::nullopt, true},
                        {backup, std::nullopt, true},
                        {backup + "/ipze.txt", std::nullopt}},
                       JournalStep::Import, false);
    fs::create_directories(folder() / backup);
    fs::rename(ipze, folder() / backup / "ipze.txt");
  };
  const std::string by = "another step (an import of a school, say, in another kvartelo window or program)";
  const std::string movedAway =
      "ipze.txt is no longer in the data folder " + folder().string() + ": " + by + " moved it away since it was read";
  const std::string replaced = "ipze.txt in the data folder " + folder().string() +
                               " is no longer the file that was read: " + by + " put another one in its place";
  struct Case {
    const char* meanwhile;
    std::function<void()> act;
    std::string atTheName;  // ipze.txt once answered; "<none>" when nothing is there
    std::string refusal;    // why the answer was not stored; empty when it was
    bool undoneAtTheAnswer = false;  // the answer's step plays back what happened
    // Where nothing tells the file listed apart (no handle, and it could not be held open), what
    // stands at the name and the refusal when they differ.
    std::optional<std::pair<std::string, std::string>> whereNothingTells = std::nullopt;
  } cases[] = {
      {"nothing", [] {}, "nYn", ""},
      {"another list stores a flag beside it",
       [&] {
         std::fstream f(ipze, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(2);
         f << 'Y';
       },
       "nYY", "", false, std::make_pair(std::string("nnY"), replaced)},
      {"a snapshot gives the file a second name, so this process gives it one of its own",
       [&] {
         fs::create_directory(folder() / "snapshot");
         fs::create_hard_link(ipze, folder() / "snapshot" / "ipze.txt");
       },
       "nYn", ""},
      {"an import of another school", importAnotherSchool, "<none>", movedAway},
      {"an import, then another list of the new school",
       [&] {
         importAnotherSchool();
         putAtTheName("   ");
       },
       "   ", replaced},
      {"another program puts a copy of the same bytes in its place", [&] { putAtTheName("nnn"); }, "nYn", ""},
      {"another program puts other bytes in its place", [&] { putAtTheName("nnY"); }, "nnY", replaced},
      {"another program's import is killed after it moved the file away; the answer's step plays it back",
       leaveKilledImport, "nYn", "", true},
  };
  // Where the file system gives no handle and keeps no birth time, the list holds the file it read
  // open (an opening that reads and writes nothing) and it is told apart all the same. Only where
  // it cannot be held either is the answer stored into the file at the name only while that file
  // holds the bytes listed, so that another list's flag stored beside it refuses the answer there.
  const std::pair<IdentityStandIn, const char*> fileSystems[] = {
      {IdentityStandIn::None, ""},
      {IdentityStandIn::WithoutHandles, ", identities unsure"},
      {IdentityStandIn::WithoutHandlesOrHolds, ", identities unsure and no file held"},
  };
  std::vector<std::pair<Case, IdentityStandIn>> runs;
  for (const auto& fileSystem : fileSystems)
    for (const Case& c : cases) runs.emplace_back(c, fileSystem.first);
  for (auto& [c, standIn] : runs) {
    SCOPED_TRACE(std::string(c.meanwhile) +
                 std::find_if(std::begin(fileSystems), std::end(fileSystems), [&](const auto& f) {
                   return f.first == standIn;
                 })->second);
    const test::IdentitiesAs fileSystem(standIn);
    if (standIn == IdentityStandIn::WithoutHandlesOrHolds && c.whereNothingTells)
      std::tie(c.atTheName, c.refusal) = *c.whereNothingTells;
    for (const fs::directory_entry& e : fs::directory_iterator(folder())) fs::remove_all(e.path());
    std::ofstream(ipze, std::ios::binary) << "nnn";
    test::WatchedScreen screen;
    screen.answers({"2", "y", ""});
    std::map<std::string, std::string> others;  // the digests of the folder's other files after what happened
    screen.onAsk = [&](const std::string& prompt) {
      if (prompt != "Selected instructor accepted in area extended  y/n") return;
      EXPECT_EQ(test::filesHeldOpenIn(folder()), std::vector<std::string>{}) << "while the planner answers";
      if (!c.undoneAtTheAnswer) c.act();
      others = test::sha256OfFiles(folder());
      others.erase("ipze.txt");
      if (c.undoneAtTheAnswer) c.act();
    };
    const bool stored = markExtendedZoneInstructors(program, screen);

    EXPECT_EQ(stored, c.refusal.empty());
    std::map<std::string, std::string> now = test::sha256OfFiles(folder());
    EXPECT_EQ(fs::exists(ipze) ? test::bytesOfFile(ipze) : "<none>", c.atTheName);
    now.erase("ipze.txt");
    EXPECT_EQ(now, others) << "backup/, the snapshot and the tables are as they were";
    EXPECT_EQ(program.data.acceptzonext(2), c.refusal.empty() ? "Y" : "n");
    const std::string undone =
        "The last import of a school did not end (the program was stopped while it put the new school in place, or "
        "the earlier school could not be put back at its end). It was undone: the earlier school stands as before "
        "it, its tables and its saved timetable as they were.";
    std::vector<std::string> told;
    if (c.undoneAtTheAnswer) told.push_back(undone);
    told.push_back(c.refusal.empty() ? "2  - Y"
                                     : "The answer for instructor 2 was not stored: " + c.refusal +
                                           "; nothing was written. Open the list again to work on the file as it is "
                                           "now.");
    EXPECT_EQ(screen.lines(), told);
    EXPECT_EQ(screen.asked.size(), c.refusal.empty() ? 3u : 2u) << "a refused answer ends the list";
  }
}

// An answer's file is opened only under its step's lock: an import of another school that lands
// just before that lock is taken moves ipze.txt into backup/, and the answer is refused, the file
// in backup/ as the import left it.
TEST_F(ExtendedZoneMarks, AnImportJustBeforeTheAnswersLockKeepsTheAnswerOutOfTheFileMovedAway) {
  namespace fs = std::filesystem;
  std::ofstream(folder() / "ipze.txt", std::ios::binary) << "nnn";
  test::WatchedScreen screen;
  screen.answers({"2", "y", ""});
  screen.onAsk = [this](const std::string& prompt) {
    if (prompt != "Selected instructor accepted in area extended  y/n") return;
    watchLocks([dataFolder = folder()](const char*) {
      const fs::path into = dataFolder;  // the watcher goes with the next line
      watchLocks({});
      ImportOptions quick;
      quick.syncToDisk = false;
      const LoadResult r = importCsvSchool(test::sampleCsvFolder("small"), into, quick);
      EXPECT_TRUE(r.ok) << r.text();
    });
  };
  const bool stored = markExtendedZoneInstructors(program, screen);
  watchLocks({});

  EXPECT_FALSE(stored);
  EXPECT_FALSE(fs::exists(folder() / "ipze.txt"));
  ASSERT_TRUE(fs::is_directory(folder() / "backup")) << "the import moved nothing";
  std::vector<fs::path> moved;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder() / "backup"))
    if (e.path().filename() == "ipze.txt") moved.push_back(e.path());
  ASSERT_EQ(moved.size(), 1u) << "the import moved the file into backup/";
  EXPECT_EQ(test::bytesOfFile(moved.front()), "nnn");
  EXPECT_EQ(program.data.acceptzonext(2), "n");
  EXPECT_EQ(screen.lines(), std::vector<std::string>{
                                "The answer for instructor 2 was not stored: ipze.txt is no longer in the data folder " +
                                folder().string() +
                                ": another step (an import of a school, say, in another kvartelo window or program) "
                                "moved it away since it was read; nothing was written. Open the list again to work on "
                                "the file as it is now."});
}

// Each answer is stored into the file the answer before it left: a copy of the same bytes that
// another program put at the name before the first answer takes both, as does a file this process
// gave a name of its own, or one another list stored a flag into.
TEST_F(ExtendedZoneMarks, EachAnswerIsStoredIntoTheFileTheAnswerBeforeLeft) {
  namespace fs = std::filesystem;
  const fs::path ipze = folder() / "ipze.txt";
  struct Case {
    const char* beforeTheFirstAnswer;
    std::function<void()> act;
    std::string atTheName;
  } cases[] = {
      {"another program puts a copy of the same bytes in its place",
       [&] {
         std::ofstream(folder() / ".made", std::ios::binary) << "nnn";
         fs::rename(folder() / ".made", ipze);
       },
       "nYY"},
      {"a snapshot gives the file a second name, so this process gives it one of its own",
       [&] {
         fs::create_directory(folder() / "snapshot");
         fs::create_hard_link(ipze, folder() / "snapshot" / "ipze.txt");
       },
       "nYY"},
      {"another list stores a flag beside them",
       [&] {
         std::fstream f(ipze, std::ios::in | std::ios::out | std::ios::binary);
         f << 'Y';
       },
       "YYY"},
  };
  // Where files have no handle, the file each answer leaves is held open, and told apart so.
  for (const bool unsure : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.beforeTheFirstAnswer) + (unsure ? ", identities unsure" : ""));
      const test::IdentitiesWithoutHandles fileSystem(unsure);
      for (const fs::directory_entry& e : fs::directory_iterator(folder())) fs::remove_all(e.path());
      std::ofstream(ipze, std::ios::binary) << "nnn";
      test::WatchedScreen screen;
      screen.answers({"2", "y", "3", "y", ""});
      bool done = false;
      screen.onAsk = [&](const std::string& prompt) {
        if (done || prompt != "Selected instructor accepted in area extended  y/n") return;
        done = true;
        c.act();
      };
      EXPECT_TRUE(markExtendedZoneInstructors(program, screen));
      EXPECT_EQ(test::bytesOfFile(ipze), c.atTheName);
      EXPECT_EQ(program.data.acceptzonext(2), "Y");
      EXPECT_EQ(program.data.acceptzonext(3), "Y");
      EXPECT_EQ(screen.lines(), std::vector<std::string>{"3  - Y"}) << "the second answer was not stored";
      EXPECT_EQ(screen.asked.size(), 5u);
    }
}

// The list is of the school the options menu read. Another program's change to the school's tables
// since refuses the list at its opening, and an answer at its store, with nothing written anywhere
// and the way back to the main menu told: the list opened again from the same window would list
// that school again. What only touches the tables (their times, a snapshot's links to them, their
// mode, a copy of the same bytes at their names) refuses nothing.
TEST_F(ExtendedZoneMarks, TheListKeepsToTheSchoolTheOptionsMenuRead) {
  namespace fs = std::filesystem;
  static const test::SampleDataFolder school("medium");  // 57 instructors: a page box at the 51st
  const auto tables = [this] {
    std::vector<fs::path> out;
    for (const fs::directory_entry& e : fs::directory_iterator(folder()))
      if (e.path().extension() == ".db") out.push_back(e.path());
    return out;
  };
  const auto touch = [&] {
    for (const fs::path& t : tables()) fs::last_write_time(t, fs::last_write_time(t) + std::chrono::hours(1));
  };
  const auto snapshot = [&] {
    const fs::path into = folder() / "snapshot";
    fs::create_directory(into);
    for (const fs::path& t : tables()) fs::create_hard_link(t, into / t.filename());
  };
  const auto chmod = [&] {
    for (const fs::path& t : tables())
      fs::permissions(t, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  };
  const auto copySameBytes = [&] {
    for (const fs::path& t : tables()) {
      fs::copy_file(t, t.string() + ".new");
      fs::rename(t.string() + ".new", t);
    }
  };
  const InputTable& inst = inputTable("inst");
  const auto writeElsewhere = [&] {
    test::writeFieldElsewhere(inst.path(folder()), inst.table, "Numele", 1, "Renamed");
  };
  const std::string changed = "The school's tables were changed by another program (" +
                              inst.path(folder()).filename().string() + ", in the data folder " + folder().string() +
                              ") since this window read them; nothing was ";
  const std::string wayBack =
      "Go back to the main menu (\"OPTIONS MENU\", then \"menu\") and choose \"6 - options\" again: it reads the "
      "school's tables as they are now.";
  // Another program's import killed after its first store: the list's reading, or the answer's
  // step, plays it back and says so before the refusal.
  const auto writeThenKilledImport = [&] {
    writeElsewhere();
    test::leaveKilledRun(folder(), "rep", JournalStep::Import, "c1", "X");
  };
  const std::string undone =
      "The last import of a school did not end (the program was stopped while it put the new school in place, or "
      "the earlier school could not be put back at its end). It was undone: the earlier school stands as before "
      "it, its tables and its saved timetable as they were.";
  struct Case {
    const char* name;
    bool beforeTheOpening;  // else while the planner answers
    std::function<void()> act;
    std::string refusal;  // empty: the answer is stored
    bool playedBack = false;
  } cases[] = {
      {"another program writes a table before the list opens", true, writeElsewhere,
       changed + "computed or saved. " + wayBack},
      {"another program writes a table between the answers", false, writeElsewhere,
       "The answer for instructor 3 was not stored. " + changed + "saved. " + wayBack},
      {"another program writes a table and its import is killed before the list opens", true, writeThenKilledImport,
       changed + "computed or saved. " + wayBack, true},
      {"another program writes a table and its import is killed between the answers", false, writeThenKilledImport,
       "The answer for instructor 3 was not stored. " + changed + "saved. " + wayBack, true},
      {"the tables touched", false, touch, ""},
      {"a snapshot of hard links to the tables", false, snapshot, ""},
      {"the tables made read-only", false, chmod, ""},
      {"a copy of the same bytes put at each table's name", false, copySameBytes, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder());
    fs::copy(school.path(), folder(), fs::copy_options::recursive);
    std::ofstream(folder() / "ipze.txt", std::ios::binary) << "nnn";
    const std::unique_ptr<Program> p = test::loadRoute(folder(), stareoptiuni, "frmoptiuni", true);
    test::WatchedScreen screen;
    screen.answers({"", "3", "y", "0"});       // the page box, then the questions
    std::map<std::string, std::string> files;  // the folder once another program did its part
    screen.onAsk = [&](const std::string& prompt) {
      if (c.beforeTheOpening || prompt != "Selected instructor accepted in area extended  y/n") return;
      c.act();
      files = test::sha256OfFiles(folder());
    };
    if (c.beforeTheOpening) {
      c.act();
      files = test::sha256OfFiles(folder());
    }
    const bool stored = markExtendedZoneInstructors(*p, screen);

    EXPECT_EQ(stored, c.refusal.empty());
    if (c.refusal.empty()) {
      EXPECT_EQ(test::bytesOfFile(folder() / "ipze.txt"), "nnY");
      EXPECT_EQ(screen.lines(), std::vector<std::string>{"3  - Y"});
      EXPECT_EQ(screen.asked.size(), 4u);
    } else {
      if (c.playedBack) {
        EXPECT_EQ(test::bytesOfFile(folder() / "ipze.txt"), "nnn");
        EXPECT_FALSE(fs::exists(folder() / "working-files.journal")) << "played back";
      } else {
        EXPECT_EQ(test::sha256OfFiles(folder()), files) << "ipze.txt, backup/ and the tables are as they were";
      }
      EXPECT_NE(p->data.acceptzonext(3), "Y");
      const std::vector<std::string> told =
          c.playedBack ? std::vector<std::string>{undone, c.refusal} : std::vector<std::string>{c.refusal};
      EXPECT_EQ(screen.lines(), told);
      EXPECT_EQ(screen.asked.size(), c.beforeTheOpening ? 0u : 3u) << "the list goes on after a refusal";
    }
    for (const fs::path& t : tables()) fs::permissions(t, fs::perms::owner_write, fs::perm_options::add);
  }
}

}  // namespace
}  // namespace kv
