// A table stands as a window read it while its records are those read, or until another program
// changes them: what this process does to it since (a write, a name of its own, its own step put
// back) is the planner's doing in this program, and the steps have always computed from what the
// window read. What only touches the file (a link to it, its mode, its times, the same records put
// at its name) changes nothing. Another program's records, its table put at the name, a playback
// of its killed run that puts back other records than those read, the table gone or no longer
// readable, are each told, by the file's name.

#include "data/tables_as_read.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cctype>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "data/input_tables.h"
#include "data/loaders.h"
#include "data/ways_back.h"
#include "platform/database.h"
#include "platform/file_journal.h"
#include "platform/heap_in_use.h"
#include "platform/write_points.h"
#include "support/another_program.h"
#include "support/file_clock.h"
#include "support/file_digests.h"
#include "support/identities.h"
#include "support/table_lock_elsewhere.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Field "Numele" of the first instructor, as another program writes it.
void writeElsewhere(const fs::path& file, const std::string& text) {
  test::writeFieldElsewhere(file, "instructori", "Numele", 1, text);
}

// As the program's own stores write: the file given a name of its own first when it has a second.
void writeHere(const fs::path& file, const std::string& text) {
  Database db;
  ASSERT_TRUE(db.openToChange(file)) << db.error();
  ASSERT_TRUE(db.setField("instructori", 1, "Numele", text)) << db.error();
}

void touch(const fs::path& file) { ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), nullptr, 0), 0) << file; }

void secondName(const fs::path& file) { fs::create_hard_link(file, file.string() + ".snapshot"); }

using test::execElsewhere;

// The table copied to a new file renamed into its place, as another program's import or its name
// of its own for the table puts one there; the bytes may stay as they were.
void putCopyElsewhere(const fs::path& file, const std::string& text) {
  const fs::path made = file.string() + ".new";
  fs::copy_file(file, made, fs::copy_options::overwrite_existing);
  if (!text.empty()) writeElsewhere(made, text);
  fs::rename(made, file);
}

void toWriteAheadMode(const fs::path& file) { execElsewhere(file, "PRAGMA journal_mode=WAL"); }

// Another program's run of the options steps that kept the table in its journal, did `run`, and
// was killed; this process plays its journal back.
void playedBackAfterKilledRun(const fs::path& file, const std::function<void()>& run) {
  const fs::path folder = file.parent_path();
  std::vector<JournalEntry> entries;
  ASSERT_EQ(keepDatabaseFile(folder, file.filename().string(), entries), std::nullopt);
  {
    // Let go without a commit: the journal stays, as a killed run leaves it.
    FileJournal killed(folder, entries, JournalStep::OptionsRun, false);
    run();
  }
  const Playback p = playBackJournal(folder);
  ASSERT_TRUE(p.done) << p.told();
}

class TablesAsReadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { school_ = new test::SampleDataFolder("small"); }
  static void TearDownTestSuite() {
    delete school_;
    school_ = nullptr;
  }

  // The small school copied into `folder`, and its instructors' table read into `read`, as a
  // window reads it.
  static void readInstructors(const fs::path& folder, TablesAsRead& read) {
    fs::copy(school_->path(), folder, fs::copy_options::recursive);
    SchoolData data;
    LoadResult r = loadInstructors(data, folder);
    ASSERT_TRUE(r.ok) << r.text();
    ASSERT_EQ(r.tablesRead.size(), 1u);
    read.add(std::move(r.tablesRead.front()));
  }

  static test::SampleDataFolder* school_;
};

test::SampleDataFolder* TablesAsReadTest::school_ = nullptr;

