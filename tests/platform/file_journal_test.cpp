// The data folder's journal beyond the plain files of a step on the working files: names below
// the folder and folders a step made (the import's backup), the step it names, journals of the
// version before, the names it refuses to act on, and a step undone in its own process.

#include "platform/file_journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/write_points.h"
#include "support/file_digests.h"
#include "support/pipe_guard.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// A journal as the version before wrote it, with no step in it.
std::string versionOne(const std::string& name, const std::string& bytes) {
  std::string out = "kvartelo journal 1\n";
  auto number = [&](std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  number(1);
  number(name.size());
  out += name + '\1';
  number(bytes.size());
  out += bytes;
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : out) h = (h ^ c) * 1099511628211ull;
  number(h);
  return out;
}

class FileJournalTest : public test::TempFolderTest {
 protected:
  // The data folder, beside which the temporary folder has room for what lies outside it.
  fs::path data() const { return folder() / "data"; }
  void SetUp() override { fs::create_directory(data()); }
  // Writes the journal of the entries and leaves it, as a step that was killed does.
  void leave(const std::vector<JournalEntry>& entries, JournalStep step = JournalStep::Import) const {
    FileJournal journal(data(), entries, step);
  }
  // The ways a file of the folder is replaced by a new one, each leaving "before" in it.
  struct Way {
    const char* what;
    std::function<void()> replace;
  };
  std::vector<Way> waysOfReplacing(const fs::path& l) const {
    return {
        {"replaced",
         [l] {
           std::string error;
           EXPECT_TRUE(replaceFile(l, "before", error)) << error;
         }},
        {"put back by a playback",
         [this, l] {
           leave({{"L.txt", "before"}}, JournalStep::WorkingFiles);
           write(l, "after");
           const Playback p = playBackJournal(data());
           EXPECT_TRUE(p.done) << p.told();
         }},
        {"given a name of its own",
         [this, l] {
           fs::create_hard_link(l, data() / "snapshot");
           std::string error;
           EXPECT_TRUE(ownName(l, error)) << error;
           fs::remove(data() / "snapshot");
         }},
    };
  }
};

