#include "platform/database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/own_changes.h"
#include "support/file_digests.h"
#include "support/table_lock_elsewhere.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace kv {
namespace {

// Each test's databases live in its own temporary folder, so that two runs never meet.
class DatabaseTest : public test::TempFolderTest {
 protected:
  std::filesystem::path tempDb(const char* name) const { return folder() / (std::string(name) + ".db"); }
};

TEST_F(DatabaseTest, TablesAndFieldsWithBlanksAndQuotesAreQuotedAndValuesBound) {
  auto path = tempDb("quoting");
  Database db;
  ASSERT_TRUE(db.open(path, true)) << db.error();
  const std::vector<std::string> fields{"Class name", "No of hours/class a week", "odd \"field\""};
  ASSERT_TRUE(db.createTable("Tabel cuplaje", fields)) << db.error();
  EXPECT_TRUE(db.hasTable("Tabel cuplaje"));
  EXPECT_FALSE(db.hasTable("Tabel"));
  const std::string hostile = "x'); DROP TABLE \"Tabel cuplaje\"; --";
  ASSERT_TRUE(db.insert("Tabel cuplaje", {hostile, "29", "a"}));
  ASSERT_TRUE(db.insert("Tabel cuplaje", {"", "", ""}));
  ASSERT_TRUE(db.insert("Tabel cuplaje", {"", "", ""})) << "identical rows stay apart";
  EXPECT_EQ(db.recordCount("Tabel cuplaje"), 3);
  auto rows = db.read("Tabel cuplaje");
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->fields, fields);
  EXPECT_EQ(rows->text(0, "Class name"), hostile);
  EXPECT_EQ(rows->text(0, "No such field"), "");
  ASSERT_EQ(rows->ids.size(), 3u);
  ASSERT_TRUE(db.setField("Tabel cuplaje", rows->ids[2], "odd \"field\"", "O'Brien"));
  rows = db.read("Tabel cuplaje");
  EXPECT_EQ(rows->text(2, "odd \"field\""), "O'Brien");
  EXPECT_EQ(rows->text(1, "odd \"field\""), "");
  EXPECT_FALSE(db.setField("Tabel cuplaje", 999, "Class name", "x")) << "no such record";
}

TEST_F(DatabaseTest, MissingFileOrTableIsAnErrorNotACrash) {
  Database db;
  EXPECT_FALSE(db.open(tempDb("missing")));
  EXPECT_FALSE(db.error().empty());
  EXPECT_FALSE(db.read("instructori"));
  EXPECT_EQ(db.recordCount("instructori"), -1);
  auto path = tempDb("notable");
  ASSERT_TRUE(db.open(path, true));
  EXPECT_FALSE(db.read("instructori"));
  EXPECT_NE(db.error().find("instructori"), std::string::npos);
}

TEST_F(DatabaseTest, TransactionRollsBack) {
  auto path = tempDb("tx");
  Database db;
  ASSERT_TRUE(db.open(path, true));
  ASSERT_TRUE(db.createTable("optiuni1", {"Hour code", "c1"}));
  ASSERT_TRUE(db.insert("optiuni1", {"1", ""}));
  auto id = db.read("optiuni1")->ids[0];
  ASSERT_TRUE(db.begin());
  ASSERT_TRUE(db.setField("optiuni1", id, "c1", "12"));
  ASSERT_TRUE(db.rollback());
  EXPECT_EQ(db.read("optiuni1")->text(0, "c1"), "");
  ASSERT_TRUE(db.begin());
  ASSERT_TRUE(db.setField("optiuni1", id, "c1", "12"));
  ASSERT_TRUE(db.commit());
  EXPECT_EQ(db.read("optiuni1")->text(0, "c1"), "12");
}

// One statement serves every record of a batch: a short record after a full one leaves its
// missing fields empty, not holding the full record's values.
TEST_F(DatabaseTest, BatchInsertOfAFullRecordThenAShortOne) {
  Database db;
  ASSERT_TRUE(db.open(tempDb("batch"), true));
  ASSERT_TRUE(db.createTable("instructori", {"Cod instructor", "Numele", "Disciplina"}));
  ASSERT_TRUE(db.insertRows("instructori", {{"1", "Popa", "Limba romana"}, {"2"}, {}, {"4", "Stan", "Fizica", "x"}}))
      << db.error();
  auto rows = db.read("instructori");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->ids.size(), 4u);
  EXPECT_EQ(rows->text(0, "Disciplina"), "Limba romana");
  EXPECT_EQ(rows->text(1, "Cod instructor"), "2");
  EXPECT_EQ(rows->text(1, "Numele"), "");
  EXPECT_EQ(rows->text(1, "Disciplina"), "");
  EXPECT_EQ(rows->text(2, "Cod instructor"), "");
  EXPECT_EQ(rows->text(3, "Disciplina"), "Fizica") << "a value past the fields is left out";
}