TEST_F(TablesAsReadTest, OnlyAnotherProgramsChangeOfTheRecordsIsTold) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& file)> beforeRead;  // what the table is when it is read
    std::function<void(const fs::path& file)> change;
    bool changedElsewhere;
  };
  const auto nothing = [](const fs::path&) {};
  const Case cases[] = {
      {"nothing changed", nothing, nothing, false},
      {"a field written here", nothing, [](const fs::path& f) { writeHere(f, "Here"); }, false},
      {"a name of its own given here (the table had a second one)", nothing,
       [](const fs::path& f) {
         fs::create_hard_link(f, f.string() + ".snapshot");
         ASSERT_FALSE(ownTableName(f));
       },
       false},
      {"its bytes put back by a step of this process", nothing,
       [](const fs::path& f) {
         std::string error;
         ASSERT_TRUE(replaceFile(f, test::bytesOfFile(f), error)) << error;
       },
       false},
      // Only the file touched: a backup, a sync tool, the planner's shell.
      {"a second name made for it (a snapshot with cp -al)", nothing,
       [](const fs::path& f) { fs::create_hard_link(f, f.string() + ".snapshot"); }, false},
      {"its mode set to the mode it has", nothing,
       [](const fs::path& f) { fs::permissions(f, fs::status(f).permissions()); }, false},
      {"its times set to now (touch)", nothing,
       [](const fs::path& f) { ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), nullptr, 0), 0); }, false},
      {"the same bytes put at the name by another program (cp -p, then mv)", nothing,
       [](const fs::path& f) { putCopyElsewhere(f, ""); }, false},
      {"a field written by another program, then back as it was", nothing,
       [](const fs::path& f) {
         Database db;
         ASSERT_TRUE(db.open(f));
         const std::optional<TableRows> was = db.read("instructori");
         ASSERT_TRUE(was);
         db.close();
         writeElsewhere(f, "Elsewhere");
         writeElsewhere(f, was->text(0, "Numele"));
       },
       false},
      {"a field written by another program", nothing, [](const fs::path& f) { writeElsewhere(f, "Elsewhere"); },
       true},
      {"another program's table put at the name", nothing,
       [](const fs::path& f) { putCopyElsewhere(f, "Elsewhere"); }, true},
      {"another program's table put at the name, then given a name of its own here", nothing,
       [](const fs::path& f) {
         putCopyElsewhere(f, "Elsewhere");
         fs::create_hard_link(f, f.string() + ".snapshot");
         ASSERT_FALSE(ownTableName(f));
       },
       true},
      // A playback of another program's killed run puts back what that run found.
      {"another program's run killed before it stored, played back here", nothing,
       [](const fs::path& f) { playedBackAfterKilledRun(f, [] {}); }, false},
      {"another program's run killed after it stored, played back here", nothing,
       [](const fs::path& f) { playedBackAfterKilledRun(f, [&f] { writeElsewhere(f, "Run"); }); }, false},
      {"another program's store, then its run killed after it stored, played back here", nothing,
       [](const fs::path& f) {
         writeElsewhere(f, "Stored");
         playedBackAfterKilledRun(f, [&f] { writeElsewhere(f, "Run"); });
       },
       true},
      // A file put back holding the records read is the file read: the planner's stores on it are
      // his, as on any other; another program's are not.
      {"another program's import killed after it put its table there, played back, then written here", nothing,
       [](const fs::path& f) {
         playedBackAfterKilledRun(f, [&f] { putCopyElsewhere(f, "Import"); });
         writeHere(f, "Here");
       },
       false},
      {"another program's run killed after it stored, played back, then written here", nothing,
       [](const fs::path& f) {
         playedBackAfterKilledRun(f, [&f] { writeElsewhere(f, "Run"); });
         writeHere(f, "Here");
       },
       false},
      {"another program's import killed, played back, given a name of its own here and written here", nothing,
       [](const fs::path& f) {
         playedBackAfterKilledRun(f, [&f] { putCopyElsewhere(f, "Import"); });
         secondName(f);
         ASSERT_FALSE(ownTableName(f));
         writeHere(f, "Here");
       },
       false},
      {"another program's import killed, played back, written here, then given a name of its own here", nothing,
       [](const fs::path& f) {
         playedBackAfterKilledRun(f, [&f] { putCopyElsewhere(f, "Import"); });
         writeHere(f, "Here");
         secondName(f);
         ASSERT_FALSE(ownTableName(f));
       },
       false},
      {"another program's import killed, played back, written here with a second name (given one of its own)", nothing,
       [](const fs::path& f) {
         playedBackAfterKilledRun(f, [&f] { putCopyElsewhere(f, "Import"); });
         secondName(f);
         writeHere(f, "Here");
         writeHere(f, "Here again");
       },
       false},
      {"another program's import killed, played back, then written by another program", nothing,
       [](const fs::path& f) {
         playedBackAfterKilledRun(f, [&f] { putCopyElsewhere(f, "Import"); });
         writeElsewhere(f, "Elsewhere");
       },
       true},
      {"another program's store, then its run killed and played back, then written here", nothing,
       [](const fs::path& f) {
         writeElsewhere(f, "Stored");
         playedBackAfterKilledRun(f, [&f] { writeElsewhere(f, "Run"); });
         writeHere(f, "Here");
       },
       true},
      {"another program's store, then its run killed and played back, given a name of its own here", nothing,
       [](const fs::path& f) {
         writeElsewhere(f, "Stored");
         playedBackAfterKilledRun(f, [&f] { writeElsewhere(f, "Run"); });
         fs::create_hard_link(f, f.string() + ".snapshot");
         ASSERT_FALSE(ownTableName(f));
       },
       true},
      // A store of this process vouches for the state it left, and only when it was made over a
      // state that stood: what another program does to the file before or after it is told.
      {"written here, then written by another program", nothing,
       [](const fs::path& f) {
         writeHere(f, "Here");
         writeElsewhere(f, "Elsewhere");
       },
       true},
      {"written here, then another program's table put at the name", nothing,
       [](const fs::path& f) {
         writeHere(f, "Here");
         putCopyElsewhere(f, "Elsewhere");
       },
       true},
      {"written by another program, then written here", nothing,
       [](const fs::path& f) {
         writeElsewhere(f, "Elsewhere");
         writeHere(f, "Here");
       },
       true},
      {"written here, written by another program, written here again", nothing,
       [](const fs::path& f) {
         writeHere(f, "Here");
         writeElsewhere(f, "Elsewhere");
         writeHere(f, "Here again");
       },
       true},
      {"written by another program, then written here back to the records read", nothing,
       [](const fs::path& f) {
         Database db;
         ASSERT_TRUE(db.open(f));
         const std::string was = db.read("instructori")->text(0, "Numele");
         db.close();
         writeElsewhere(f, "Elsewhere");
         writeHere(f, was);
         writeHere(f, "Here");
       },
       false},
      {"written here, then touched", nothing,
       [](const fs::path& f) {
         writeHere(f, "Here");
         touch(f);
       },
       false},
      {"written here, then the same bytes put at the name by another program", nothing,
       [](const fs::path& f) {
         writeHere(f, "Here");
         putCopyElsewhere(f, "");
       },
       false},
      {"written here, then written by another program and back", nothing,
       [](const fs::path& f) {
         writeHere(f, "Here");
         writeElsewhere(f, "Elsewhere");
         writeElsewhere(f, "Here");
       },
       false},
      {"touched, then written here", nothing,
       [](const fs::path& f) {
         touch(f);
         writeHere(f, "Here");
       },
       false},
      {"the same bytes put at the name by another program, then written here, then touched", nothing,
       [](const fs::path& f) {
         putCopyElsewhere(f, "");
         writeHere(f, "Here");
         touch(f);
       },
       false},
      {"written here twice, then written back by another program to the first store's records", nothing,
       [](const fs::path& f) {
         writeHere(f, "Here");
         writeHere(f, "Here again");
         writeElsewhere(f, "Here");
       },
       true},
      {"given a name of its own here, then written by another program", nothing,
       [](const fs::path& f) {
         secondName(f);
         ASSERT_FALSE(ownTableName(f));
         writeElsewhere(f, "Elsewhere");
       },
       true},
      // A step of this process put back what it found: its own earlier state, whatever it is.
      {"written here, then the bytes it was written over put back by a step of this process", nothing,
       [](const fs::path& f) {
         const std::string was = test::bytesOfFile(f);
         writeHere(f, "Here");
         std::string error;
         ASSERT_TRUE(replaceFile(f, was, error)) << error;
       },
       false},
      {"written here twice, then the bytes between the two put back by a step of this process", nothing,
       [](const fs::path& f) {
         writeHere(f, "Here");
         const std::string between = test::bytesOfFile(f);
         writeHere(f, "Here again");
         std::string error;
         ASSERT_TRUE(replaceFile(f, between, error)) << error;
       },
       false},
      {"its bytes put back by a step of this process, then written by another program", nothing,
       [](const fs::path& f) {
         std::string error;
         ASSERT_TRUE(replaceFile(f, test::bytesOfFile(f), error)) << error;
         writeElsewhere(f, "Elsewhere");
       },
       true},
      // Records that can no longer be read are none of those read.
      {"the table removed", nothing, [](const fs::path& f) { fs::remove(f); }, true},
      {"a folder put at the name", nothing,
       [](const fs::path& f) {
         fs::remove(f);
         fs::create_directory(f);
       },
       true},
      {"the table dropped by another program", nothing,
       [](const fs::path& f) { execElsewhere(f, "DROP TABLE \"instructori\""); }, true},
      {"the table renamed by another program", nothing,
       [](const fs::path& f) { execElsewhere(f, "ALTER TABLE \"instructori\" RENAME TO \"other\""); }, true},
      {"bytes that are no database written over it in place", nothing,
       [](const fs::path& f) {
         std::FILE* out = std::fopen(f.c_str(), "r+b");
         ASSERT_NE(out, nullptr);
         std::fputs("no database at all", out);
         std::fclose(out);
       },
       true},
      // A file in write-ahead mode has no stamp: its records tell.
      {"in write-ahead mode, nothing changed", toWriteAheadMode, nothing, false},
      {"in write-ahead mode, a field written here", toWriteAheadMode, [](const fs::path& f) { writeHere(f, "Here"); },
       false},
      {"in write-ahead mode, a field written here, then by another program", toWriteAheadMode,
       [](const fs::path& f) {
         writeHere(f, "Here");
         writeElsewhere(f, "Elsewhere");
       },
       true},
      {"in write-ahead mode, a field written by another program", toWriteAheadMode,
       [](const fs::path& f) { writeElsewhere(f, "Elsewhere"); }, true},
      {"in write-ahead mode, the table dropped by another program", toWriteAheadMode,
       [](const fs::path& f) { execElsewhere(f, "DROP TABLE \"instructori\""); }, true},
  };
  // The rule holds where files have sure identities and where they have none.
  for (const bool unsure : {false, true}) {
    const test::IdentitiesWithoutHandles fileSystem(unsure);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (unsure ? ", identities unsure" : ""));
      test::TempFolder temp;
      const fs::path file = inputTable("inst").path(temp.path());
      fs::copy(school_->path(), temp.path(), fs::copy_options::recursive);
      c.beforeRead(file);
      SchoolData data;
      LoadResult r = loadInstructors(data, temp.path());
      ASSERT_TRUE(r.ok) << r.text();
      ASSERT_EQ(r.tablesRead.size(), 1u);
      TablesAsRead read;
      read.add(std::move(r.tablesRead.front()));
      c.change(file);
      EXPECT_EQ(read.changedElsewhere(),
                c.changedElsewhere ? std::vector<std::string>{"inst.db"} : std::vector<std::string>{});
      EXPECT_EQ(read.refusal(Withheld::Saved, "").has_value(), c.changedElsewhere);
    }
  }
}

