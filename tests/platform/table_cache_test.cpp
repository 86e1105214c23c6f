// The records kept between two reads of a table are given again only while the file is
// unchanged: every kind of edit is seen at the next read, also one that leaves the size and the
// times of the file as they were. A file that changed within the tick of the file system's clock
// that still runs has no stamp: a later change in that tick could leave every part of it whole.
// The tests stand in a clock whose ticks end at once, and one that never moves on.

#include "platform/table_cache.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/file_clock.h"
#include "support/file_digests.h"
#include "support/identities.h"
#include "support/pipe_guard.h"
#include "support/table_cache_reads.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

class TableCacheTest : public test::TempFolderTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(db_.open(file(), true));
    ASSERT_TRUE(db_.createTable("t", {"a"}));
    ASSERT_TRUE(db_.insert("t", {"first"}));
    db_.close();
  }
  fs::path file() const { return folder() / "t.db"; }

  // Each stamp is taken once the tick of the change before it has ended: the stamps tell.
  const test::FileClockAs clock_{FileClock::Settled};

  // Field "a" of the only record, through the cache; counts the reads of the file.
  std::string read(TableCache& cache) {
    auto rows = test::readThrough(cache, file(), "t");
    return rows && rows->count() == 1 ? rows->text(0, "a") : "(unreadable)";
  }

  Database db_;
};

// Each edit keeps the file's size (SQLite writes whole pages) and, under the frozen clock, its
// times; each must be read at the next call, and a call after it must come from memory.
TEST_F(TableCacheTest, AnEditWithinOneTickIsReadAgain) {
  if (!test::handlesIn(folder())) GTEST_SKIP() << test::kNoStampsWithoutHandles;
  struct Edit {
    const char* name;
    std::function<void(const std::string&)> write;
  };
  const Edit edits[] = {
      {"through this program's database access",
       [&](const std::string& v) {
         Database db;
         ASSERT_TRUE(db.open(file()));
         ASSERT_TRUE(db.setField("t", 1, "a", v));
       }},
      {"through the program's access, the file attached to another",
       [&](const std::string& v) {
         Database db;
         ASSERT_TRUE(db.open(folder() / "other.db", true));
         ASSERT_TRUE(db.attach(file(), "day"));
         ASSERT_TRUE(db.begin());
         ASSERT_TRUE(db.setField("t", 1, "a", v, "day"));
         ASSERT_TRUE(db.commit());
       }},
      {"through a connection that does not count its writes (another program)",
       [&](const std::string& v) {
         sqlite3* other = nullptr;
         ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
         const std::string sql = "UPDATE t SET a = '" + v + "'";
         EXPECT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
         sqlite3_close(other);
       }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    TableCache cache(8, test::frozenClockStamp);
    EXPECT_EQ(read(cache), "first");
    const auto size = fs::file_size(file());
    // Twice within the tick: the second edit must not pass for the first.
    for (const std::string v : {"second", "third"}) {
      e.write(v);
      ASSERT_EQ(fs::file_size(file()), size);
      const auto reads = cache.reads();
      EXPECT_EQ(read(cache), v);
      EXPECT_EQ(cache.reads(), reads + 1);
      EXPECT_EQ(read(cache), v);
      EXPECT_EQ(cache.reads(), reads + 1) << "an unchanged file is read again";
    }
    e.write("first");
  }
}

// Within the tick of a file's last change, another machine's copy of the same size and change
// counter written over it in place leaves every part of the stamp whole: no records are given from
// memory for such a stamp. A clock that never moves on stands in for the tick that still runs.
TEST_F(TableCacheTest, NoRecordsAreGivenForAStampTakenWithinTheTickOfAChange) {
  const fs::path other = folder() / "other.db";
  {
    Database db;
    ASSERT_TRUE(db.open(other, true));
    ASSERT_TRUE(db.createTable("t", {"a"}));
    ASSERT_TRUE(db.insert("t", {"other"}));
  }
  const std::string copy = test::bytesOfFile(other);
  ASSERT_EQ(copy.size(), fs::file_size(file()));
  const test::FileClockAs frozen(FileClock::Frozen);
  TableCache cache(8);
  EXPECT_EQ(read(cache), "first");
  std::ofstream(file(), std::ios::binary | std::ios::trunc) << copy;
  EXPECT_EQ(read(cache), "other");
  EXPECT_EQ(cache.reads(), 2u);
}

// A file replaced by another (a new import, a table written afresh and put in place) is
// another file, even with the same size, the same times and the same change counter.
TEST_F(TableCacheTest, AFileReplacedByAnotherIsReadAgain) {
  // Made the way the first was, before the first read, so that its writes are counted already.
  const fs::path made = folder() / "made.db";
  {
    Database db;
    ASSERT_TRUE(db.open(made, true));
    ASSERT_TRUE(db.createTable("t", {"a"}));
    ASSERT_TRUE(db.insert("t", {"other"}));
  }
  TableCache cache(8, test::frozenClockStamp);
  EXPECT_EQ(read(cache), "first");
  const auto size = fs::file_size(file());
  fs::rename(made, file());
  ASSERT_EQ(fs::file_size(file()), size);
  EXPECT_EQ(read(cache), "other");
}

// What cannot be stamped is read at every call: a missing file (then the read says why), a
// file that is no database, and one in write-ahead mode, whose changes lie in another file.
TEST_F(TableCacheTest, WhatCannotBeStampedIsReadEachTime) {
  TableCache cache;
  {
    Database db;
    ASSERT_TRUE(db.open(file()));
    ASSERT_TRUE(db.setField("t", 1, "a", "wal"));
  }
  sqlite3* wal = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &wal), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(wal, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(stampOf(file()));
  EXPECT_EQ(read(cache), "wal");
  EXPECT_EQ(read(cache), "wal");
  EXPECT_EQ(cache.reads(), 2u);
  sqlite3_close(wal);

  fs::remove(file());
  std::ofstream(file()) << "a\nfirst\n";
  EXPECT_FALSE(stampOf(file()));
  EXPECT_EQ(read(cache), "(unreadable)");
  fs::remove(file());
  EXPECT_EQ(read(cache), "(unreadable)");
  EXPECT_EQ(cache.reads(), 4u);
  EXPECT_EQ(cache.size(), 0u);
}

// The fields of a stamp that differ between two stamps.
std::vector<std::string> differing(const FileStamp& a, const FileStamp& b) {
  auto same = [](const std::timespec& x, const std::timespec& y) {
    return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec;
  };
  std::vector<std::string> out;
  if (a.file != b.file) out.emplace_back("file");
  if (a.size != b.size) out.emplace_back("size");
  if (!same(a.modified, b.modified)) out.emplace_back("modified");
  if (!same(a.changed, b.changed)) out.emplace_back("changed");
  if (a.changeCounter != b.changeCounter) out.emplace_back("changeCounter");
  return out;
}

struct stat statOf(const fs::path& f) {
  struct stat st {};
  EXPECT_EQ(::stat(f.c_str(), &st), 0) << f;
  return st;
}

void setModified(const fs::path& f, const std::timespec& t) {
  const std::timespec times[2] = {{0, UTIME_OMIT}, t};
  ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), times, 0), 0) << f;
}

