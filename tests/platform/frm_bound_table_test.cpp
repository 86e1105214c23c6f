// A table an editor cannot open says why: a file that is not a database or is damaged is told as
// such, not as a file without the table; a pipe where its journal goes, before it is opened (the
// database engine would open the pipe and wait for ever). What the planner typed goes only into the
// table the grid read, or a file this process put at its name since, never into another program's.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLineEdit>
#include <QSqlDriver>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/tables_as_read.h"
#include "platform/database.h"
#include "platform/file_journal.h"
#include "platform/folder_names.h"
#include "platform/own_changes.h"
#include "platform/qt/bound_table.h"
#include "support/another_program.h"
#include "support/file_digests.h"
#include "support/identities.h"
#include "support/pipe_guard.h"
#include "support/qt/window_test.h"
#include "support/table_lock_elsewhere.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace kv {
namespace {

// Types `text` into the grid's first cell, as a planner does, leaving its editor open.
void typeInFirstCell(BoundGrid& grid, const BoundTable& t, const QString& text) {
  const QModelIndex cell = t.index(0, t.modelColumn(0));
  grid.setCurrentIndex(cell);
  grid.edit(cell);
  auto* editor = grid.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->setText(text);
}

TEST(BoundTableFaults, AFileThatCannotBeReadIsToldAsSuch) {
  test::TempFolder temp;
  const std::filesystem::path file = temp.path() / "inst.db";
  const std::filesystem::path journal = temp.path() / "inst.db-journal";
  struct Case {
    const char* name;
    void (*make)(const std::filesystem::path&);
    std::string message;
  };
  const Case cases[] = {
      {"not a database", [](const std::filesystem::path& f) { std::ofstream(f) << "Cod instructor,Numele\n1,Popa\n"; },
       "inst.db: the file is not a database."},
      {"another table",
       [](const std::filesystem::path& f) {
         Database db;
         ASSERT_TRUE(db.open(f, true));
         ASSERT_TRUE(db.createTable("other", {"a"}));
       },
       "inst.db holds no table \"instructori\"."},
      {"a pipe where its journal goes",
       [](const std::filesystem::path& f) {
         Database db;
         ASSERT_TRUE(db.open(f, true));
         ASSERT_TRUE(db.createTable("instructori", {"Numele"}));
         db.close();
         test::putPipeAt(f.string() + "-journal");
       },
       "The file " + file.string() + " cannot be opened: what stands at " + journal.string() +
           ", where the database engine keeps the file's journal, is not a regular file (a link, a folder or a "
           "pipe); move it out of the data folder."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    std::filesystem::remove(journal);
    c.make(file);
    test::endsAtOnce(journal, [&] {
      BoundTable t(file, "instructori");
      EXPECT_FALSE(t.isOpen());
      EXPECT_EQ(t.message().toStdString(), c.message);
    });
    test::settle();
  }
}

// A file in a folder that cannot be searched cannot even be looked at: the editor says so, with the
// file and the system's own error (it is not a missing file), and opens it once it can.
TEST(BoundTableFaults, AFileThatCannotBeLookedAtIsToldAndOpensOnceItCan) {
  test::TempFolder temp;
  const std::filesystem::path folder = temp.path() / "data";
  const std::filesystem::path file = folder / "inst.db";
  std::filesystem::create_directory(folder);
  {
    Database db;
    ASSERT_TRUE(db.open(file, true));
    ASSERT_TRUE(db.createTable("instructori", {"Numele"}));
    ASSERT_TRUE(db.insert("instructori", {"Popa"}));
  }
  test::runUnprivileged(temp.path(), [&] {
    ASSERT_EQ(::chmod(folder.c_str(), 0), 0);
    {
      BoundTable t(file, "instructori");
      EXPECT_FALSE(t.isOpen());
      EXPECT_EQ(t.message().toStdString(), "The file " + file.string() + " cannot be looked at: Permission denied.");
    }
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    BoundTable t(file, "instructori");
    ASSERT_TRUE(t.isOpen()) << t.message().toStdString();
    EXPECT_EQ(t.text(0, 0), "Popa");
  });
}

// What stands at a table's name that is no regular file, or nothing there: the editor names the
// thing and its folder, says why and what to do, and opens nothing.
TEST(BoundTableFaults, WhatIsNoTableAtItsNameIsToldWithItsFolderAndWhatToDo) {
  namespace fs = std::filesystem;
  test::TempFolder temp;
  const fs::path file = temp.path() / "inst.db";
  const std::string notRegular = "inst.db: what stands at " + file.string() +
                                 " is not a regular file (a link, a folder or a pipe); move it out of the data folder.";
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string message;
  };
  const Case cases[] = {
      {"a pipe", [&] { test::putPipeAt(file); }, notRegular},
      {"a folder", [&] { fs::create_directory(file); }, notRegular},
      {"a link to a device", [&] { fs::create_symlink("/dev/null", file); }, notRegular},
      {"a link to nothing", [&] { fs::create_symlink(temp.path() / "gone.db", file); }, notRegular},
      {"nothing", [] {},
       "inst.db: the file is missing from the data folder " + temp.path().string() +
           "; put it back, or start the program again for an empty table."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file);
    c.make();
    test::endsAtOnce(file, [&] {
      BoundTable t(file, "instructori");
      EXPECT_FALSE(t.isOpen());
      EXPECT_EQ(t.message().toStdString(), c.message);
    });
    test::settle();
  }
}

// A store changes the table's file in place: one with a second name (a hard link, as a snapshot
// made with cp -al leaves), got before the editor opened it or while it is open, is given a name
// of its own first and the editor's connection follows it there, so the other name keeps its bytes.
// So does the connection when another step gave the file a name of its own: the editor then shows
// that step's records (through its filter too) and stores into the data folder's file.
TEST(BoundTableSecondName, AStoreLeavesTheOtherNameOfTheTableItsBytes) {
  namespace fs = std::filesystem;
  test::TempFolder temp;
  const fs::path file = temp.path() / "inst.db";
  const fs::path other = temp.path() / "snapshot.db";
  struct Case {
    const char* name;
    bool linkedBefore;   // the second name made before the editor opened the table
    bool storedBefore;   // the field stored once before the second name was made
    bool stepInBetween;  // another step gives the file a name of its own and writes it
    // another program wrote another record in place before the first store, and the grid read it
    bool elsewhereBefore = false;
  };
  const Case cases[] = {
      {"a second name before the editor opened", true, false, false},
      {"a second name while it is open, after a store of the same field", false, true, false},
      {"another step gave the file a name of its own", false, false, true},
      {"a second name while it is open, after another program's write and a store here", false, true, false, true},
  };
  // Where the file system gives no handle too: the file given a name of its own holds the records.
  for (const bool unsure : {false, true})
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (unsure ? ", identities unsure" : ""));
    const test::IdentitiesWithoutHandles fileSystem(unsure);
    fs::remove(file);
    fs::remove(other);
    {
      Database db;
      ASSERT_TRUE(db.open(file, true));
      ASSERT_TRUE(db.createTable("instructori", {"Numele", "Disciplina"}));
      ASSERT_TRUE(db.insertRows("instructori", {{"Popa", "Fizica"}, {"Ionescu", "Chimie"}}));
    }
    if (c.linkedBefore) fs::create_hard_link(file, other);
    BoundTable t(file, "instructori");
    ASSERT_TRUE(t.isOpen()) << t.message().toStdString();
    if (c.elsewhereBefore) {
      test::writeFieldElsewhere(file, "instructori", "Disciplina", 2, "Elsewhere");
      ASSERT_TRUE(t.select()) << t.message().toStdString();
    }
    if (c.storedBefore) {
      ASSERT_TRUE(t.setText(0, 0, "Pop"));
      ASSERT_TRUE(t.store()) << t.message().toStdString();
    }
    if (!c.linkedBefore) fs::create_hard_link(file, other);
    if (c.stepInBetween) {
      ASSERT_TRUE(t.selectEqual("Disciplina", "chimie"));
      Database step;
      ASSERT_TRUE(step.openToChange(file)) << step.error();
      ASSERT_TRUE(step.setField("instructori", 2, "Numele", "Marin")) << step.error();
    }
    const std::string kept = test::bytesOfFile(other);
    if (c.stepInBetween) {
      ASSERT_TRUE(t.select()) << t.message().toStdString();
      ASSERT_EQ(t.rowCount(), 1);
      EXPECT_EQ(t.text(0, 0), "Marin") << "the step's record shown";
      ASSERT_TRUE(t.setText(0, 1, "Biologie"));
    } else {
      ASSERT_TRUE(t.setText(0, 0, "Popescu"));
    }
    EXPECT_TRUE(t.store()) << t.message().toStdString();
    EXPECT_EQ(test::bytesOfFile(other), kept) << "the other name changed";
    EXPECT_EQ(fs::hard_link_count(file), 1u);
    Database db;
    ASSERT_TRUE(db.open(file));
    const TableRows rows = db.read("instructori").value();
    if (c.stepInBetween) {
      EXPECT_EQ(rows.rows, (std::vector<std::vector<std::string>>{{"Popa", "Fizica"}, {"Marin", "Biologie"}}));
    } else {
      EXPECT_EQ(rows.rows, (std::vector<std::vector<std::string>>{
                               {"Popescu", "Fizica"}, {"Ionescu", c.elsewhereBefore ? "Elsewhere" : "Chimie"}}));
    }
  }
  test::settle();
}