// What each step's journal says once played back, a journal of the version before among them.
TEST_F(FileJournalTest, APlaybackSaysWhichStepItUndid) {
  const std::string workingFiles =
      "The last step on the working files did not end (the program was stopped while it wrote them, or they could "
      "not be put back at its end). It was undone: the working files are as they were before it (L.txt put back).";
  struct Case {
    const char* name;
    std::optional<JournalStep> written;  // none: a journal of the version before
    JournalStep step;
    std::string told;
  } cases[] = {
      {"working files", JournalStep::WorkingFiles, JournalStep::WorkingFiles, workingFiles},
      {"version 1", std::nullopt, JournalStep::WorkingFiles, workingFiles},
      {"import", JournalStep::Import, JournalStep::Import,
       "The last import of a school did not end (the program was stopped while it put the new school in place, or "
       "the earlier school could not be put back at its end). It was undone: the earlier school stands as before it, "
       "its tables and its saved timetable as they were."},
      {"options run", JournalStep::OptionsRun, JournalStep::OptionsRun,
       "The last run of the options steps did not end (the program was stopped while it stored the options tables, "
       "or they could not be put back at its end). It was undone: the options tables are as they were before the "
       "run."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(data() / "L.txt", "before");
    if (c.written)
      leave({{"L.txt", "before"}}, *c.written);
    else
      write(data() / kJournalName, versionOne("L.txt", "before"));
    write(data() / "L.txt", "after");
    const Playback p = playBackJournal(data());
    EXPECT_TRUE(p.done) << p.told();
    EXPECT_EQ(p.step, c.step);
    EXPECT_EQ(p.told(), c.told);
    EXPECT_EQ(test::bytesOfFile(data() / "L.txt"), "before");
    EXPECT_FALSE(fs::exists(data() / kJournalName));
  }
}

// A run that could not put its tables back leaves its journal for a lock, not for a stop: played
// back in the same process, that journal is told as what happened. Another journal found at its
// name (another run's, killed) is told as a stop still, and so is a later one of the same run.
TEST_F(FileJournalTest, AJournalLeftForARefusedPutBackIsToldSo) {
  const std::string locked = "opt1.db, table \"optiuni1\": the file is locked by another program";
  const std::string refused = "The last run of the options steps could not put the options tables back (" + locked +
                              "). They are put back now, as they were before that run.";
  const std::string stopped =
      "The last run of the options steps did not end (the program was stopped while it stored the options tables, "
      "or they could not be put back at its end). It was undone: the options tables are as they were before the "
      "run.";
  const auto leftFor = [this](const std::string& why, const std::string& bytes) {
    FileJournal(data(), {{"opt1.db", bytes}}, JournalStep::OptionsRun).leave(why);
  };
  struct Case {
    const char* name;
    std::function<void()> leave;
    std::string told;
  } cases[] = {
      {"left for a lock", [&] { leftFor(locked + "; close it there and try again", "before"); }, refused},
      {"left for another reason", [&] { leftFor("the disk is full", "before"); },
       "The last run of the options steps could not put the options tables back (the disk is full). They are put "
       "back now, as they were before that run."},
      {"another run's in its place",
       [&] {
         leftFor(locked, "before");
         fs::remove(data() / kJournalName);
         leave({{"opt1.db", "earlier"}}, JournalStep::OptionsRun);
       },
       stopped},
      {"killed after one left was played back",
       [&] {
         leftFor(locked, "before");
         ASSERT_TRUE(playBackJournal(data()).done);
         leave({{"opt1.db", "before"}}, JournalStep::OptionsRun);
       },
       stopped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.leave();
    write(data() / "opt1.db", "after");
    const Playback p = playBackJournal(data());
    EXPECT_TRUE(p.done) << p.told();
    EXPECT_EQ(p.told(), c.told);
  }
}

// A journal that is not whole is told in the words of the step its head names.
TEST_F(FileJournalTest, ADamagedJournalIsToldInTheWordsOfItsStep) {
  leave({{"date.db", "earlier"}}, JournalStep::Import);
  const fs::path journal = data() / kJournalName;
  std::string bytes = test::bytesOfFile(journal);
  bytes.pop_back();
  write(journal, bytes);
  const std::string told = playBackJournal(data()).told();
  EXPECT_EQ(told.rfind("The last import of a school did not end, and its journal " + journal.string() +
                           " is damaged and cannot be played back; it was moved to " + journal.string() +
                           ".damaged. The tables and the working files may hold that import half done: import the "
                           "school again",
                       0),
            0u)
      << told;
}

// An undone step takes away the folders it made (the backup of the import) with what it put in
// them; a folder that holds something else besides stays, with that.
TEST_F(FileJournalTest, AnUndoneStepTakesAwayTheFoldersItMade) {
  for (const bool plannersFile : {false, true}) {
    SCOPED_TRACE(plannersFile ? "a file of the planner's in backup/" : "nothing else");
    fs::remove_all(data() / "backup");
    write(data() / "B.txt", "earlier");
    leave({{"B.txt", "earlier"},
           {"backup", std::nullopt, true},
           {"backup/stamp", std::nullopt, true},
           {"backup/stamp/B.txt", std::nullopt}});
    fs::create_directories(data() / "backup" / "stamp");
    fs::rename(data() / "B.txt", data() / "backup" / "stamp" / "B.txt");
    if (plannersFile) write(data() / "backup" / "notes.txt", "kept");

    const Playback p = playBackJournal(data());
    EXPECT_TRUE(p.done) << p.told();
    EXPECT_EQ(test::bytesOfFile(data() / "B.txt"), "earlier");
    EXPECT_FALSE(fs::exists(data() / "backup" / "stamp"));
    EXPECT_EQ(fs::exists(data() / "backup"), plannersFile);
    if (plannersFile) {
      EXPECT_EQ(test::bytesOfFile(data() / "backup" / "notes.txt"), "kept");
    }
  }
}

// A name below a folder of the data folder that has become a link reaches nothing outside: a
// file held as missing is not removed there, one held with its bytes is not written there.
TEST_F(FileJournalTest, ANameBelowALinkReachesNothingOutsideTheFolder) {
  const fs::path outside = folder() / "outside";
  for (const bool withBytes : {false, true}) {
    SCOPED_TRACE(withBytes ? "held with its bytes" : "held as missing");
    fs::remove_all(outside);
    fs::remove(data() / "backup");
    fs::create_directories(outside / "stamp");
    write(outside / "stamp" / "B.txt", "outside");
    leave({{"backup/stamp/B.txt", withBytes ? std::optional<std::string>("journal") : std::nullopt}});
    fs::create_directory_symlink(outside, data() / "backup");

    const Playback p = playBackJournal(data());
    EXPECT_EQ(test::bytesOfFile(outside / "stamp" / "B.txt"), "outside");
    EXPECT_EQ(p.done, !withBytes) << p.told();
    if (withBytes) {
      EXPECT_NE(p.problem.find("backup/stamp/B.txt cannot be put back: the folder it belongs in is missing or is "
                               "not a folder"),
                std::string::npos)
          << p.problem;
      fs::remove(data() / "backup");
      fs::remove(data() / kJournalName);
    }
  }
}

// A folder on a name's way exchanged for a link to a folder outside, after the playback looked at
// it and just before it acts there, leads nothing outside: the playback acts in the folder it
// looked at, wherever that went. For each act: a file held as missing removed, one held with its
// bytes put back, a folder the step made removed.
TEST_F(FileJournalTest, APlaybackActsInTheFolderItLookedAtNeverThroughALinkPutThereMeanwhile) {
  const fs::path outside = folder() / "outside";
  const fs::path lookedAt = folder() / "looked-at";  // where backup/s goes, with what the playback saw
  struct Case {
    const char* what;
    JournalEntry entry;
    bool folder;  // "victim" is a folder (else a file) in backup/s and outside
  } cases[] = {
      {"a file held as missing", {"backup/s/victim", std::nullopt}, false},
      {"a file held with its bytes", {"backup/s/victim", "journal"}, false},
      {"a folder the step made", {"backup/s/victim", std::nullopt, true}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const fs::path& p : {outside, lookedAt, data() / "backup"}) fs::remove_all(p);
    fs::create_directories(outside);
    fs::create_directories(data() / "backup" / "s");
    if (c.folder) {
      fs::create_directory(outside / "victim");
      fs::create_directory(data() / "backup" / "s" / "victim");
    } else {
      write(outside / "victim", "outside");
      write(data() / "backup" / "s" / "victim", "the step's");
    }
    leave({c.entry});
    bool exchanged = false;
    watchWritePoints([&](long, const char* file) {
      if (exchanged || fs::path(file).filename() != "victim") return;
      fs::rename(data() / "backup" / "s", lookedAt);
      fs::create_directory_symlink(outside, data() / "backup" / "s");
      exchanged = true;
    });
    const Playback p = playBackJournal(data());
    watchWritePoints(nullptr);
    ASSERT_TRUE(exchanged);
    EXPECT_TRUE(p.done) << p.told();
    if (c.folder) {
      EXPECT_TRUE(fs::is_directory(outside / "victim"));
      EXPECT_FALSE(fs::exists(lookedAt / "victim"));
    } else {
      EXPECT_EQ(test::bytesOfFile(outside / "victim"), "outside");
      EXPECT_FALSE(fs::exists(outside / ".victim.put-back"));
      if (c.entry.bytes)
        EXPECT_EQ(test::bytesOfFile(lookedAt / "victim"), "journal");
      else
        EXPECT_FALSE(fs::exists(lookedAt / "victim"));
    }
    fs::remove(data() / "backup" / "s");
    fs::remove(data() / kJournalName);
  }
}

// A playback tells the files it put back and those it removed (the step made them) apart, once
// done and when it stopped part-way (a folder of the journal's is no folder any more).
TEST_F(FileJournalTest, APlaybackTellsTheFilesPutBackAndThoseRemovedApart) {
  const std::string undone =
      "The last step on the working files did not end (the program was stopped while it wrote them, or they could "
      "not be put back at its end). It was undone: the working files are as they were before it ";
  const std::string inPart = "The last step on the working files did not end and was undone only in part: ";
  const std::string stays =
      ", but sub/D.txt cannot be put back: the folder it belongs in is missing or is not a folder. The journal "
      "stays, and every step on the working files plays it back first and is refused until it can. Nothing else was "
      "written.";
  struct Case {
    const char* what;
    std::vector<JournalEntry> entries;
    std::string told;
  } cases[] = {
      {"put back and removed",
       {{"A.txt", "a"}, {"B.txt", "b"}, {"C.txt", std::nullopt}},
       undone + "(A.txt, B.txt put back; C.txt removed)."},
      {"removed only", {{"C.txt", std::nullopt}}, undone + "(C.txt removed)."},
      {"put back only", {{"A.txt", "a"}}, undone + "(A.txt put back)."},
      {"part-way",
       {{"A.txt", "a"}, {"C.txt", std::nullopt}, {"sub/D.txt", "d"}},
       inPart + "A.txt put back, C.txt removed" + stays},
      {"part-way, removed only", {{"C.txt", std::nullopt}, {"sub/D.txt", "d"}}, inPart + "C.txt removed" + stays},
      {"part-way, one put back", {{"A.txt", "a"}, {"sub/D.txt", "d"}}, inPart + "A.txt put back" + stays},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(data())) fs::remove_all(e.path());
    write(data() / "A.txt", "a");
    write(data() / "B.txt", "b");
    leave(c.entries, JournalStep::WorkingFiles);
    write(data() / "A.txt", "the step's");
    write(data() / "B.txt", "the step's");
    write(data() / "C.txt", "made by the step");
    write(data() / "sub", "no folder");
    const Playback p = playBackJournal(data());
    EXPECT_EQ(p.told(), c.told);
    EXPECT_EQ(p.refusal().has_value(), !p.done);
    if (p.refusal()) {
      EXPECT_EQ(capitalised(*p.refusal()), c.told);
    }
  }
}

// A playback stopped by what stands at a name it puts back, or at the name it makes the file anew
// under to put it back, says what stands there, in which folder, and what to do; once that is
// gone, the next playback puts the file back.
TEST_F(FileJournalTest, APlaybackStoppedByWhatStandsAtANameSaysWhatAndWhereAndWhatToDo) {
  const fs::path outside = folder() / "outside";
  const std::string notRegular = " is not a regular file (a link, a folder or a pipe); move it out of the data folder";
  const std::string aFolder = " is a folder, not a regular file; move it out of the data folder";
  struct Case {
    const char* what;
    JournalEntry entry;
    fs::path at;  // what is put there
    std::function<void(const fs::path&)> put;
    std::string why;
  } cases[] = {
      {"a pipe at the put-back name",
       {"L.txt", "before"},
       data() / ".L.txt.put-back",
       [](const fs::path& at) { test::putPipeAt(at); },
       "L.txt cannot be put back: what stands under the name .L.txt.put-back in " + data().string() + notRegular},
      {"a link at the put-back name",
       {"L.txt", "before"},
       data() / ".L.txt.put-back",
       [&](const fs::path& at) { fs::create_symlink(outside, at); },
       "L.txt cannot be put back: what stands under the name .L.txt.put-back in " + data().string() + notRegular},
      {"a folder at the put-back name",
       {"L.txt", "before"},
       data() / ".L.txt.put-back",
       [](const fs::path& at) { fs::create_directory(at); },
       "L.txt cannot be put back: what stands under the name .L.txt.put-back in " + data().string() + notRegular},
      {"a folder at the put-back name, below the data folder",
       {"backup/s/B.txt", "before"},
       data() / "backup" / "s" / ".B.txt.put-back",
       [](const fs::path& at) { fs::create_directory(at); },
       "backup/s/B.txt cannot be put back: what stands under the name .B.txt.put-back in " +
           (data() / "backup" / "s").string() + notRegular},
      {"a folder at the name put back",
       {"L.txt", "before"},
       data() / "L.txt",
       [](const fs::path& at) {
         fs::remove(at);
         fs::create_directory(at);
       },
       "L.txt cannot be put back: what stands under the name L.txt in " + data().string() + aFolder},
  };
  write(outside, "the planner's");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : fs::directory_iterator(data())) fs::remove_all(e.path());
    fs::create_directories(data() / "backup" / "s");
    const fs::path file = data() / c.entry.name;
    write(file, *c.entry.bytes);
    leave({c.entry}, JournalStep::WorkingFiles);
    write(file, "the step's");
    c.put(c.at);
    Playback p;
    test::endsAtOnce(c.at, [&] { p = playBackJournal(data()); });
    EXPECT_FALSE(p.done);
    EXPECT_EQ(p.told(), "The last step on the working files did not end and cannot be undone: " + c.why +
                            ". The journal stays, and every step on the working files plays it back first and is "
                            "refused until it can. Nothing was written.");
    EXPECT_TRUE(fs::exists(data() / kJournalName));
    EXPECT_EQ(test::bytesOfFile(outside), "the planner's");

    fs::remove_all(c.at);
    EXPECT_TRUE(playBackJournal(data()).done);
    EXPECT_EQ(test::bytesOfFile(file), *c.entry.bytes);
  }
}