// The bytes of `from` written over `to` in place: the same inode, and no write of this process's
// database access.
void copyInPlace(const fs::path& from, const fs::path& to) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out << in.rdbuf();
}

// Each field of the stamp alone tells an edit: the stamper holds the fields the edit would also
// move at the values of the first reading (an edit within one tick of the clock, a commit that
// SQLite's counter leaves as it was), so that the field named is the only one that differs.
TEST_F(TableCacheTest, EachFieldOfTheStampAloneTellsAnEdit) {
  if (!test::handlesIn(folder())) GTEST_SKIP() << test::kNoStampsWithoutHandles;
  enum Held : unsigned { kNone = 0, kModified = 1, kChanged = 2, kCounter = 4 };
  // Made the way the table was, so with the same change counter; "long" spills into a page more.
  auto made = [&](const std::string& name, const std::string& value) {
    const fs::path f = folder() / name;
    fs::remove(f);
    Database db;
    EXPECT_TRUE(db.open(f, true));
    EXPECT_TRUE(db.createTable("t", {"a"}));
    EXPECT_TRUE(db.insert("t", {value}));
    return f;
  };
  const std::string longValue(6000, 'x');
  struct Case {
    const char* field;
    const char* edit;
    unsigned held;
    std::function<std::string()> write;  // the value the table holds after the edit
  };
  const Case cases[] = {
      {"size", "a larger database with the table's change counter copied over it, its modification time put back",
       kChanged,
       [&] {
         const std::timespec was = statOf(file()).st_mtim;
         copyInPlace(made("long.db", longValue), file());
         setModified(file(), was);
         return longValue;
       }},
      {"modified", "a database of the same size and counter copied over it with its own modification time", kChanged,
       [&] {
         const fs::path other = made("other.db", "other");
         setModified(other, std::timespec{946'684'800, 0});
         copyInPlace(other, file());
         setModified(file(), statOf(other).st_mtim);
         return std::string("other");
       }},
      {"changed", "a database of the same size and counter copied over it, its modification time put back", kNone,
       [&] {
         const fs::path other = made("other.db", "other");
         const struct stat was = statOf(file());
         // The status-change time moves with the clock's tick: copy again until one has passed.
         auto sameTick = [&] {
           const std::timespec t = statOf(file()).st_ctim;
           return t.tv_sec == was.st_ctim.tv_sec && t.tv_nsec == was.st_ctim.tv_nsec;
         };
         int tries = 0;
         do {
           std::this_thread::sleep_for(std::chrono::milliseconds(5));
           copyInPlace(other, file());
           setModified(file(), was.st_mtim);
         } while (sameTick() && ++tries < 200);
         return std::string("other");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + ": " + c.edit);
    fs::remove(file());
    SetUp();
    auto first = std::make_shared<std::optional<FileStamp>>();
    const TableCache::Stamper stamper = [first, held = c.held](const fs::path& f) {
      std::optional<FileStamp> s = stampOf(f);
      if (!s) return s;
      if (!*first) *first = s;
      if (held & kModified) s->modified = (*first)->modified;
      if (held & kChanged) s->changed = (*first)->changed;
      if (held & kCounter) s->changeCounter = (*first)->changeCounter;
      return s;
    };
    TableCache cache(8, stamper);
    EXPECT_EQ(read(cache), "first");
    ASSERT_TRUE(*first);
    const FileStamp kept = **first;
    const std::string value = c.write();
    const std::optional<FileStamp> now = stamper(file());
    ASSERT_TRUE(now);
    EXPECT_EQ(differing(kept, *now), std::vector<std::string>{c.field});
    EXPECT_EQ(read(cache), value);
    EXPECT_EQ(cache.reads(), 2u);
    EXPECT_EQ(read(cache), value);
    EXPECT_EQ(cache.reads(), 2u) << "an unchanged file is read again";
  }
}

// A kept table whose file can no longer be stamped is read anew, never given from memory: the
// file switched to write-ahead mode by another program (its changes then lie in the log), deleted,
// or replaced by a file that is no database or by a pipe (which must not block the read).
TEST_F(TableCacheTest, AKeptTableThatCanNoLongerBeStampedIsReadAgain) {
  if (!test::handlesIn(folder())) GTEST_SKIP() << test::kNoStampsWithoutHandles;
  sqlite3* wal = nullptr;  // kept open, so that the change stays in the log
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string value;
  };
  const Case cases[] = {
      {"switched to write-ahead mode by another program",
       [&] {
         ASSERT_EQ(sqlite3_open(file().c_str(), &wal), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(wal, "PRAGMA journal_mode=WAL; UPDATE t SET a = 'wal'", nullptr, nullptr, nullptr),
                   SQLITE_OK);
       },
       "wal"},
      {"deleted", [&] { fs::remove(file()); }, "(unreadable)"},
      {"replaced by a file that is no database",
       [&] {
         fs::remove(file());
         std::ofstream(file()) << "a\nfirst\n";
       },
       "(unreadable)"},
      {"replaced by a pipe", [&] { test::putPipeAt(file()); }, "(unreadable)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file());
    SetUp();
    TableCache cache(8, test::frozenClockStamp);
    EXPECT_EQ(read(cache), "first");
    ASSERT_EQ(cache.size(), 1u);
    c.make();
    test::endsAtOnce(file(), [&] {
      EXPECT_EQ(read(cache), c.value);
      EXPECT_EQ(read(cache), c.value);
    });
    EXPECT_EQ(cache.reads(), 3u);
    EXPECT_EQ(cache.size(), 0u);
    sqlite3_close(wal);
    wal = nullptr;
  }
}

// Where the file system gives no handle and keeps no birth time, a new file on the inode of a
// removed one shows its identity: such a file has no stamp, and is read anew each time, also when
// the new file is of the same size and change counter and the clock did not move on.
TEST_F(TableCacheTest, AFileWhoseIdentityIsUnsureIsReadAnewEachTime) {
  const test::IdentitiesWithoutHandles fileSystem(true);
  EXPECT_FALSE(stampOf(file()));
  TableCache cache(8, test::frozenClockStamp);
  EXPECT_EQ(read(cache), "first");
  // Made the way the table was, so of its size and change counter; the table's inode freed last.
  const fs::path other = folder() / "other.db";
  {
    Database db;
    ASSERT_TRUE(db.open(other, true));
    ASSERT_TRUE(db.createTable("t", {"a"}));
    ASSERT_TRUE(db.insert("t", {"other"}));
  }
  const std::string bytes = test::bytesOfFile(other);
  fs::remove(file());
  std::ofstream(file(), std::ios::binary) << bytes;
  EXPECT_EQ(read(cache), "other");
  EXPECT_EQ(read(cache), "other");
  EXPECT_EQ(cache.reads(), 3u);
}

// The cache holds at most its number of tables; the one used longest ago gives way.
TEST_F(TableCacheTest, KeepsAtMostItsNumberOfTables) {
  if (!test::handlesIn(folder())) GTEST_SKIP() << test::kNoStampsWithoutHandles;
  TableCache cache(2);
  std::vector<fs::path> files;
  for (int k = 0; k < 3; ++k) {
    files.push_back(folder() / ("f" + std::to_string(k) + ".db"));
    fs::copy_file(file(), files.back());
  }
  auto readAt = [&](int k) {
    cache.rows(files[static_cast<std::size_t>(k)], "t", [&]() -> std::optional<TableRows> {
      Database db;
      if (!db.open(files[static_cast<std::size_t>(k)])) return std::nullopt;
      return db.read("t");
    });
  };
  readAt(0);
  readAt(1);
  readAt(0);  // from memory: 1 is now the one used longest ago
  readAt(2);  // takes the place of 1
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(cache.reads(), 3u);
  readAt(0);
  readAt(2);
  EXPECT_EQ(cache.reads(), 3u);
  readAt(1);
  EXPECT_EQ(cache.reads(), 4u);
}

}  // namespace
}  // namespace kv