// A table moved away from its name while the grid holds a change: the store says so and keeps the
// change, which goes into the table once it is back.
TEST(BoundTableFaults, ATableMissingAtAStoreIsToldAndTheChangeWaitsForIt) {
  test::TempFolder temp;
  const std::filesystem::path file = temp.path() / "inst.db";
  const std::filesystem::path away = temp.path() / "inst.away";
  {
    Database db;
    ASSERT_TRUE(db.open(file, true));
    ASSERT_TRUE(db.createTable("instructori", {"Numele"}));
    ASSERT_TRUE(db.insertRows("instructori", {{"Popa"}, {"Ionescu"}}));
  }
  {
    BoundTable t(file, "instructori");
    ASSERT_TRUE(t.isOpen()) << t.message().toStdString();
    ASSERT_TRUE(t.setText(1, 0, "Ionescu-Pop"));
    std::filesystem::rename(file, away);
    EXPECT_FALSE(t.store());
    EXPECT_EQ(t.message().toStdString(), "The changes could not be stored in inst.db: The file " + file.string() +
                                             " cannot be opened: the file is missing from the data folder " +
                                             temp.path().string() +
                                             "; put it back, or start the program again for an empty table.");
    EXPECT_TRUE(t.hasPending());
    std::filesystem::rename(away, file);
    EXPECT_TRUE(t.store()) << t.message().toStdString();
  }
  Database db;
  ASSERT_TRUE(db.open(file));
  EXPECT_EQ(db.read("instructori").value().rows, (std::vector<std::vector<std::string>>{{"Popa"}, {"Ionescu-Pop"}}));
  test::settle();
}