// A commit over several files cut short before any file's journal named its super-journal leaves
// the super-journal for good: the next opening of the file it is named after takes it away, but
// not while a journal still names it (that transaction is rolled back through it, and the engine
// removes it then).
TEST_F(DatabaseTest, AnOpeningTakesAwayASuperJournalThatNoJournalNames) {
  namespace fs = std::filesystem;
  const fs::path one = tempDb("opt1"), two = tempDb("opt2");
  const fs::path super = one.string() + "-mj0A1B2C3D";
  auto write = [](const fs::path& at, const std::string& bytes) { std::ofstream(at, std::ios::binary) << bytes; };
  // A journal the engine left: not empty, so it is rolled back (there is nothing in it to put back).
  auto journal = [&](const fs::path& table, bool namesSuper) {
    std::string bytes(512, 'x');
    if (namesSuper) {
      const std::string name = super.string();
      std::uint32_t sum = 0;
      for (const char c : name) sum += static_cast<unsigned char>(c);
      auto number = [&](std::uint32_t v) {
        for (int i = 3; i >= 0; --i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
      };
      number(0);
      bytes += name;
      number(static_cast<std::uint32_t>(name.size()));
      number(sum);
      bytes += std::string("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    }
    write(table.string() + "-journal", bytes);
  };
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "the second file's journal names it" : "no journal names it");
    for (const fs::path& p : {one, two}) {
      fs::remove(p);
      Database db;
      ASSERT_TRUE(db.open(p, true)) << db.error();
      ASSERT_TRUE(db.createTable("t", {"f"})) << db.error();
      ASSERT_TRUE(db.insert("t", {"kept"})) << db.error();
    }
    journal(one, false);
    journal(two, named);
    write(super, one.string() + "-journal" + '\0' + two.string() + "-journal" + '\0');
    {
      Database db;
      ASSERT_TRUE(db.open(one)) << db.error();
      EXPECT_FALSE(fs::exists(one.string() + "-journal")) << "rolled back on the way";
      EXPECT_EQ(fs::exists(super), named);
      ASSERT_TRUE(db.read("t"));
      EXPECT_EQ(db.read("t")->text(0, "f"), "kept");
    }
    {
      Database db;
      ASSERT_TRUE(db.open(two)) << db.error();
      ASSERT_TRUE(db.read("t"));
      EXPECT_EQ(db.read("t")->text(0, "f"), "kept");
    }
    EXPECT_FALSE(fs::exists(two.string() + "-journal"));
    EXPECT_FALSE(fs::exists(super));
  }
}

// The look for left super-journals takes the file's write lock and lets it go again: the opening
// leaves no transaction open, so that another connection writes the file at once and this one
// begins its own.
TEST_F(DatabaseTest, AnOpeningThatLookedForSuperJournalsLeavesNoTransactionOpen) {
  namespace fs = std::filesystem;
  const fs::path one = tempDb("opt1");
  {
    Database db;
    ASSERT_TRUE(db.open(one, true)) << db.error();
    ASSERT_TRUE(db.createTable("t", {"f"})) << db.error();
  }
  const fs::path super = one.string() + "-mj0A1B2C3D";
  std::ofstream(super, std::ios::binary) << "";
  Database db;
  ASSERT_TRUE(db.open(one)) << db.error();
  EXPECT_FALSE(fs::exists(super));
  Database other;
  ASSERT_TRUE(other.open(one)) << other.error();
  EXPECT_TRUE(other.insert("t", {"by another connection"})) << other.error();
  other.close();
  ASSERT_TRUE(db.begin()) << db.error();
  EXPECT_TRUE(db.insert("t", {"by this one"})) << db.error();
  EXPECT_TRUE(db.commit()) << db.error();
  EXPECT_EQ(db.recordCount("t"), 2);
}

// What a program killed in the middle of a change to a table leaves: the change half written into
// the file, the file's earlier pages in its journal beside it.
void leaveHotJournal(const std::filesystem::path& file) {
  const pid_t child = ::fork();
  if (child == 0) {
    sqlite3* db = nullptr;
    // A cache of two pages spills the change into the file before it ends.
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK)
      sqlite3_exec(db, "PRAGMA cache_size=2; BEGIN; UPDATE t SET f = hex(zeroblob(3000));", nullptr, nullptr, nullptr);
    ::_exit(0);  // the transaction never ends
  }
  int status = 0;
  ::waitpid(child, &status, 0);
}