// A file put back, by a step run as root on a planner's folder, stays the planner's: its owner,
// group and mode as they were (a set-id bit among them), whichever way it is replaced. So does
// a file of root's own in a group it shares, which a new file of root's would not be in.
TEST_F(FileJournalTest, AReplacedFileKeepsItsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  const fs::path l = data() / "L.txt";
  const std::vector<Way> ways = waysOfReplacing(l);
  struct Owner {
    const char* what;
    uid_t uid;
    gid_t gid;
  } const owners[] = {{"the planner's", 65534, 65534}, {"root's, of a shared group", ::geteuid(), 65534}};
  for (const Owner& o : owners)
    for (const mode_t mode : {mode_t{0640}, mode_t{04750}})
      for (const Way& w : ways) {
        SCOPED_TRACE(std::string(w.what) + ", " + o.what + ", mode " + std::to_string(mode));
        write(l, "before");
        ASSERT_EQ(::chown(l.c_str(), o.uid, o.gid), 0);
        ASSERT_EQ(::chmod(l.c_str(), mode), 0);
        w.replace();
        struct stat st {};
        ASSERT_EQ(::lstat(l.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, o.uid);
        EXPECT_EQ(st.st_gid, o.gid);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(test::bytesOfFile(l), "before");
      }
}

// A planner who may not give a file back its owner (a file of another user in a folder they
// share, whose new files take the folder's group) still puts it back, whichever way: the file is
// then the planner's, of the group it had (one the planner is in), with its mode.
TEST_F(FileJournalTest, AFileOfAnotherUserIsPutBackAsThePlannersOwn) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  const fs::path l = data() / "L.txt";
  const std::vector<Way> ways = waysOfReplacing(l);
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    write(l, "before");
    test::runUnprivileged(
        folder(),
        [&] {
          w.replace();
          struct stat st {};
          ASSERT_EQ(::lstat(l.c_str(), &st), 0);
          EXPECT_EQ(st.st_uid, 65534u);
          EXPECT_EQ(st.st_gid, 65534u);
          EXPECT_EQ(st.st_mode & 07777, 0666u);
          EXPECT_EQ(test::bytesOfFile(l), "before");
        },
        [&] {
          ASSERT_EQ(::chown(l.c_str(), 1234, 65534), 0);
          ASSERT_EQ(::chmod(l.c_str(), 0666), 0);
          ASSERT_EQ(::chown(data().c_str(), 65534, 100), 0);
          ASSERT_EQ(::chmod(data().c_str(), 02775), 0);
        });
  }
}