// Where the file system gives no handle and keeps no birth time, a new file may bear the identity of
// a removed one (its inode number given again): nothing this process did to the removed file, nor
// the state it was read in, vouches for the new one.
TEST_F(TablesAsReadTest, ANewFileOnTheInodeOfARemovedOneIsComparedByItsRecords) {
  const test::IdentitiesWithoutHandles fileSystem(true);
  // Removes the file and makes another with `text` in its first instructor, on the same inode
  // where the file system gives it again.
  const auto remadeElsewhere = [](const fs::path& f, const std::string& text) {
    const fs::path made = f.string() + ".made";
    fs::copy_file(f, made);
    writeElsewhere(made, text);
    const std::string bytes = test::bytesOfFile(made);
    const auto inode = identityOf(f)->inode;
    fs::remove(f);
    std::ofstream(f, std::ios::binary) << bytes;
    fs::remove(made);  // only now: the one inode freed before the new file is the removed table's
    return identityOf(f)->inode == inode;
  };
  struct Case {
    const char* name;
    std::function<bool(const fs::path& file)> change;  // whether the inode was given again
  };
  const Case cases[] = {
      {"written here, then removed and made anew by another program",
       [&](const fs::path& f) {
         writeHere(f, "Here");
         return remadeElsewhere(f, "Elsewhere");
       }},
      {"removed and made anew by another program, then written here",
       [&](const fs::path& f) {
         const bool reused = remadeElsewhere(f, "Elsewhere");
         writeHere(f, "Here");
         return reused;
       }},
      // A playback puts back the table read on the inode of a file this process wrote and removed;
      // another program then writes it.
      {"put back by a playback on the inode of a file written here, then written by another program",
       [&](const fs::path& f) {
         const fs::path spare = f.parent_path() / "spare.db";
         fs::copy_file(f, spare);
         writeHere(spare, "Here");
         const auto inode = identityOf(spare)->inode;
         // The table replaced keeps a name, so that the one inode freed before the playback is
         // the file written here.
         fs::create_hard_link(f, f.string() + ".kept");
         playedBackAfterKilledRun(f, [&] {
           putCopyElsewhere(f, "Import");
           fs::remove(spare);
         });
         const bool reused = identityOf(f)->inode == inode;
         writeElsewhere(f, "Elsewhere");
         return reused;
       }},
  };
  int reused = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    TablesAsRead read;
    ASSERT_NO_FATAL_FAILURE(readInstructors(temp.path(), read));
    const fs::path file = inputTable("inst").path(temp.path());
    reused += c.change(file);
    EXPECT_EQ(read.changedElsewhere(), std::vector<std::string>{"inst.db"});
  }
  if (reused == 0) GTEST_SKIP() << "this file system gave no inode number again: the cases show nothing of reuse";
}