// Only a store the editor committed counts as this process's write: one refused because another
// program holds the file's write lock wrote nothing, and keeps the change for the next store.
TEST(BoundTableFaults, OnlyACommittedStoreCountsAsThisProcesssWrite) {
  test::TempFolder temp;
  const std::filesystem::path file = temp.path() / "inst.db";
  {
    Database db;
    ASSERT_TRUE(db.open(file, true));
    ASSERT_TRUE(db.createTable("instructori", {"Numele"}));
    ASSERT_TRUE(db.insertRows("instructori", {{"Popa"}, {"Ionescu"}}));
  }
  const auto writes = [&] { return ownChangesNoted(file); };
  {
    BoundTable t(file, "instructori");
    ASSERT_TRUE(t.isOpen()) << t.message().toStdString();
    ASSERT_TRUE(t.setText(1, 0, "Ionescu-Pop"));
    const std::uint64_t before = writes();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(t.store());
    EXPECT_TRUE(t.hasPending());
    EXPECT_EQ(writes(), before) << "a store that wrote nothing was counted";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(t.store()) << t.message().toStdString();
    EXPECT_EQ(writes(), before + 1);
    // Another program reads the file past the busy timeout: the commit is refused and the store
    // rolled back, which wrote nothing either.
    ASSERT_TRUE(t.setText(0, 0, "Popa-Radu"));
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN; SELECT * FROM instructori", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(t.store());
    EXPECT_NE(t.message().indexOf("locked"), -1) << t.message().toStdString();
    EXPECT_EQ(writes(), before + 1) << "a store rolled back was counted";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }
  Database db;
  ASSERT_TRUE(db.open(file));
  EXPECT_EQ(db.read("instructori").value().rows, (std::vector<std::vector<std::string>>{{"Popa"}, {"Ionescu-Pop"}}));
  test::settle();
}

// An edit the planner ends in the grid itself, by leaving its record, is stored as every store
// is: the table, with a second name, is given a name of its own first.
TEST(BoundTableSecondName, AnEditEndedInTheGridLeavesTheOtherNameItsBytes) {
  test::TempFolder temp;
  const std::filesystem::path file = temp.path() / "inst.db";
  const std::filesystem::path other = temp.path() / "snapshot.db";
  {
    Database db;
    ASSERT_TRUE(db.open(file, true));
    ASSERT_TRUE(db.createTable("instructori", {"Numele", "Disciplina"}));
    ASSERT_TRUE(db.insertRows("instructori", {{"Popa", "Fizica"}, {"Ionescu", "Chimie"}}));
  }
  std::filesystem::create_hard_link(file, other);
  const std::string kept = test::sha256(test::bytesOfFile(other));
  {
    BoundTable t(file, "instructori");
    ASSERT_TRUE(t.isOpen()) << t.message().toStdString();
    BoundGrid grid(&t, {}, nullptr);
    grid.show();
    ASSERT_NO_FATAL_FAILURE(typeInFirstCell(grid, t, "Popescu"));
    grid.setCurrentIndex(t.index(1, t.modelColumn(0)));
    EXPECT_FALSE(t.hasPending());
  }
  EXPECT_EQ(test::sha256(test::bytesOfFile(other)), kept) << "the other name changed";
  Database db;
  ASSERT_TRUE(db.open(file));
  EXPECT_EQ(db.read("instructori").value().rows,
            (std::vector<std::vector<std::string>>{{"Popescu", "Fizica"}, {"Ionescu", "Chimie"}}));
  test::settle();
}

using Records = std::vector<std::vector<std::string>>;

// Runs `work` in a child process, as another program would; true when it did all of it.
bool inAnotherProcess(const std::function<bool()>& work) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(work() ? 0 : 1);
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A table of the records made apart and renamed to the name, as an import puts a school's table in
// place.
bool putTableAt(const std::filesystem::path& file, const Records& records) {
  const std::filesystem::path made = file.string() + ".new";
  std::filesystem::remove(made);
  {
    Database db;
    if (!db.open(made, true) || !db.createTable("instructori", {"Numele", "Disciplina"}) ||
        !db.insertRows("instructori", records))
      return false;
  }
  std::error_code ec;
  std::filesystem::rename(made, file, ec);
  return !ec;
}

// A second name for the table (as cp -al leaves), then the table given a name of its own.
bool ownNameOfLinked(const std::filesystem::path& file) {
  const std::filesystem::path other = file.string() + ".snapshot";
  std::filesystem::remove(other);
  std::filesystem::create_hard_link(file, other);
  return !ownTableName(file);
}

Records shown(const BoundTable& t) {
  Records out;
  for (int r = 0; r < t.rowCount(); ++r) out.push_back({t.text(r, 0).toStdString(), t.text(r, 1).toStdString()});
  return out;
}