// A table with a second name (a hard link, as a snapshot made with cp -al leaves) is given a name
// of its own before anything changes it in place, and so is a journal a stopped change left beside
// it, which is then settled into the table's own file: the other names keep their bytes, whatever
// the writer.
TEST_F(DatabaseTest, ATableChangedInPlaceLeavesItsSecondNameItsBytes) {
  namespace fs = std::filesystem;
  const fs::path table = tempDb("opt5"), other = tempDb("opt1");
  const fs::path snapshot = folder() / "snapshot";
  struct Writer {
    const char* what;
    std::function<void()> change;
    bool leftJournal;
    bool writes;  // "changed" into the table's first record; else the left journal is only settled
  };
  auto setFirst = [](Database& db, std::string_view schema) {
    ASSERT_TRUE(db.setField("t", 1, "f", "changed", schema)) << db.error();
  };
  const Writer writers[] = {
      {"opened to be changed",
       [&] {
         Database db;
         ASSERT_TRUE(db.openToChange(table)) << db.error();
         setFirst(db, "main");
       },
       false, true},
      {"attached to another table's connection",
       [&] {
         Database db;
         ASSERT_TRUE(db.openToChange(other)) << db.error();
         ASSERT_TRUE(db.attach(table, "day5")) << db.error();
         setFirst(db, "day5");
       },
       false, true},
      {"opened to be changed beside a left journal",
       [&] {
         Database db;
         ASSERT_TRUE(db.openToChange(table)) << db.error();
         setFirst(db, "main");
       },
       true, true},
      {"kept for a step, its left journal settled",
       [&] {
         std::vector<JournalEntry> entries;
         EXPECT_EQ(keepDatabaseFile(folder(), table.filename().string(), entries), std::nullopt);
       },
       true, false},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.what);
    fs::remove_all(snapshot);
    fs::create_directory(snapshot);
    for (const fs::path& p : {table, other}) {
      fs::remove(p);
      Database db;
      ASSERT_TRUE(db.open(p, true)) << db.error();
      ASSERT_TRUE(db.createTable("t", {"f"})) << db.error();
      ASSERT_TRUE(db.insert("t", {"kept"})) << db.error();
    }
    const std::string earlier = test::bytesOfFile(table);
    if (w.leftJournal) leaveHotJournal(table);
    ASSERT_EQ(fs::exists(table.string() + "-journal"), w.leftJournal);
    for (const fs::path& p : fs::directory_iterator(folder()))
      if (p.filename().string().rfind("opt5.db", 0) == 0) fs::create_hard_link(p, snapshot / p.filename());
    const auto kept = test::sha256OfFiles(snapshot);
    w.change();
    EXPECT_EQ(test::sha256OfFiles(snapshot), kept) << "the other names changed";
    for (const fs::path& p : fs::directory_iterator(snapshot)) EXPECT_EQ(fs::hard_link_count(p), 1u) << p;
    if (w.writes) {
      EXPECT_FALSE(fs::exists(table.string() + "-journal"));
    }
    Database db;
    ASSERT_TRUE(db.open(table)) << db.error();
    EXPECT_EQ(db.read("t").value().text(0, "f"), w.writes ? "changed" : "kept");
    if (!w.writes) {
      EXPECT_EQ(test::bytesOfFile(table), earlier) << "the stopped change undone";
    }
  }
}