// What this process's store left is what its file holds, as a read gives it: a field of a column
// that keeps numbers (a table another program made) holds the number, not the text stored, and a
// trigger of another program's may change other records with it. A touch after the store changes
// none of that; another program's write does.
TEST_F(TablesAsReadTest, WhatAStoreLeftIsWhatItsFileHolds) {
  struct Case {
    const char* name;
    const char* made;  // the table as another program made it
  } cases[] = {
      {"a column of text", "CREATE TABLE t (\"_rowid\" INTEGER PRIMARY KEY, f TEXT, g TEXT)"},
      {"a column of whole numbers", "CREATE TABLE t (\"_rowid\" INTEGER PRIMARY KEY, f INTEGER, g TEXT)"},
      {"a column of real numbers", "CREATE TABLE t (\"_rowid\" INTEGER PRIMARY KEY, f REAL, g TEXT)"},
      {"a column of numbers", "CREATE TABLE t (\"_rowid\" INTEGER PRIMARY KEY, f NUMERIC, g TEXT)"},
      {"a column of doubles", "CREATE TABLE t (\"_rowid\" INTEGER PRIMARY KEY, f DOUBLE, g TEXT)"},
      {"a column of a type the engine takes for numbers", "CREATE TABLE t (\"_rowid\" INTEGER PRIMARY KEY, f DATE, g TEXT)"},
      {"a column without a type", "CREATE TABLE t (\"_rowid\" INTEGER PRIMARY KEY, f, g)"},
      {"a trigger that writes another field",
       "CREATE TABLE t (\"_rowid\" INTEGER PRIMARY KEY, f TEXT, g TEXT); CREATE TRIGGER up AFTER UPDATE OF f ON t "
       "BEGIN UPDATE t SET g = 'by trigger' WHERE \"_rowid\" = 2; END"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    const fs::path file = temp.path() / "t.db";
    {
      Database db;
      ASSERT_TRUE(db.open(file, true));
    }
    execElsewhere(file, std::string(c.made) + "; INSERT INTO t (f, g) VALUES ('1', 'a'), ('2', 'b')");
    TablesAsRead read;
    read.add(tableAsItStands(file, "t"));
    ASSERT_TRUE(read.tables().front().rows);
    {
      Database db;
      ASSERT_TRUE(db.openToChange(file)) << db.error();
      ASSERT_TRUE(db.setField("t", 1, "f", "05")) << db.error();
    }
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), nullptr, 0), 0);
    EXPECT_EQ(read.changedElsewhere(), std::vector<std::string>{}) << "the store's own records";
    test::writeFieldElsewhere(file, "t", "g", 1, "elsewhere");
    EXPECT_EQ(read.changedElsewhere(), std::vector<std::string>{"t.db"});
  }
}