// A working file given a name of its own has the folder flushed after the rename, before anything
// else is done: lost in a power cut, the step's writes would land in the other name's file.
TEST_F(FileJournalTest, AFileGivenANameOfItsOwnHasItsFolderFlushed) {
  const fs::path l = data() / "L.txt";
  write(l, "saved");
  fs::create_hard_link(l, data() / "snapshot");
  std::vector<std::string> done;
  watchWritePoints(
      [&](long point, const char* what) { done.push_back((point == 0 ? "flush " : "change ") + std::string(what)); },
      true);
  std::string error;
  const bool own = ownName(l, error);
  watchWritePoints(nullptr);
  EXPECT_TRUE(own) << error;
  EXPECT_EQ(done, (std::vector<std::string>{"flush " + l.string(), "change " + l.string(), "change " + data().string(),
                                            "flush " + data().string()}))
      << "the new file's bytes flushed, the rename, then the folder's flush";
  EXPECT_EQ(fs::hard_link_count(l), 1u);
  EXPECT_EQ(test::bytesOfFile(data() / "snapshot"), "saved");
}

// A run of the options steps killed inside the engine's commit of several tables leaves a
// super-journal beside the first one: the playback takes it away with the tables' journals, and
// so beside every table of the journal, the second as the first. A
// link standing under such a name is neither followed nor removed, and nor is anything else.
TEST_F(FileJournalTest, APlaybackTakesAwayTheSuperJournalsBesideItsTables) {
  const fs::path outside = folder() / "outside";
  write(outside, "the planner's");
  write(data() / "opt1.db", "one");
  write(data() / "opt2.db", "two");
  leave({{"opt1.db-journal", std::nullopt},
         {"opt1.db", "one"},
         {"opt2.db-journal", std::nullopt},
         {"opt2.db", "two"}},
        JournalStep::OptionsRun);
  write(data() / "opt1.db", "changed");
  write(data() / "opt1.db-journal", "left by the engine");
  write(data() / "opt1.db-mj0A1B2C3D", (data() / "opt1.db-journal").string() + '\0' +
                                           (data() / "opt2.db-journal").string() + '\0');
  fs::create_symlink(outside, data() / "opt2.db-mjX");
  fs::create_directory(data() / "opt2.db-mjFolder");
  write(data() / "opt2.db-mj89ABCDEF", "");
  write(data() / "opt3.db-mj01234567", "beside no table of the journal");

  const Playback p = playBackJournal(data());
  EXPECT_TRUE(p.done) << p.told();
  EXPECT_EQ(test::bytesOfFile(data() / "opt1.db"), "one");
  EXPECT_FALSE(fs::exists(data() / "opt1.db-journal"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(data() / "opt1.db-mj0A1B2C3D")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(data() / "opt2.db-mj89ABCDEF"))) << "beside the second table too";
  EXPECT_TRUE(fs::is_symlink(data() / "opt2.db-mjX"));
  EXPECT_EQ(test::bytesOfFile(outside), "the planner's");
  EXPECT_TRUE(fs::is_directory(data() / "opt2.db-mjFolder"));
  EXPECT_TRUE(fs::exists(data() / "opt3.db-mj01234567"));
}