// One that cannot be given a name of its own (the folder cannot be written) is not opened to be
// changed, nor attached: the reason names it, and nothing is written.
TEST_F(DatabaseTest, ATableThatKeepsItsSecondNameIsNotOpenedToBeChanged) {
  namespace fs = std::filesystem;
  const fs::path data = folder() / "data", table = data / "opt5.db", other = data / "opt1.db";
  fs::create_directory(data);
  for (const fs::path& p : {table, other}) {
    Database db;
    ASSERT_TRUE(db.open(p, true)) << db.error();
    ASSERT_TRUE(db.createTable("t", {"f"})) << db.error();
    ASSERT_TRUE(db.insert("t", {"kept"})) << db.error();
  }
  fs::create_hard_link(table, folder() / "snapshot.db");
  const std::string earlier = test::bytesOfFile(table);
  const std::string refusal = table.string() +
                              " has a second name (a hard link), which a write would change too, and it cannot be "
                              "given a name of its own: .opt5.db.put-back cannot be made: " +
                              std::strerror(EACCES);
  test::runUnprivileged(folder(), [&] {
    ASSERT_EQ(::chmod(data.c_str(), 0555), 0);
    Database db;
    EXPECT_FALSE(db.openToChange(table));
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(db.problem(), refusal);
    ASSERT_TRUE(db.openToChange(other)) << db.error();
    EXPECT_FALSE(db.attach(table, "day5"));
    EXPECT_EQ(db.problem(), refusal);
    ASSERT_EQ(::chmod(data.c_str(), 0755), 0);
  });
  EXPECT_EQ(fs::hard_link_count(table), 2u);
  EXPECT_EQ(test::bytesOfFile(table), earlier);
}