// Within the tick of the file system's clock in which this process stored into a table, another
// machine's copy of it, one commit past the state read, put over it in place, leaves every part of
// the stamp as the store left it (the inode, the size, the change counter, the times): its records
// tell it. A clock that never moves on stands in for a coarse one.
TEST_F(TablesAsReadTest, ACopyPutInPlaceWithinTheTickOfAStoreIsToldByItsRecords) {
  const test::FileClockAs frozen(FileClock::Frozen);
  struct Case {
    const char* name;
    const char* copied;  // what the other machine's copy holds in the first instructor's name
    bool changedElsewhere;
  } cases[] = {
      {"another machine's records", "Machine", true},
      {"the records the store left", "Here", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    TablesAsRead read;
    ASSERT_NO_FATAL_FAILURE(readInstructors(temp.path(), read));
    const fs::path file = inputTable("inst").path(temp.path());
    const std::string copy = test::bytesOneCommitOn(file, "instructori", "Numele", 1, c.copied);
    writeHere(file, "Here");
    ASSERT_EQ(copy.size(), fs::file_size(file)) << "the copy is of the size the store left";
    test::writeInPlaceElsewhere(file, copy);
    EXPECT_EQ(read.changedElsewhere(),
              c.changedElsewhere ? std::vector<std::string>{"inst.db"} : std::vector<std::string>{});
  }
}

// The same within the tick as the file system's clock runs, its times kept in whole seconds: a sync
// tool puts another machine's copy over the file in place, of the size and change counter of the
// state read, its modification time set back to the machine's (cp -p, rsync -t --inplace). Only the
// status-change time tells when the file changed, and within its tick the copy leaves it whole: no
// stamp of that tick tells the state, neither the reading's nor a store's, so the records do, for the
// check and for the next reading. A try whose copy fell in another second than the state read shows
// nothing of the tick, and is made again.
TEST_F(TablesAsReadTest, ACopyWithItsTimeSetBackWithinTheTickIsToldByItsRecords) {
  const test::FileClockAs wholeSeconds(FileClock::WholeSeconds);
  const std::timespec machines{946'684'800, 0};  // the copies' modification time, as their machine left it
  const auto changedSecond = [](const fs::path& f) {
    struct stat st {};
    EXPECT_EQ(::stat(f.c_str(), &st), 0) << f;
    return st.st_ctim.tv_sec;
  };
  struct Case {
    const char* name;
    bool storedHere;     // the state read is stored over here; else it is a machine's copy, set back
    const char* copied;  // the first instructor's name in the copy put over it
    bool changedElsewhere;
  } cases[] = {
      {"a machine's copy read, then another machine's records", false, "Machine B", true},
      {"a machine's copy read, then the same records copied again", false, "Machine A", false},
      {"stored here, then another machine's records", true, "Machine", true},
      {"stored here, then the records the store left", true, "Here", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool oneTick = false;
    for (int tries = 0; tries < 5 && !oneTick; ++tries) {
      test::TempFolder temp;
      fs::copy(school_->path(), temp.path(), fs::copy_options::recursive);
      const fs::path file = inputTable("inst").path(temp.path());
      const std::string copy = test::bytesOneCommitOn(file, "instructori", "Numele", 1, c.copied);
      if (!c.storedHere)
        test::writeInPlaceElsewhere(file, test::bytesOneCommitOn(file, "instructori", "Numele", 1, "Machine A"),
                                    machines);
      SchoolData data;
      LoadResult r = loadInstructors(data, temp.path());
      ASSERT_TRUE(r.ok) << r.text();
      TablesAsRead read;
      read.add(std::move(r.tablesRead.front()));
      if (c.storedHere) writeHere(file, "Here");
      const auto standing = changedSecond(file);
      ASSERT_EQ(copy.size(), fs::file_size(file)) << "the copy is of the size of the state that stands";
      if (c.storedHere)
        test::writeInPlaceElsewhere(file, copy);
      else
        test::writeInPlaceElsewhere(file, copy, machines);
      oneTick = changedSecond(file) == standing;
      EXPECT_EQ(read.changedElsewhere(),
                c.changedElsewhere ? std::vector<std::string>{"inst.db"} : std::vector<std::string>{});
      const TableRead now = tableAsItStands(file, "instructori");
      ASSERT_TRUE(now.rows);
      EXPECT_EQ(now.rows->text(0, "Numele"), c.copied) << "the next reading reads the copy";
    }
    EXPECT_TRUE(oneTick) << "no try put the copy within the second of the state read";
  }
}

// Windows read and close at any time between the planner's stores: a reading taken or ended between
// two of them leaves every other reading's stores the planner's, however they interleave. Each
// letter takes a reading ("a"), ends it ("A"), or stores a field here ("s").
TEST_F(TablesAsReadTest, ReadingsTakenAndEndedBetweenStoresLeaveEachItsOwnStores) {
  const char* const cases[] = {"asbs", "asbsBs", "absBs", "abBss", "basBss", "asbscsBsCs", "abcsCsBsAbs"};
  for (const char* steps : cases) {
    SCOPED_TRACE(steps);
    test::TempFolder temp;
    fs::copy(school_->path(), temp.path(), fs::copy_options::recursive);
    const fs::path file = inputTable("inst").path(temp.path());
    std::map<char, TablesAsRead> readings;
    int stores = 0;
    for (const char* at = steps; *at; ++at) {
      if (*at == 's') {
        writeHere(file, "Here " + std::to_string(++stores));
      } else if (std::islower(static_cast<unsigned char>(*at))) {
        SchoolData data;
        LoadResult r = loadInstructors(data, temp.path());
        ASSERT_TRUE(r.ok) << r.text();
        readings[*at].add(std::move(r.tablesRead.front()));
      } else {
        readings.erase(static_cast<char>(std::tolower(static_cast<unsigned char>(*at))));
      }
      for (const auto& [name, read] : readings)
        EXPECT_EQ(read.changedElsewhere(), std::vector<std::string>{}) << "reading " << name << " after " << *at;
    }
    writeElsewhere(file, "Elsewhere");
    for (const auto& [name, read] : readings)
      EXPECT_EQ(read.changedElsewhere(), std::vector<std::string>{"inst.db"}) << "reading " << name;
  }
}

// A table this process could not put in place (its rename refused) is no state of its own: another
// program's file that then stands at the name holding the bytes it meant to put is told.
TEST_F(TablesAsReadTest, APutThatFailedIsNoChangeOfThisProcess) {
  for (const bool unsure : {false, true}) {
    SCOPED_TRACE(unsure ? "identities unsure" : "identities sure");
    const test::IdentitiesWithoutHandles fileSystem(unsure);
    test::TempFolder temp;
    TablesAsRead read;
    ASSERT_NO_FATAL_FAILURE(readInstructors(temp.path(), read));
    const fs::path file = inputTable("inst").path(temp.path());
    const std::string meant = test::bytesOneCommitOn(file, "instructori", "Numele", 1, "Meant");
    const std::uint64_t noted = ownChangesNoted(file);
    // A folder put at the name just before the rename: the rename is refused.
    watchWritePoints([&](long, const char* at) {
      if (at && fs::path(at).filename() == file.filename() && fs::is_regular_file(file)) {
        fs::remove(file);
        fs::create_directory(file);
      }
    });
    std::string error;
    EXPECT_FALSE(replaceFile(file, meant, error));
    watchWritePoints({});
    EXPECT_EQ(ownChangesNoted(file), noted);
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << meant;
    EXPECT_EQ(read.changedElsewhere(), std::vector<std::string>{"inst.db"});
  }
}

// Memory follows the readings alive and the tables read, never the number of stores: the planner's
// stores over a day, and the tables this process put back, with a reading of the table alive and
// checked between them, leave the heap as it was after the first few.
TEST_F(TablesAsReadTest, MemoryFollowsTheReadingsNotTheStores) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& file, int n)> change;
  };
  std::string first, second;  // two states of the table, put back in turn
  const Case cases[] = {
      {"a field stored here", [](const fs::path& f, int n) { writeHere(f, "Here " + std::to_string(n % 7)); }},
      {"the table put back by a step of this process",
       [&](const fs::path& f, int n) {
         std::string error;
         ASSERT_TRUE(replaceFile(f, n % 2 ? first : second, error)) << error;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    TablesAsRead read;
    ASSERT_NO_FATAL_FAILURE(readInstructors(temp.path(), read));
    const fs::path file = inputTable("inst").path(temp.path());
    first = test::bytesOfFile(file);
    second = test::bytesOneCommitOn(file, "instructori", "Numele", 1, "Second");
    const auto run = [&](int from, int to) {
      for (int n = from; n < to; ++n) {
        c.change(file, n);
        if (n % 10 == 0) {
          EXPECT_EQ(read.changedElsewhere(), std::vector<std::string>{});
        }
      }
    };
    run(0, 20);
    const std::size_t before = heapInUse();
    run(20, 120);
    const std::size_t after = heapInUse();
    // One copy of the table kept for each store would be some megabytes.
    EXPECT_LT(after, before + 512 * 1024) << "the heap grew by " << (after - before) / 1024 << " kB over 100 changes";
  }
}

// A reading alive that no check has looked at yet (a window open, its step not started) keeps one
// state of the table, whatever the planner stores meanwhile: the reader noted the end of its reading,
// so each store moves the reading on at once and nothing waits for a check. Counted for each way a
// table is read: through a loader, and as it stands (a window that reads it itself).
TEST_F(TablesAsReadTest, AReadingNotYetCheckedKeepsNoStateForEachStore) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& folder, TablesAsRead& read)> reading;
  };
  const Case cases[] = {
      {"read through a loader",
       [](const fs::path& folder, TablesAsRead& read) {
         SchoolData data;
         LoadResult r = loadInstructors(data, folder);
         ASSERT_TRUE(r.ok) << r.text();
         ASSERT_EQ(r.tablesRead.size(), 1u);
         read.add(std::move(r.tablesRead.front()));
       }},
      {"read as it stands",
       [](const fs::path& folder, TablesAsRead& read) {
         const InputTable& inst = inputTable("inst");
         read.add(tableAsItStands(inst.path(folder), inst.table));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    fs::copy(school_->path(), temp.path(), fs::copy_options::recursive);
    const fs::path file = inputTable("inst").path(temp.path());
    TablesAsRead read;
    ASSERT_NO_FATAL_FAILURE(c.reading(temp.path(), read));
    ASSERT_TRUE(read.tables().front().rows);
    const std::uint64_t noted = ownChangesNoted(file);
    const auto store = [&](int from, int to) {
      for (int n = from; n < to; ++n) writeHere(file, "Here " + std::to_string(n % 7));
    };
    store(0, 10);
    const std::size_t kept = ownStatesKept(file);
    store(10, 100);
    ASSERT_EQ(ownChangesNoted(file), noted + 100) << "each store is noted as this process's";
    EXPECT_EQ(ownStatesKept(file), kept) << "states kept after 10 stores and after 100";
    EXPECT_EQ(kept, 1u) << "one reading alive";
    EXPECT_EQ(read.changedElsewhere(), std::vector<std::string>{}) << "the stores are the planner's";
    writeElsewhere(file, "Elsewhere");
    EXPECT_EQ(read.changedElsewhere(), std::vector<std::string>{"inst.db"});
  }
}

// Another program's transaction over two options tables, killed at its commit point, is rolled back
// by this process's engine when a check reads the tables: that undoing is the other program's, no
// write of this process, so a record another program changes afterwards is still told.
TEST_F(TablesAsReadTest, ACutCommitRolledBackOnTheWayIsNoWriteOfThisProcess) {
  test::TempFolder temp;
  fs::copy(school_->path(), temp.path(), fs::copy_options::recursive);
  const InputTable& one = inputTable("opt1");
  const InputTable& two = inputTable("opt2");
  const fs::path first = one.path(temp.path()), second = two.path(temp.path());
  TablesAsRead read;
  read.add(tableAsItStands(first, one.table));
  read.add(tableAsItStands(second, two.table));
  ASSERT_TRUE(read.tables()[0].rows && read.tables()[1].rows);
  const std::string field = read.tables()[0].rows->fields.front();
  const std::string secondField = read.tables()[1].rows->fields.front();
  const auto superJournals = [&] {
    int found = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(temp.path()))
      found += e.path().filename().string().rfind("opt1.db-mj", 0) == 0;
    return found;
  };
  test::cutCommitElsewhere(first, second,
                           "UPDATE main." + Database::quoteIdentifier(one.table) + " SET " +
                               Database::quoteIdentifier(field) + " = 'cut'; UPDATE two." +
                               Database::quoteIdentifier(two.table) + " SET " + Database::quoteIdentifier(secondField) +
                               " = 'cut'");
  ASSERT_EQ(superJournals(), 1);
  ASSERT_TRUE(fs::exists(first.string() + "-journal"));
  EXPECT_EQ(read.changedElsewhere(), std::vector<std::string>{}) << "rolled back to the records read";
  EXPECT_EQ(superJournals(), 0);
  EXPECT_FALSE(fs::exists(first.string() + "-journal"));
  EXPECT_FALSE(fs::exists(second.string() + "-journal"));
  test::writeFieldElsewhere(first, one.table, field, 1, "later");
  EXPECT_EQ(read.changedElsewhere(), std::vector<std::string>{"opt1.db"});
}