// The names a journal may act on are the folder's own and those at most two folders below it:
// one that leads out of the folder, from the root, or deeper, marks a journal that was not
// written by this program, which is set aside whole and never played back. The version before
// knew plain names only.
TEST_F(FileJournalTest, ANameOutsideTheFolderIsNeverActedOn) {
  const fs::path victim = folder() / "victim.txt";
  struct Case {
    const char* name;
    std::string entry;
    bool versionOne;
    bool played;
  } cases[] = {
      {"below the folder", "a/b/victim.txt", false, true},
      {"up and out", "../victim.txt", false, false},
      {"down, then up and out", "a/../../victim.txt", false, false},
      {"from the root", victim.string(), false, false},
      {"three folders down", "a/b/c/victim.txt", false, false},
      {"an empty part", "a//victim.txt", false, false},
      {"this folder", "./victim.txt", false, false},
      {"nothing", "", false, false},
      {"below the folder, version 1", "a/victim.txt", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(data())) fs::remove_all(e.path());
    write(victim, "kept");
    if (c.versionOne)
      write(data() / kJournalName, versionOne(c.entry, "journal"));
    else
      leave({{c.entry, std::nullopt}});
    const Playback p = playBackJournal(data());
    EXPECT_TRUE(fs::exists(victim));
    EXPECT_EQ(p.done, c.played) << p.told();
    EXPECT_EQ(p.damaged, !c.played);
  }
}