// A change typed in the grid goes into the table the grid read, also once this process itself has
// put another file at its name (a step here gave the table a name of its own, a playback here put
// bytes back). A table another program put at the name meanwhile (its import of another school)
// is another table: nothing typed before reaches its records of the same row ids; the grid shows it
// as it is and the store says so, and what is typed next goes into it. A file at the name that holds
// the records the grid stands at is its table, whoever put it there and however (a copy renamed over
// it, the file removed and its bytes put back, a name of its own, a touch, a new mode, a second
// name), with handles or without.
TEST(BoundTableReplaced, AChangeGoesOnlyIntoTheTableThisProcessKeptAtTheName) {
  namespace fs = std::filesystem;
  test::TempFolder temp;
  const fs::path file = temp.path() / "inst.db";
  const Records read = {{"Popa", "Fizica"}, {"Ionescu", "Chimie"}};
  const Records imported = {{"Marin", "Biologie"}, {"Stan", "Istorie"}, {"Voicu", "Sport"}};
  const std::string refusal = test::anotherProgramsTable("inst.db", temp.path());
  struct Case {
    const char* name;
    std::function<void()> change;
    Records now;  // the table at the name before the store
    bool stored;
    bool storedWithoutHandles = stored;
  };
  const Case cases[] = {
      {"nothing changed", [] {}, read, true},
      {"a name of its own given here", [&] { ASSERT_TRUE(ownNameOfLinked(file)); }, read, true},
      {"its bytes put back here, as a playback does",
       [&] {
         std::string error;
         ASSERT_TRUE(replaceFile(file, test::bytesOfFile(file), error)) << error;
       },
       read, true},
      {"another step here wrote it, then a playback here put back the bytes it found",
       [&] {
         const std::string found = test::bytesOfFile(file);
         Database step;
         ASSERT_TRUE(step.open(file)) << step.error();
         ASSERT_TRUE(step.setField("instructori", 1, "Numele", "Step")) << step.error();
         step.close();
         std::string error;
         ASSERT_TRUE(replaceFile(file, found, error)) << error;
       },
       read, true},
      {"a name of its own given here, then another step here wrote the record typed into",
       [&] {
         ASSERT_TRUE(ownNameOfLinked(file));
         Database step;
         ASSERT_TRUE(step.openToChange(file)) << step.error();
         ASSERT_TRUE(step.setField("instructori", 2, "Disciplina", "Step")) << step.error();
       },
       {{"Popa", "Fizica"}, {"Ionescu", "Step"}}, true},
      {"another program imported another school",
       [&] { ASSERT_TRUE(inAnotherProcess([&] { return putTableAt(file, imported); })); }, imported, false},
      {"another program gave the table a name of its own",
       [&] { ASSERT_TRUE(inAnotherProcess([&] { return ownNameOfLinked(file); })); }, read, true},
      {"another program renamed a copy of the same bytes over it, times and mode kept (cp -p, mv)",
       [&] { ASSERT_TRUE(inAnotherProcess([&] { return test::putSameBytesElsewhere(file), true; })); }, read, true},
      {"another program removed it and put the same bytes back",
       [&] {
         const std::string bytes = test::bytesOfFile(file);
         ASSERT_TRUE(inAnotherProcess([&] {
           fs::remove(file);
           std::ofstream(file, std::ios::binary) << bytes;
           return true;
         }));
       },
       read, true},
      {"another program touched it",
       [&] { fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5)); }, read, true},
      {"another program changed its mode",
       [&] { fs::permissions(file, fs::perms::group_read, fs::perm_options::remove); }, read, true},
      {"a snapshot gave it a second name (cp -al)",
       [&] {
         fs::remove(file.string() + ".snapshot");
         fs::create_hard_link(file, file.string() + ".snapshot");
       },
       read, true},
      {"another program imported another school, then a step here gave it a name of its own",
       [&] {
         ASSERT_TRUE(inAnotherProcess([&] { return putTableAt(file, imported); }));
         ASSERT_TRUE(ownNameOfLinked(file));
       },
       imported, false},
      {"another program imported another school, and a snapshot gave it a second name",
       [&] {
         ASSERT_TRUE(inAnotherProcess([&] { return putTableAt(file, imported); }));
         fs::remove(file.string() + ".snapshot");
         fs::create_hard_link(file, file.string() + ".snapshot");
       },
       imported, false},
  };
  for (const bool unsure : {false, true})
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (unsure ? ", identities unsure" : ""));
    const test::IdentitiesWithoutHandles fileSystem(unsure);
    // An overlay or a ramfs gives no handles of its own.
    const bool withoutHandles = unsure || !test::handlesIn(temp.path());
    fs::remove(file);
    ASSERT_TRUE(putTableAt(file, read));
    Records expected = c.now;
    expected[1][0] = "Ionescu-Pop";
    {
      BoundTable t(file, "instructori");
      ASSERT_TRUE(t.isOpen()) << t.message().toStdString();
      int told = 0;
      t.onRefusedStore([&] { ++told; });
      ASSERT_TRUE(t.setText(1, 0, "Ionescu-Pop"));
      c.change();
      const std::string before = test::sha256(test::bytesOfFile(file));
      if (withoutHandles ? c.storedWithoutHandles : c.stored) {
        EXPECT_TRUE(t.store()) << t.message().toStdString();
        EXPECT_EQ(t.message().toStdString(), "");
        EXPECT_EQ(told, 0);
      } else {
        EXPECT_FALSE(t.store());
        EXPECT_EQ(t.message().toStdString(), refusal);
        EXPECT_EQ(told, 1);
        EXPECT_EQ(test::sha256(test::bytesOfFile(file)), before) << "the change was written into the table put there";
        EXPECT_FALSE(t.hasPending());
        EXPECT_EQ(shown(t), c.now) << "the grid shows the table as it is";
        // Typed again, the change goes into the table as it is now.
        ASSERT_TRUE(t.setText(1, 0, "Ionescu-Pop"));
        EXPECT_TRUE(t.store()) << t.message().toStdString();
      }
      EXPECT_EQ(shown(t), expected);
    }
    Database db;
    ASSERT_TRUE(db.open(file));
    EXPECT_EQ(db.read("instructori").value().rows, expected);
  }
  test::settle();
}