// An extended attribute, as a file-sync client sets one, changes no record; on a file system that
// keeps none for users there is nothing to try.
TEST_F(TablesAsReadTest, AnExtendedAttributeChangesNoRecord) {
  test::TempFolder temp;
  TablesAsRead read;
  ASSERT_NO_FATAL_FAILURE(readInstructors(temp.path(), read));
  const fs::path file = inputTable("inst").path(temp.path());
  if (::setxattr(file.c_str(), "user.sync-state", "1", 1, 0) != 0) {
    ASSERT_TRUE(errno == ENOTSUP || errno == EPERM) << std::strerror(errno);
    GTEST_SKIP() << "this file system keeps no extended attribute of a user";
  }
  EXPECT_EQ(read.changedElsewhere(), std::vector<std::string>{});
}

// A set that outlives a pass is handed the later passes' reads: the school data hold the later
// records, so a table read again after another program changed it stands as the later read has it.
TEST_F(TablesAsReadTest, ALaterReadTakesThePlaceOfTheEarlier) {
  test::TempFolder temp;
  fs::copy(school_->path(), temp.path(), fs::copy_options::recursive);
  const fs::path inst = inputTable("inst").path(temp.path());
  SchoolData data;
  const auto readNow = [&](TablesAsRead& into, bool general) {
    TablesAsRead pass;
    for (const LoadResult& r : general ? std::vector<LoadResult>{loadGeneralData(data, temp.path()),
                                                                  loadInstructors(data, temp.path())}
                                       : std::vector<LoadResult>{loadInstructors(data, temp.path())}) {
      ASSERT_TRUE(r.ok) << r.text();
      for (const TableRead& t : r.tablesRead) pass.add(t);
    }
    into.add(pass);
  };
  TablesAsRead read;
  readNow(read, true);
  writeElsewhere(inst, "Elsewhere");
  EXPECT_EQ(read.changedElsewhere(), std::vector<std::string>{"inst.db"});
  readNow(read, false);
  EXPECT_EQ(read.changedElsewhere(), std::vector<std::string>{});
  ASSERT_EQ(read.tables().size(), 2u);
  EXPECT_EQ(read.tables()[0].file.filename(), "date.db");
  EXPECT_EQ(read.tables()[1].file.filename(), "inst.db");
}