// A step undone in its own process: every name back, the journal gone; meanwhile the process
// knows the folder's journal is its own.
TEST_F(FileJournalTest, ARollbackInTheProcessPutsEverythingBack) {
  write(data() / "date.db", "earlier");
  write(data() / "L.txt", "saved");
  const auto before = test::sha256OfFiles(data());
  {
    FileJournal journal(data(),
                        {{"date.db-journal", std::nullopt},
                         {"date.db", "earlier"},
                         {"L.txt", "saved"},
                         {"backup", std::nullopt, true},
                         {"backup/L.txt", std::nullopt}},
                        JournalStep::Import);
    EXPECT_TRUE(journalHeldHere(data()));
    write(data() / "date.db", "new");
    write(data() / "date.db-journal", "left by the engine");
    fs::create_directory(data() / "backup");
    fs::rename(data() / "L.txt", data() / "backup" / "L.txt");
    const Playback p = journal.rollback();
    EXPECT_TRUE(p.done) << p.problem;
    EXPECT_FALSE(journalHeldHere(data()));
  }
  EXPECT_EQ(test::sha256OfFiles(data()), before);
  EXPECT_EQ(playBackJournal(data()).told(), "") << "nothing left to play back";
}

// What a step did on the disk, in its order: each change (a write point) and each flush, and
// whether the journal stood in the folder at that moment. A kill cannot show the order of the
// flushes: only a power cut, which loses what was not flushed, would.
class DiskOrder {
 public:
  struct Event {
    bool flush;
    std::string what;
    bool journalled;
  };
  explicit DiskOrder(fs::path folder) : journal_(folder / kJournalName) {
    watchWritePoints(
        [this](long point, const char* what) {
          events.push_back({point == 0, what, fs::exists(journal_)});
        },
        true);
  }
  ~DiskOrder() { watchWritePoints(nullptr); }
  DiskOrder(const DiskOrder&) = delete;
  DiskOrder& operator=(const DiskOrder&) = delete;