// Only what this process committed counts as its change: a statement that failed or changed no
// record, a transaction rolled back (or left open when the connection closes) wrote nothing of its;
// each committed store counts once, for the file it wrote.
TEST_F(DatabaseTest, OnlyAWriteThisProcessCommittedCounts) {
  namespace fs = std::filesystem;
  const fs::path one = tempDb("one"), two = tempDb("two");
  for (const fs::path& p : {one, two}) {
    Database db;
    ASSERT_TRUE(db.open(p, true)) << db.error();
    ASSERT_TRUE(db.createTable("t", {"f"})) << db.error();
    ASSERT_TRUE(db.insert("t", {"kept"})) << db.error();
  }
  // Another program's connection to the first file holds `lock` while `during` runs.
  static constexpr const char* kWriteLock = "BEGIN IMMEDIATE";
  static constexpr const char* kReadLock = "BEGIN; SELECT * FROM t";
  const auto whileAnotherProgramHolds = [&](const char* lock, const std::function<void()>& during) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(one.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, lock, nullptr, nullptr, nullptr), SQLITE_OK);
    during();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  };
  struct Case {
    const char* name;
    std::function<void(Database& db)> write;
    bool countsOne, countsTwo;
  };
  const Case cases[] = {
      {"a field stored", [](Database& db) { EXPECT_TRUE(db.setField("t", 1, "f", "x")); }, true, false},
      {"a record inserted", [](Database& db) { EXPECT_TRUE(db.insert("t", {"x"})); }, true, false},
      {"a field of no record", [](Database& db) { EXPECT_FALSE(db.setField("t", 99, "f", "x")); }, false, false},
      {"a field of no such field", [](Database& db) { EXPECT_FALSE(db.setField("t", 1, "g", "x")); }, false, false},
      {"a transaction committed",
       [](Database& db) {
         ASSERT_TRUE(db.begin());
         EXPECT_TRUE(db.setField("t", 1, "f", "x"));
         EXPECT_TRUE(db.commit());
       },
       true, false},
      {"a transaction rolled back",
       [](Database& db) {
         ASSERT_TRUE(db.begin());
         EXPECT_TRUE(db.setField("t", 1, "f", "x"));
         EXPECT_TRUE(db.rollback());
       },
       false, false},
      {"a transaction left open when the connection closes",
       [](Database& db) {
         ASSERT_TRUE(db.begin());
         EXPECT_TRUE(db.setField("t", 1, "f", "x"));
         db.close();
       },
       false, false},
      {"a transaction over the connection's own file, named by its schema, committed",
       [](Database& db) {
         ASSERT_TRUE(db.begin());
         EXPECT_TRUE(db.setField("t", 1, "f", "x", "main"));
         EXPECT_TRUE(db.commit());
       },
       true, false},
      {"a transaction over an attached file committed",
       [&](Database& db) {
         ASSERT_TRUE(db.attach(two, "two")) << db.error();
         ASSERT_TRUE(db.begin());
         EXPECT_TRUE(db.setField("t", 1, "f", "x", "two"));
         EXPECT_TRUE(db.commit());
       },
       false, true},
      {"a transaction over both files, the first one rolled back",
       [&](Database& db) {
         ASSERT_TRUE(db.attach(two, "two")) << db.error();
         ASSERT_TRUE(db.begin());
         EXPECT_TRUE(db.setField("t", 1, "f", "x"));
         EXPECT_TRUE(db.rollback());
         ASSERT_TRUE(db.begin());
         EXPECT_TRUE(db.setField("t", 1, "f", "x", "two"));
         EXPECT_TRUE(db.commit());
       },
       false, true},
      {"a record inserted, then a table made, in a transaction",
       [](Database& db) {
         ASSERT_TRUE(db.begin());
         EXPECT_TRUE(db.insert("t", {"x"}));
         EXPECT_TRUE(db.createTable("u", {"g"}));
         EXPECT_TRUE(db.commit());
       },
       true, false},
      {"records inserted together",
       [](Database& db) {
         EXPECT_TRUE(db.insertRows("t", {{"x"}, {"y"}}));
       },
       true, false},
      {"a table made", [](Database& db) { EXPECT_TRUE(db.createTable("v", {"g"})); }, true, false},
      {"a field of an attached file stored outside a transaction",
       [&](Database& db) {
         ASSERT_TRUE(db.attach(two, "two")) << db.error();
         EXPECT_TRUE(db.setField("t", 1, "f", "x", "two"));
       },
       false, true},
      {"a failed statement in a transaction, then its commit",
       [](Database& db) {
         ASSERT_TRUE(db.begin());
         EXPECT_TRUE(db.setField("t", 1, "f", "x"));
         EXPECT_FALSE(db.setField("t", 1, "no such field", "x"));
         EXPECT_FALSE(db.setField("t", 99, "f", "x"));
         EXPECT_TRUE(db.commit());
       },
       true, false},
      {"a transaction left open at a close, then another committed by the same object",
       [&](Database& db) {
         ASSERT_TRUE(db.begin());
         EXPECT_TRUE(db.setField("t", 1, "f", "x"));
         ASSERT_TRUE(db.open(two)) << db.error();
         ASSERT_TRUE(db.begin());
         EXPECT_TRUE(db.setField("t", 1, "f", "x"));
         EXPECT_TRUE(db.commit());
       },
       false, true},
      {"a store while another program holds the file's write lock",
       [&](Database& db) {
         whileAnotherProgramHolds(kWriteLock, [&] {
           EXPECT_FALSE(db.setField("t", 1, "f", "x"));
           EXPECT_NE(db.problem().find("locked by another program"), std::string::npos) << db.problem();
         });
       },
       false, false},
      {"records inserted while another program holds the file's write lock",
       [&](Database& db) {
         whileAnotherProgramHolds(kWriteLock, [&] {
           EXPECT_FALSE(db.insert("t", {"x"}));
           EXPECT_FALSE(db.insertRows("t", {{"x"}, {"y"}}));
         });
       },
       false, false},
      // The commit waits for the reader past the busy timeout, is refused, and the store is rolled back.
      {"a commit refused while another program reads the file, then rolled back",
       [&](Database& db) {
         ASSERT_TRUE(db.begin());
         EXPECT_TRUE(db.setField("t", 1, "f", "x"));
         whileAnotherProgramHolds(kReadLock, [&] {
           EXPECT_FALSE(db.commit());
           EXPECT_NE(db.problem().find("locked by another program"), std::string::npos) << db.problem();
           EXPECT_TRUE(db.rollback());
         });
       },
       false, false},
      {"a commit refused while another program reads the file, then committed once it has read",
       [&](Database& db) {
         ASSERT_TRUE(db.begin());
         EXPECT_TRUE(db.setField("t", 1, "f", "x"));
         whileAnotherProgramHolds(kReadLock, [&] { EXPECT_FALSE(db.commit()); });
         EXPECT_TRUE(db.commit()) << db.error();
       },
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint64_t wasOne = ownChangesNoted(one), wasTwo = ownChangesNoted(two);
    {
      Database db;
      ASSERT_TRUE(db.open(one)) << db.error();
      c.write(db);
    }
    EXPECT_EQ(ownChangesNoted(one) - wasOne, c.countsOne ? 1u : 0u);
    EXPECT_EQ(ownChangesNoted(two) - wasTwo, c.countsTwo ? 1u : 0u);
  }
}

constexpr const char* kLocked = "the file is locked by another program; close it there and try again";

// What the first record's field holds, as another program reads the file.
std::string firstFieldElsewhere(const std::filesystem::path& file) {
  Database other;
  if (!other.open(file)) return "(unopened: " + other.error() + ")";
  const std::optional<TableRows> rows = other.read("t");
  return rows ? rows->text(0, "f") : "(unread: " + other.error() + ")";
}