// A table a window reads itself, not through a loader (the zone's table at a repair window's
// start), is noted as it stands before the window reads it; a missing one stands as read while it
// stays missing.
TEST_F(TablesAsReadTest, ATableAWindowReadsItselfIsNotedAsItStands) {
  const InputTable& zone = inputTable("zonext");
  const auto writeZone = [&](const fs::path& f, bool here) {
    if (here) {
      Database db;
      ASSERT_TRUE(db.open(f)) << db.error();
      ASSERT_TRUE(db.setField(zone.table, 1, std::string(fld::zonextAccepted), "y")) << db.error();
    } else {
      test::writeFieldElsewhere(f, zone.table, std::string(fld::zonextAccepted), 1, "y");
    }
  };
  enum class Noted { Table, Missing, Empty };  // what stands at the name when it is noted
  struct Case {
    const char* name;
    Noted noted;
    std::function<void(const fs::path& file)> change;
    bool changedElsewhere;
  };
  const auto madeElsewhere = [&](const fs::path& f) {
    const fs::path made = f.string() + ".new";
    fs::copy_file(inputTable("zonext").path(school_->path()), made);
    fs::rename(made, f);
  };
  const Case cases[] = {
      {"nothing changed", Noted::Table, [](const fs::path&) {}, false},
      {"written here", Noted::Table, [&](const fs::path& f) { writeZone(f, true); }, false},
      {"written by another program", Noted::Table, [&](const fs::path& f) { writeZone(f, false); }, true},
      {"missing, and still missing", Noted::Missing, [](const fs::path&) {}, false},
      {"missing, then put there by another program", Noted::Missing,
       [&](const fs::path& f) { fs::copy_file(inputTable("zonext").path(school_->path()), f); }, true},
      // An empty file is a database without the table: it accepts nobody while it holds none.
      {"empty, and still empty", Noted::Empty, [](const fs::path&) {}, false},
      {"empty, then touched", Noted::Empty,
       [](const fs::path& f) { ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), nullptr, 0), 0); }, false},
      {"empty, then the table made in it by another program", Noted::Empty,
       [&](const fs::path& f) {
         execElsewhere(f, "CREATE TABLE " + Database::quoteIdentifier(zone.table) + " (\"_rowid\" INTEGER PRIMARY KEY, " +
                              Database::quoteIdentifier(std::string(fld::zonextAccepted)) + " TEXT)");
       },
       true},
      {"empty, then the table put there by another program", Noted::Empty, madeElsewhere, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    fs::copy(school_->path(), temp.path(), fs::copy_options::recursive);
    const fs::path file = zone.path(temp.path());
    if (c.noted != Noted::Table) fs::remove(file);
    if (c.noted == Noted::Empty) std::ofstream(file, std::ios::binary).flush();
    TablesAsRead read;
    read.add(tableAsItStands(file, zone.table));
    c.change(file);
    EXPECT_EQ(read.changedElsewhere(), c.changedElsewhere ? std::vector<std::string>{"zonext.db"}
                                                          : std::vector<std::string>{});
  }
}

// The refusal names the tables changed (a few, and how many more) and the folder, says what the
// step had not yet done, and ends with the way back its window gives.
TEST_F(TablesAsReadTest, TheRefusalNamesTheTablesChanged) {
  test::TempFolder temp;
  fs::copy(school_->path(), temp.path(), fs::copy_options::recursive);
  SchoolData data;
  TablesAsRead read;
  for (const LoadResult& r : {loadGeneralData(data, temp.path()), loadInstructors(data, temp.path()),
                              loadClasses(data, temp.path()), loadHoursAssignment(data, temp.path()),
                              loadConditions(data, temp.path())}) {
    ASSERT_TRUE(r.ok) << r.text();
    for (const TableRead& t : r.tablesRead) read.add(t);
  }
  ASSERT_EQ(read.tables().size(), 5u);
  const std::string way = wayBack({"MENU  PHASE  II", "M E N U"}, menu::kPhaseTwo);
  EXPECT_FALSE(read.refusal(Withheld::ComputedOrSaved, way));
  const std::string folder = temp.path().string();
  struct Step {
    const char* table;
    Withheld withheld;
    std::string told;
  };
  const std::string back =
      " Go back to the main menu (\"MENU PHASE II\", then \"M E N U\") and choose \"execution timetable phase - II "
      "-\" again: it reads the school's tables as they are now.";
  const Step steps[] = {
      {"inst", Withheld::ComputedOrSaved,
       "The school's tables were changed by another program (inst.db, in the data folder " + folder +
           ") since this window read them; nothing was computed or saved." + back},
      {"rep", Withheld::Saved,
       "The school's tables were changed by another program (inst.db and rep.db, in the data folder " + folder +
           ") since this window read them; nothing was saved." + back},
      {"col", Withheld::Saved,
       "The school's tables were changed by another program (inst.db, col.db and rep.db, in the data folder " +
           folder + ") since this window read them; nothing was saved." + back},
      {"date", Withheld::ComputedOrSaved,
       "The school's tables were changed by another program (date.db, inst.db, col.db and 1 more, in the data folder " +
           folder + ") since this window read them; nothing was computed or saved." + back},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.table);
    const InputTable& t = inputTable(s.table);
    Database db;
    ASSERT_TRUE(db.open(t.path(temp.path())));
    const std::vector<std::string> fields = db.fields(t.table);
    db.close();
    ASSERT_FALSE(fields.empty());
    test::writeFieldElsewhere(t.path(temp.path()), t.table, fields.front(), 1, "changed elsewhere");
    EXPECT_EQ(read.refusal(s.withheld, way).value_or(""), s.told);
  }
}