  // The place of the first flush of `what`, or of its first change; -1 when there is none.
  long flushOf(const fs::path& what) const { return find(true, what); }
  long changeOf(const fs::path& what) const { return find(false, what); }
  // True when the first flush of `what` was made while the journal still stood.
  bool flushedJournalled(const fs::path& what) const {
    const long at = flushOf(what);
    return at >= 0 && events[static_cast<std::size_t>(at)].journalled;
  }
  std::string told() const {
    std::string out;
    for (const Event& e : events)
      out += std::string(e.flush ? "flush " : "change ") + e.what + (e.journalled ? "" : " (no journal)") + "\n";
    return out;
  }
  std::vector<Event> events;

 private:
  long find(bool flush, const fs::path& what) const {
    for (std::size_t i = 0; i < events.size(); ++i)
      if (events[i].flush == flush && fs::path(events[i].what) == what) return static_cast<long>(i);
    return -1;
  }
  fs::path journal_;
};

// A step's commit flushes each file it changed, then the folders it made names in, and only
// then removes its journal: removed first, a power cut could leave neither the step's bytes on
// the disk nor the journal to put the earlier ones back.
TEST_F(FileJournalTest, ACommitRemovesTheJournalOnlyOnceTheStepsFilesAndFoldersAreFlushed) {
  write(data() / "B.txt", "earlier");
  write(data() / "L.txt", "saved");
  FileJournal journal(data(),
                      {{"B.txt", "earlier"},
                       {"C.txt", std::nullopt},
                       {"L.txt", "saved"},
                       {"backup", std::nullopt, true},
                       {"backup/stamp", std::nullopt, true},
                       {"backup/stamp/L.txt", std::nullopt}},
                      JournalStep::Import);
  write(data() / "B.txt", "the step's");
  write(data() / "C.txt", "made by the step");
  fs::create_directories(data() / "backup" / "stamp");
  fs::rename(data() / "L.txt", data() / "backup" / "stamp" / "L.txt");
  const std::vector<std::string> changed = {"B.txt", "C.txt", "L.txt", "backup/stamp/L.txt"};
  {
    const DiskOrder order(data());
    journal.commit(changed, true);
    SCOPED_TRACE(order.told());
    EXPECT_FALSE(fs::exists(data() / kJournalName));
    long lastFile = -1;
    for (const char* name : {"B.txt", "C.txt", "backup/stamp/L.txt"}) {
      EXPECT_TRUE(order.flushedJournalled(data() / name)) << name;
      lastFile = std::max(lastFile, order.flushOf(data() / name));
    }
    for (const fs::path& f : {data() / "backup" / "stamp", data() / "backup", data()}) {
      EXPECT_TRUE(order.flushedJournalled(f)) << f;
      EXPECT_GT(order.flushOf(f), lastFile) << f << ": the folders after the files";
    }
    EXPECT_LT(order.flushOf(data() / "backup" / "stamp"), order.flushOf(data() / "backup")) << "the deepest first";
  }
  EXPECT_EQ(test::bytesOfFile(data() / "B.txt"), "the step's");
}