// A transaction holds the file's write lock from its begin to its end: the table a store takes as
// the state it is made over, before it writes, is one no other program writes to meanwhile, and
// taking that state (which reads the file) lets go of no lock.
TEST_F(DatabaseTest, ATransactionHoldsTheWriteLockFromItsBegin) {
  const std::filesystem::path file = tempDb("t");
  {
    Database made;
    ASSERT_TRUE(made.open(file, true)) << made.error();
    ASSERT_TRUE(made.createTable("t", {"f"})) << made.error();
    ASSERT_TRUE(made.insert("t", {"first"})) << made.error();
  }
  Database db;
  ASSERT_TRUE(db.open(file)) << db.error();
  ASSERT_TRUE(db.read("t")) << db.error();
  ASSERT_TRUE(db.begin()) << db.error();
  EXPECT_FALSE(test::writeLockFree(file)) << "another program could write before the transaction's first write";
  ASSERT_TRUE(db.setField("t", 1, "f", "second")) << db.error();
  EXPECT_FALSE(test::writeLockFree(file)) << "another program could write in the middle of the store";
  ASSERT_TRUE(db.rollback()) << db.error();
  EXPECT_TRUE(test::writeLockFree(file));
}

// A store that did not go in, refused by another program's lock (its write lock at the store's
// begin, its read of the file past the busy timeout at the commit) or failed on its own, is told as
// not stored, in the planner's words for a lock, and leaves the file as it was and free: another
// program writes it at once, and the next store through the same connection is committed.
TEST_F(DatabaseTest, AStoreThatDidNotGoInLeavesTheFileFreeForTheNextStore) {
  struct Case {
    const char* name;
    std::optional<test::TableLock> lock;  // another program's, while the store is tried
    std::function<bool(Database&)> store;
  };
  const auto field = [](Database& db) { return db.setField("t", 1, "f", "refused"); };
  const Case cases[] = {
      {"a field stored outside a transaction while another program reads the file", test::TableLock::Read, field},
      {"a field stored outside a transaction while another program holds the write lock", test::TableLock::Write,
       field},
      {"records inserted while another program reads the file", test::TableLock::Read,
       [](Database& db) { return db.insertRows("t", {{"x"}, {"y"}}); }},
      {"a transaction whose commit another program's read kept out, rolled back", test::TableLock::Read,
       [](Database& db) {
         EXPECT_TRUE(db.begin()) << db.error();
         EXPECT_TRUE(db.setField("t", 1, "f", "refused")) << db.error();
         const bool committed = db.commit();
         const std::string why = db.problem();
         EXPECT_TRUE(db.rollback()) << db.error();
         EXPECT_EQ(why, kLocked);
         return committed;
       }},
      {"a field of no record", std::nullopt, [](Database& db) { return db.setField("t", 99, "f", "refused"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = tempDb("t");
    std::filesystem::remove(file);
    {
      Database made;
      ASSERT_TRUE(made.open(file, true)) << made.error();
      ASSERT_TRUE(made.createTable("t", {"f"})) << made.error();
      ASSERT_TRUE(made.insert("t", {"kept"})) << made.error();
    }
    Database db;
    ASSERT_TRUE(db.open(file)) << db.error();
    const std::uint64_t noted = ownChangesNoted(file);
    if (c.lock) {
      test::TableLockElsewhere lock(file, *c.lock);
      ASSERT_TRUE(lock.held());
      EXPECT_FALSE(c.store(db)) << "told as stored";
      EXPECT_EQ(db.problem(), kLocked);
      ASSERT_TRUE(lock.letGo());
    } else {
      EXPECT_FALSE(c.store(db)) << "told as stored";
    }
    EXPECT_TRUE(test::writeLockFree(file)) << "the store left the file locked";
    EXPECT_EQ(firstFieldElsewhere(file), "kept");
    EXPECT_EQ(db.recordCount("t"), 1);
    EXPECT_EQ(ownChangesNoted(file), noted);
    EXPECT_TRUE(db.setField("t", 1, "f", "stored")) << db.error();
    EXPECT_EQ(firstFieldElsewhere(file), "stored") << "the next store was not committed";
    EXPECT_EQ(ownChangesNoted(file), noted + 1);
  }
}

}  // namespace
}  // namespace kv