// Another program's lock on a table keeps its records out. Where the check needs them (the file no
// longer in the state read, or in the one this process's own store left within the tick of the
// clock, which no stamp vouches for), it waits for the lock as every reading does, and then tells
// the lock in the words every reading uses for one, never a change: once the other program lets go,
// the same check finds what the records tell. Where the state read still stands, a lock refuses
// nothing; a lock that lets readers in hides nothing.
TEST_F(TablesAsReadTest, ALockIsToldAsALockNeverAsAChange) {
  enum Told { Nothing, Locked, Changed };
  struct Case {
    const char* name;
    // Settled: every stamp tells; Frozen: none does, as a store's own stamp, taken within the tick
    // of its commit, does not.
    FileClock clock;
    std::function<void(const fs::path& file)> change;  // after the read, before the lock
    test::TableLock lock;
    Told whileHeld;
    Told afterwards;
    bool unsure = false;                  // identities without handles: no stamp ever tells
    std::chrono::milliseconds letGo{-1};  // let go by the other program while the check waits
  };
  const auto nothing = [](const fs::path&) {};
  const auto here = [](const fs::path& f) { writeHere(f, "Here"); };
  const auto hereTwice = [](const fs::path& f) {
    writeHere(f, "Here");
    writeHere(f, "Here again");
  };
  using enum FileClock;
  const Case cases[] = {
      {"nothing done here, an exclusive lock", Settled, nothing, test::TableLock::Exclusive, Nothing, Nothing},
      {"written here, an exclusive lock", Frozen, here, test::TableLock::Exclusive, Locked, Nothing},
      {"written here twice, an exclusive lock", Frozen, hereTwice, test::TableLock::Exclusive, Locked, Nothing},
      {"written here, a read lock", Frozen, here, test::TableLock::Read, Nothing, Nothing},
      {"written here, the write lock", Frozen, here, test::TableLock::Write, Nothing, Nothing},
      {"written by another program, an exclusive lock", Settled,
       [](const fs::path& f) { writeElsewhere(f, "Elsewhere"); }, test::TableLock::Exclusive, Locked, Changed},
      {"nothing done here, an exclusive lock, identities unsure", Settled, nothing, test::TableLock::Exclusive, Locked,
       Nothing, true},
      {"written here, an exclusive lock let go while the check waits", Frozen, here, test::TableLock::Exclusive,
       Nothing, Nothing, false, std::chrono::milliseconds(300)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::FileClockAs clock(c.clock);
    const test::IdentitiesWithoutHandles fileSystem(c.unsure);
    test::TempFolder temp;
    // Where the file system gives no handles no stamp tells, and a case that counts on one is the
    // table's case of unsure identities.
    if (c.clock == Settled && c.whileHeld == Nothing && !test::handlesIn(temp.path())) continue;
    TablesAsRead read;
    ASSERT_NO_FATAL_FAILURE(readInstructors(temp.path(), read));
    const fs::path file = inputTable("inst").path(temp.path());
    c.change(file);
    test::TableLockElsewhere lock(file, c.lock);
    ASSERT_TRUE(lock.held());
    std::thread letGo;
    if (c.letGo.count() >= 0)
      letGo = std::thread([&lock, after = c.letGo] {
        std::this_thread::sleep_for(after);
        lock.letGo();
      });
    const std::string folder = temp.path().string();
    const std::map<Told, std::optional<std::string>> refusal = {
        {Nothing, std::nullopt},
        {Locked, "The school's tables could not be read (inst.db, in the data folder " + folder +
                     "): the file is locked by another program; close it there and try again. Nothing was saved."},
        {Changed, "The school's tables were changed by another program (inst.db, in the data folder " + folder +
                      ") since this window read them; nothing was saved. Back."},
    };
    EXPECT_EQ(read.refusal(Withheld::Saved, "Back."), refusal.at(c.whileHeld)) << "while the lock is held";
    if (letGo.joinable()) letGo.join();
    ASSERT_TRUE(lock.letGo() || c.letGo.count() >= 0);
    EXPECT_EQ(read.refusal(Withheld::Saved, "Back."), refusal.at(c.afterwards)) << "once it is let go";
  }
}

// A table another program changed is told before one it holds locked: the way back reads the school
// anew, and that reading meets the lock.
TEST_F(TablesAsReadTest, AChangeIsToldBeforeALock) {
  const test::FileClockAs frozen(FileClock::Frozen);  // the store's own state compared by its records
  test::TempFolder temp;
  fs::copy(school_->path(), temp.path(), fs::copy_options::recursive);
  SchoolData data;
  TablesAsRead read;
  for (const LoadResult& r : {loadInstructors(data, temp.path()), loadHoursAssignment(data, temp.path())}) {
    ASSERT_TRUE(r.ok) << r.text();
    for (const TableRead& t : r.tablesRead) read.add(t);
  }
  const fs::path inst = inputTable("inst").path(temp.path());
  writeHere(inst, "Here");
  test::writesTheHoursAssignment(temp.path());
  const test::TableLockElsewhere lock(inst, test::TableLock::Exclusive);
  ASSERT_TRUE(lock.held());
  const TablesAsRead::Check found = read.check();
  EXPECT_EQ(found.changed, std::vector<std::string>{"rep.db"});
  EXPECT_EQ(found.locked, std::vector<std::string>{"inst.db"});
  EXPECT_EQ(read.refusal(Withheld::ComputedOrSaved, "Back.")
                .value_or("")
                .rfind("The school's tables were changed by another program (rep.db, in", 0),
            0u);
}

// The way back names the window's buttons to the main menu and the main menu's button, each as the
// planner reads it on the button: its runs of blanks and its line breaks one blank.
TEST(WayBack, NamesTheButtonsAsThePlannerReadsThem) {
  struct Case {
    std::string told;
    std::string expected;
  };
  const Case cases[] = {
      {wayBack({}, menu::kUnification),
       "Back in the main menu, choose \"7 - or unification of phases I, II and III\" again: it reads the school's "
       "tables as they are now."},
      {wayBack({"     OPTIONS     MENU", "menu"}, menu::kOptions),
       "Go back to the main menu (\"OPTIONS MENU\", then \"menu\") and choose \"6 - options\" again: it reads the "
       "school's tables as they are now."},
      {wayBack({"M  E  N  U"}, menu::kReduce),
       "Go back to the main menu (\"M E N U\") and choose \"9 - reduce breaks and individual hours\" again: it reads "
       "the school's tables as they are now."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.told, c.expected);
  EXPECT_EQ(captionRead("  MENU\n   PHASE  II \n"), "MENU PHASE II");
}

}  // namespace
}  // namespace kv