// A playback puts each file back through a new file flushed before it is renamed into place, and
// removes its journal only once every folder whose names it put back or removed is flushed.
TEST_F(FileJournalTest, APlaybackRemovesItsJournalOnlyOnceTheFoldersItChangedAreFlushed) {
  write(data() / "B.txt", "earlier");
  write(data() / "L.txt", "saved");
  leave({{"B.txt", "earlier"},
         {"C.txt", std::nullopt},
         {"L.txt", "saved"},
         {"backup", std::nullopt, true},
         {"backup/stamp", std::nullopt, true},
         {"backup/stamp/L.txt", std::nullopt}});
  write(data() / "B.txt", "the step's");
  write(data() / "C.txt", "made by the step");
  fs::create_directories(data() / "backup" / "stamp");
  fs::rename(data() / "L.txt", data() / "backup" / "stamp" / "L.txt");
  const DiskOrder order(data());
  const Playback p = playBackJournal(data());
  SCOPED_TRACE(order.told());
  ASSERT_TRUE(p.done) << p.told();
  EXPECT_FALSE(fs::exists(data() / kJournalName));
  EXPECT_EQ(test::bytesOfFile(data() / "B.txt"), "earlier");
  EXPECT_EQ(test::bytesOfFile(data() / "L.txt"), "saved");
  EXPECT_FALSE(fs::exists(data() / "C.txt"));
  EXPECT_FALSE(fs::exists(data() / "backup"));
  for (const char* name : {"B.txt", "L.txt"}) {
    EXPECT_TRUE(order.flushedJournalled(data() / name)) << name;
    EXPECT_LT(order.flushOf(data() / name), order.changeOf(data() / name)) << name << ": flushed, then renamed";
  }
  for (const fs::path& f : {data() / "backup" / "stamp", data() / "backup", data()})
    EXPECT_TRUE(order.flushedJournalled(f)) << f;
}

}  // namespace
}  // namespace kv