// With nothing typed, the grid reads the table at the name again, whoever put it there, and says
// nothing: through its filter, too.
TEST(BoundTableReplaced, ARereadShowsTheTableAnotherProgramPutThere) {
  test::TempFolder temp;
  const std::filesystem::path file = temp.path() / "inst.db";
  ASSERT_TRUE(putTableAt(file, {{"Popa", "Fizica"}, {"Ionescu", "Chimie"}}));
  BoundTable t(file, "instructori");
  ASSERT_TRUE(t.isOpen()) << t.message().toStdString();
  ASSERT_TRUE(t.selectEqual("Disciplina", "biologie"));
  EXPECT_EQ(t.rowCount(), 0);
  ASSERT_TRUE(inAnotherProcess([&] { return putTableAt(file, {{"Marin", "Biologie"}, {"Stan", "Istorie"}}); }));
  ASSERT_TRUE(t.select()) << t.message().toStdString();
  EXPECT_EQ(shown(t), (Records{{"Marin", "Biologie"}}));
  EXPECT_EQ(t.message().toStdString(), "");
  ASSERT_TRUE(t.setText(0, 1, "Biologie-Chimie"));
  EXPECT_TRUE(t.store()) << t.message().toStdString();
  Database db;
  ASSERT_TRUE(db.open(file));
  EXPECT_EQ(db.read("instructori").value().rows, (Records{{"Marin", "Biologie-Chimie"}, {"Stan", "Istorie"}}));
}

// The table of instructors with two records, made anew at the name.
void makeTwoInstructors(const std::filesystem::path& file) {
  std::filesystem::remove(file);
  ASSERT_TRUE(putTableAt(file, {{"Popa", "Fizica"}, {"Ionescu", "Chimie"}}));
}

Records recordsElsewhere(const std::filesystem::path& file) {
  Database db;
  EXPECT_TRUE(db.open(file)) << db.error();
  const std::optional<TableRows> rows = db.read("instructori");
  EXPECT_TRUE(rows) << db.error();
  return rows ? rows->rows : Records{};
}

// SQLite's change counter in a database file's header.
std::uint32_t changeCounterIn(const std::string& bytes) {
  std::uint32_t counter = 0;
  for (std::size_t i = 24; i < 28 && i < bytes.size(); ++i)
    counter = counter << 8 | static_cast<unsigned char>(bytes[i]);
  return counter;
}

// After a store of its own, the grid stores the planner's next change only over the records it
// stands at, read from the file under the write lock: another program's records are refused, however
// they came (another machine's copy written in place with the size and change counter the grid's own
// store left, which the connection's kept pages would pass for its own; a copy two commits on; a
// write through its own connection), nothing is written and the grid shows the table as it is. The
// very bytes written in place are the grid's table still. Read again before the planner types (every
// record shown again), the grid shows the table as the file holds it, the same change counter or not,
// and his change goes in over it.
TEST(BoundTableReplaced, AStoreGoesInOnlyOverTheRecordsTheGridStandsAt) {
  namespace fs = std::filesystem;
  test::TempFolder temp;
  const fs::path file = temp.path() / "inst.db";
  const Records read = {{"Popa", "Fizica"}, {"Ionescu", "Chimie"}, {"Stan", "Istorie"}};
  const Records own = {{"Popa", "Fizica"}, {"Ionescu", "Chimie"}, {"Stan x", "Istorie"}};
  const Records machine = {{"Popa", "Fizica"}, {"Ionescu", "Biologie"}, {"Stan", "Istorie"}};
  struct Case {
    const char* name;
    // What another program does, given the bytes the table held before the grid's own store.
    std::function<void(const std::string& readBytes)> change;
    Records now;  // the table at the name before the planner's next store
    bool stored;
  };
  const Case cases[] = {
      {"another machine's copy one commit on, written in place with the same size and change counter",
       [&](const std::string& readBytes) {
         const fs::path machineFile = temp.path() / "machine.db";
         std::ofstream(machineFile, std::ios::binary) << readBytes;
         const std::string copy = test::bytesOneCommitOn(machineFile, "instructori", "Disciplina", 2, "Biologie");
         const std::string left = test::bytesOfFile(file);
         ASSERT_EQ(copy.size(), left.size());
         ASSERT_EQ(changeCounterIn(copy), changeCounterIn(left));
         test::writeInPlaceElsewhere(file, copy);
       },
       machine, false},
      {"another machine's copy two commits on, written in place",
       [&](const std::string& readBytes) {
         const fs::path machineFile = temp.path() / "machine.db";
         std::ofstream(machineFile, std::ios::binary) << readBytes;
         test::writeFieldElsewhere(machineFile, "instructori", "Numele", 1, "Popa");
         test::writeInPlaceElsewhere(
             file, test::bytesOneCommitOn(machineFile, "instructori", "Disciplina", 2, "Biologie"));
       },
       machine, false},
      {"another program wrote another record",
       [&](const std::string&) { test::writeFieldElsewhere(file, "instructori", "Disciplina", 2, "Biologie"); },
       {{"Popa", "Fizica"}, {"Ionescu", "Biologie"}, {"Stan x", "Istorie"}}, false},
      {"another program wrote the file's very bytes in place",
       [&](const std::string&) { test::writeInPlaceElsewhere(file, test::bytesOfFile(file)); }, own, true},
  };
  for (const bool unsure : {false, true})
  for (const bool readAgain : {false, true})
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (readAgain ? ", the grid read again" : "") +
                 (unsure ? ", identities unsure" : ""));
    const test::IdentitiesWithoutHandles fileSystem(unsure);
    fs::remove(file);
    ASSERT_TRUE(putTableAt(file, read));
    const std::string readBytes = test::bytesOfFile(file);
    BoundTable t(file, "instructori");
    ASSERT_TRUE(t.isOpen()) << t.message().toStdString();
    ASSERT_TRUE(t.setText(2, 0, "Stan x"));
    ASSERT_TRUE(t.store()) << t.message().toStdString();
    ASSERT_NO_FATAL_FAILURE(c.change(readBytes));
    if (readAgain) {
      ASSERT_TRUE(t.selectAll()) << t.message().toStdString();
      EXPECT_EQ(shown(t), c.now) << "the grid read again shows records the file does not hold";
    }
    const std::string before = test::bytesOfFile(file);
    const std::uint64_t noted = ownChangesNoted(file);
    ASSERT_TRUE(t.setText(0, 0, "Popa-Radu"));
    Records expected = c.now;
    expected[0][0] = "Popa-Radu";
    if (c.stored || readAgain) {
      EXPECT_TRUE(t.store()) << t.message().toStdString();
      EXPECT_EQ(recordsElsewhere(file), expected);
    } else {
      EXPECT_FALSE(t.store());
      EXPECT_TRUE(t.changesDropped());
      EXPECT_NE(t.message().indexOf("another program"), -1) << t.message().toStdString();
      EXPECT_TRUE(test::bytesOfFile(file) == before) << "the store was written over another program's table";
      EXPECT_EQ(ownChangesNoted(file), noted);
      EXPECT_EQ(shown(t), c.now) << "the grid shows the table as it is";
      EXPECT_TRUE(test::writeLockFree(file));
    }
  }
  test::settle();
}

