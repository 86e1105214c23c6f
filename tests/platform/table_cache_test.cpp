// The records kept between two reads of a table are given again only while the file is
// unchanged: every kind of edit is seen at the next read, also one made within one tick of the
// file system's clock, when the size and the times of the file stay as they were.

#include "platform/table_cache.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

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

// The cache holds at most its number of tables; the one used longest ago gives way.
TEST_F(TableCacheTest, KeepsAtMostItsNumberOfTables) {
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