const std::string kLockedStore =
    "The changes could not be stored in inst.db: the file is locked by another program; close it there and try "
    "again";

// A store refused by another program's lock (its read of the file past the busy timeout keeping the
// commit out, its write or exclusive lock keeping the store from beginning) leaves nothing in the
// file, which it leaves free, and keeps the planner's changes pending in the grid, shown as typed.
// Once the lock has gone the next store writes them, and the grid shows the record as stored.
TEST(BoundTableLocked, ARefusedStoreKeepsTheChangesForTheNextStore) {
  test::TempFolder temp;
  const std::filesystem::path file = temp.path() / "inst.db";
  struct Case {
    const char* name;
    test::TableLock lock;
  };
  const Case cases[] = {
      {"another program reads the file", test::TableLock::Read},
      {"another program holds the write lock", test::TableLock::Write},
      {"another program holds the exclusive lock", test::TableLock::Exclusive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeTwoInstructors(file);
    BoundTable t(file, "instructori");
    ASSERT_TRUE(t.isOpen()) << t.message().toStdString();
    int refused = 0, stored = 0;
    t.onRefusedStore([&] { ++refused; });
    t.onStored([&] { ++stored; });
    ASSERT_TRUE(t.setText(1, 0, "Ionescu-Pop"));
    const std::uint64_t noted = ownChangesNoted(file);
    {
      test::TableLockElsewhere lock(file, c.lock);
      ASSERT_TRUE(lock.held());
      EXPECT_FALSE(t.store());
      EXPECT_EQ(t.message().toStdString(), kLockedStore);
      EXPECT_EQ(refused, 1);
      EXPECT_TRUE(t.hasPending());
      EXPECT_EQ(t.text(1, 0), "Ionescu-Pop");
      ASSERT_TRUE(lock.letGo());
    }
    EXPECT_TRUE(test::writeLockFree(file)) << "the refused store left the file locked";
    EXPECT_EQ(recordsElsewhere(file), (Records{{"Popa", "Fizica"}, {"Ionescu", "Chimie"}}));
    EXPECT_EQ(ownChangesNoted(file), noted) << "a store that wrote nothing was noted";
    EXPECT_TRUE(t.store()) << t.message().toStdString();
    EXPECT_EQ(t.message().toStdString(), "");
    EXPECT_EQ(stored, 1);
    EXPECT_FALSE(t.hasPending());
    EXPECT_EQ(recordsElsewhere(file), (Records{{"Popa", "Fizica"}, {"Ionescu-Pop", "Chimie"}}));
    EXPECT_EQ(shown(t), (Records{{"Popa", "Fizica"}, {"Ionescu-Pop", "Chimie"}}));
    EXPECT_EQ(ownChangesNoted(file), noted + 1);
    EXPECT_TRUE(t.store());
    EXPECT_EQ(stored, 1) << "a store with nothing to write was told as one";
    EXPECT_EQ(refused, 1);
  }
  test::settle();
}

// A store holds the file's write lock before it writes its first record, and takes the table as it
// stood then for the state it is made over: a check of a reading of the table made before the store
// takes the store as the planner's own, also where the file's state tells nothing and the records
// are compared (a file system that gives no handle, a table in write-ahead mode).
TEST(BoundTableLocked, AStoreIsMadeOverTheTableAsItStoodUnderTheWriteLock) {
  test::TempFolder temp;
  const std::filesystem::path file = temp.path() / "inst.db";
  struct Case {
    const char* name;
    bool unsure;
    bool writeAhead;
  };
  const Case cases[] = {
      {"identities sure", false, false},
      {"identities unsure", true, false},
      {"in write-ahead mode", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::IdentitiesWithoutHandles fileSystem(c.unsure);
    makeTwoInstructors(file);
    if (c.writeAhead) test::execElsewhere(file, "PRAGMA journal_mode=WAL");
    TablesAsRead read;
    read.add(tableAsItStands(file, "instructori"));
    ASSERT_TRUE(read.tables().front().rows);
    BoundTable t(file, "instructori");
    ASSERT_TRUE(t.isOpen()) << t.message().toStdString();
    int updates = 0;
    bool lockFree = true;
    QObject::connect(&t, &QSqlTableModel::beforeUpdate, [&](int, QSqlRecord&) {
      ++updates;
      lockFree = test::writeLockFree(file);
    });
    ASSERT_TRUE(t.setText(1, 0, "Ionescu-Pop"));
    ASSERT_TRUE(t.store()) << t.message().toStdString();
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(lockFree) << "another program could write between what the store was made over and its write";
    EXPECT_EQ(read.changedElsewhere(), std::vector<std::string>{}) << "the planner's store taken for another's";
  }
  test::settle();
}

// The engine's connection under the grid, on which a test waits as the store does.
sqlite3* handleOf(const BoundTable& t) {
  const QVariant v = t.database().driver()->handle();
  return v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(v.constData())
                                                                 : nullptr;
}

// Another program holds the file's write lock with a change made under it while the planner's store
// begins; the store waits for the lock, and the other program ends its write meanwhile (it is made to
// end when the store first finds the lock taken, so the store has surely begun waiting). A committed
// change, of the record typed into or of another, makes the table another program's: the store,
// taken over the table as the lock gives it, writes nothing, drops the planner's changes and shows
// the table as it is now. A change taken back leaves the grid's table, and the store goes in.
TEST(BoundTableLocked, AStoreWaitingOnAnotherProgramsWriteIsMadeOverWhatItLeft) {
  test::TempFolder temp;
  const std::filesystem::path file = temp.path() / "inst.db";
  const std::string refusal = test::anotherProgramsTable("inst.db", temp.path());
  struct Case {
    const char* name;
    const char* change;  // another program's, under its write lock
    bool committed;
    Records after;  // the table once the store has ended
  };
  const Case cases[] = {
      {"another program commits a change of the record typed into",
       "UPDATE instructori SET Numele = 'Ionescu-Marin' WHERE _rowid = 2", true,
       {{"Popa", "Fizica"}, {"Ionescu-Marin", "Chimie"}}},
      {"another program commits a change of another record",
       "UPDATE instructori SET Disciplina = 'Biologie' WHERE _rowid = 1", true,
       {{"Popa", "Biologie"}, {"Ionescu", "Chimie"}}},
      {"another program takes its change back", "UPDATE instructori SET Disciplina = 'Biologie' WHERE _rowid = 1",
       false, {{"Popa", "Fizica"}, {"Ionescu-Pop", "Chimie"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeTwoInstructors(file);
    BoundTable t(file, "instructori");
    ASSERT_TRUE(t.isOpen()) << t.message().toStdString();
    ASSERT_TRUE(t.setText(1, 0, "Ionescu-Pop"));
    const std::uint64_t noted = ownChangesNoted(file);
    test::TableLockElsewhere other(file, test::TableLock::Write, c.change);
    ASSERT_TRUE(other.held());
    struct Waiting {
      test::TableLockElsewhere& other;
      bool commit;
      int calls = 0;
      bool ended = false;
    } waiting{other, c.committed};
    sqlite3* handle = handleOf(t);
    ASSERT_NE(handle, nullptr);
    // In place of the busy timeout: the first time the store finds the lock taken, the other program
    // ends its write, and the store tries again; a second time would be refused at once.
    sqlite3_busy_handler(
        handle,
        [](void* data, int) {
          auto& w = *static_cast<Waiting*>(data);
          if (w.calls++ == 0) w.ended = w.commit ? w.other.commit() : w.other.letGo();
          return w.calls == 1 ? 1 : 0;
        },
        &waiting);
    const bool stored = t.store();
    EXPECT_EQ(waiting.calls, 1) << "the store did not wait for the other program's lock once";
    EXPECT_TRUE(waiting.ended) << "the other program's write did not end as it was to";
    if (c.committed) {
      EXPECT_FALSE(stored) << "the store was written over another program's change";
      EXPECT_TRUE(t.changesDropped());
      EXPECT_EQ(t.message().toStdString(), refusal);
      EXPECT_FALSE(t.hasPending());
      EXPECT_EQ(ownChangesNoted(file), noted) << "a store that wrote nothing was noted";
    } else {
      EXPECT_TRUE(stored) << t.message().toStdString();
      EXPECT_EQ(t.message().toStdString(), "");
      EXPECT_EQ(ownChangesNoted(file), noted + 1);
    }
    EXPECT_EQ(recordsElsewhere(file), c.after);
    EXPECT_EQ(shown(t), c.after) << "the grid shows the table as it is";
    EXPECT_TRUE(test::writeLockFree(file));
  }
  test::settle();
}

// Another program removes or renames the table while the grid shows it: a store says so in the
// planner's words, naming the file, as an editor opened on such a file does, and the change stays
// pending; nothing of it lands anywhere.
TEST(BoundTableFaults, ATableRemovedWhileShownIsToldInThePlannersWords) {
  test::TempFolder temp;
  const std::filesystem::path file = temp.path() / "inst.db";
  struct Case {
    const char* name;
    const char* sql;
  };
  const Case cases[] = {
      {"dropped", "DROP TABLE instructori"},
      {"renamed", "ALTER TABLE instructori RENAME TO altii"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeTwoInstructors(file);
    BoundTable t(file, "instructori");
    ASSERT_TRUE(t.isOpen()) << t.message().toStdString();
    ASSERT_TRUE(t.setText(1, 0, "Ionescu-Pop"));
    test::execElsewhere(file, c.sql);
    const std::string before = test::sha256(test::bytesOfFile(file));
    EXPECT_FALSE(t.store());
    EXPECT_EQ(t.message().toStdString(),
              "The changes could not be stored in inst.db: inst.db holds no table \"instructori\" any more: another "
              "program removed or renamed it");
    EXPECT_TRUE(t.hasPending());
    EXPECT_EQ(test::sha256(test::bytesOfFile(file)), before);
  }
  test::settle();
}

// Another program's trigger or constraint refuses a record of a store (the second of two, the first
// already written): the store is refused in the engine's words and rolled back whole, so the file
// keeps its records and is left free for every other program, and both changes stay pending. Once
// the rule has gone, the next store writes them.
TEST(BoundTableFaults, ARecordTheEngineRefusesEndsTheStoreRolledBack) {
  test::TempFolder temp;
  const std::filesystem::path file = temp.path() / "inst.db";
  struct Case {
    const char* name;
    const char* rule;  // another program's, made after the grid read the table
    const char* gone;  // another program's removal of it
    const char* words;  // what the engine says of the refused record
  };
  const Case cases[] = {
      {"a trigger", R"(CREATE TRIGGER closed BEFORE UPDATE ON instructori WHEN old._rowid = 2
                       BEGIN SELECT RAISE(ABORT, 'record 2 is closed for edits'); END)",
       "DROP TRIGGER closed", "record 2 is closed for edits"},
      {"a unique index", "CREATE UNIQUE INDEX one_name ON instructori (Numele)", "DROP INDEX one_name",
       "UNIQUE constraint failed: instructori.Numele"},
  };
  const Records typed = {{"Popa", "Fizica-Chimie"}, {"Popa", "Chimie"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeTwoInstructors(file);
    BoundTable t(file, "instructori");
    ASSERT_TRUE(t.isOpen()) << t.message().toStdString();
    int refused = 0;
    t.onRefusedStore([&] { ++refused; });
    test::execElsewhere(file, c.rule);
    // Two records typed into, as edits waiting beside each other are: the second breaks the rule.
    ASSERT_TRUE(t.setData(t.index(0, t.modelColumn(1)), "Fizica-Chimie"));
    ASSERT_TRUE(t.setData(t.index(1, t.modelColumn(0)), "Popa"));
    const std::uint64_t noted = ownChangesNoted(file);
    EXPECT_FALSE(t.store());
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(t.message().indexOf("The changes could not be stored in inst.db: "), 0) << t.message().toStdString();
    EXPECT_NE(t.message().indexOf(c.words), -1) << t.message().toStdString();
    EXPECT_TRUE(test::writeLockFree(file)) << "the refused store left the file locked";
    EXPECT_EQ(recordsElsewhere(file), (Records{{"Popa", "Fizica"}, {"Ionescu", "Chimie"}}));
    EXPECT_EQ(ownChangesNoted(file), noted) << "a store rolled back was noted";
    EXPECT_TRUE(t.hasPending());
    EXPECT_FALSE(t.changesDropped());
    EXPECT_EQ(shown(t), typed);
    test::execElsewhere(file, c.gone);
    EXPECT_TRUE(t.store()) << t.message().toStdString();
    EXPECT_EQ(t.message().toStdString(), "");
    EXPECT_FALSE(t.hasPending());
    EXPECT_EQ(recordsElsewhere(file), typed);
    EXPECT_EQ(shown(t), typed);
  }
  test::settle();
}

// Leaving a record whose edit is still open stores it once: a store refused by a lock is not tried
// again at once, each try waiting out the busy timeout; the next move, once the lock has gone,
// stores it.
TEST(BoundTableLocked, LeavingARecordTriesItsStoreOnce) {
  test::TempFolder temp;
  const std::filesystem::path file = temp.path() / "inst.db";
  makeTwoInstructors(file);
  {
    BoundTable t(file, "instructori");
    ASSERT_TRUE(t.isOpen()) << t.message().toStdString();
    int refused = 0;
    t.onRefusedStore([&] { ++refused; });
    BoundGrid grid(&t, {}, nullptr);
    grid.show();
    ASSERT_NO_FATAL_FAILURE(typeInFirstCell(grid, t, "Popescu"));
    {
      test::TableLockElsewhere lock(file, test::TableLock::Write);
      ASSERT_TRUE(lock.held());
      grid.setCurrentIndex(t.index(1, t.modelColumn(0)));
      EXPECT_EQ(refused, 1);
      EXPECT_TRUE(t.hasPending());
      ASSERT_TRUE(lock.letGo());
    }
    grid.setCurrentIndex(t.index(0, t.modelColumn(1)));
    EXPECT_FALSE(t.hasPending()) << t.message().toStdString();
    EXPECT_EQ(refused, 1);
  }
  EXPECT_EQ(recordsElsewhere(file), (Records{{"Popescu", "Fizica"}, {"Ionescu", "Chimie"}}));
  test::settle();
}

}  // namespace
}  // namespace kv
