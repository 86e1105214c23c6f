// A loading pass takes a table from memory only while its file is as the last pass read it, or as
// this process's own store left it (the store keeps the records it committed, where the file's
// stamp can tell them: the tests stand in a clock whose ticks end at once): a table edited
// between two passes by another program is read again, and every value the loaders fill is filled
// again from the kept records, so that what a step changed in the school data does not outlive the
// next pass.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/chain_loaders.h"
#include "data/input_tables.h"
#include "data/options_tables.h"
#include "platform/database.h"
#include "platform/table_cache.h"
#include "support/file_clock.h"
#include "support/file_digests.h"
#include "support/identities.h"
#include "support/pipe_guard.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

struct Pass {
  std::unique_ptr<SchoolData> data = std::make_unique<SchoolData>();
  ControlState control;
  std::vector<std::string> opened;
  std::string messages;
};

// One pass of the full chain (phase I's route) into the pass's school data; the files read anew.
std::uint64_t runPass(Pass& p, const fs::path& folder) {
  const std::uint64_t before = TableCache::ofProcess().reads();
  p.opened.clear();
  p.messages.clear();
  p.control.stare = starefaza1;
  DataChainHost host(
      *p.data, p.control, folder, [&p](std::string_view w) { p.opened.emplace_back(w); },
      [&p](const LoadResult& r) { p.messages += r.text(); });
  runLoadingPass(p.control, host);
  return TableCache::ofProcess().reads() - before;
}

long long firstId(const fs::path& folder, const InputTable& t) {
  Database db;
  EXPECT_TRUE(db.open(t.path(folder)));
  auto rows = db.read(t.table);
  return rows && rows->count() > 0 ? rows->ids.front() : 0;
}

// Writes one field of record 1 the way each writer of the program does, and the way another
// program would.
using Writer =
    std::function<void(const fs::path& folder, const InputTable& t, const std::string& field, const std::string& text)>;

void throughDatabase(const fs::path& folder, const InputTable& t, const std::string& field, const std::string& text) {
  Database db;
  ASSERT_TRUE(db.open(t.path(folder)));
  ASSERT_TRUE(db.setField(t.table, firstId(folder, t), field, text)) << db.error();
}

void throughOptionsSteps(const fs::path& folder, const InputTable& t, const std::string& field,
                         const std::string& text) {
  int day = 0;
  for (int d = 1; d <= 6; ++d)
    if (&optionsTable(d) == &t) day = d;
  ASSERT_NE(day, 0) << t.baseName << " is no options table";
  std::string message;
  ASSERT_TRUE(storeOptionsFields(folder, {{day, firstId(folder, t), field, text}}, message)) << message;
}

void throughAnotherProgram(const fs::path& folder, const InputTable& t, const std::string& field,
                           const std::string& text) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(t.path(folder).c_str(), &other), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  const std::string sql = "UPDATE " + Database::quoteIdentifier(t.table) + " SET " + Database::quoteIdentifier(field) +
                          " = ?1 WHERE \"_rowid\" = ?2";
  ASSERT_EQ(sqlite3_prepare_v2(other, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
  sqlite3_bind_text(st, 1, text.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(st, 2, firstId(folder, t));
  EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
  sqlite3_finalize(st);
  sqlite3_close(other);
}

void throughANewFile(const fs::path& folder, const InputTable& t, const std::string& field, const std::string& text) {
  Database db;
  ASSERT_TRUE(db.open(t.path(folder)));
  auto rows = db.read(t.table);
  ASSERT_TRUE(rows);
  db.close();
  rows->rows.front()[static_cast<std::size_t>(rows->fieldIndex(field))] = text;
  ASSERT_TRUE(writeInputTable(folder, t, rows->rows, false).ok);
}

TEST(LoadingPassRereads, ATableEditedBetweenTwoPassesIsReadAgain) {
  const test::FileClockAs settled(FileClock::Settled);  // every stamp tells, as a moment after the change
  test::SampleDataFolder school("medium");
  if (!test::handlesIn(school.path())) GTEST_SKIP() << test::kNoStampsWithoutHandles;
  Pass p;
  EXPECT_EQ(runPass(p, school.path()), 20u) << "the first pass reads every table of its route";
  ASSERT_EQ(p.opened, std::vector<std::string>{"frmalgoritmf5"}) << p.messages;
  EXPECT_EQ(runPass(p, school.path()), 0u) << "an unchanged table is read again";

  struct Case {
    const char* name;
    const char* table;
    const char* field;
    Writer write;
    std::function<std::string(const SchoolData&)> loaded;  // the value the edit reaches
    bool byThisProcess;                                    // its store kept the records it left: none is read again
  };
  const Case cases[] = {
      {"an instructor's name, by the program", "inst", "Numele", throughDatabase,
       [](const SchoolData& d) { return d.numeinstructori(1); }, true},
      {"a free hour, by the program", "oz3", "hour2", throughDatabase,  // record 1 is instructor 3's
       [](const SchoolData& d) { return d.disponibilitate(3, 3, 2).toText(); }, true},
      {"an option cell, by the options steps", "opt2", "c1", throughOptionsSteps,
       [](const SchoolData& d) { return std::to_string(d.optzi2(1, 1)); }, true},
      {"hours of an instructor in a class, by another program", "rep", "c1", throughAnotherProgram,
       [](const SchoolData& d) { return std::to_string(d.repartizareore(1, 1)); }, false},
      {"a coupling, in a table written afresh", "tbcup", "Name", throughANewFile,
       [](const SchoolData& d) { return d.cuplajnume(1).toText(); }, false},
      {"the junctions, by another program", "cond1", "Junctions (y/n)", throughAnotherProgram,
       [](const SchoolData& d) { return d.jonctiuni(1); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const InputTable& t = inputTable(c.table);
    // Twice, the second right after the first: a second edit within the same moment as the
    // first must not pass for it.
    for (const char* value : {"1", "0"}) {
      c.write(school.path(), t, c.field, value);
      EXPECT_EQ(runPass(p, school.path()), c.byThisProcess ? 0u : 1u);
      EXPECT_EQ(c.loaded(*p.data), value);
    }
  }
  EXPECT_EQ(runPass(p, school.path()), 0u);

  // What the passes left is what a first pass of a fresh program reads from the files.
  TableCache::ofProcess().clear();
  Pass fresh;
  runPass(fresh, school.path());
  EXPECT_TRUE(*fresh.data == *p.data);
  EXPECT_EQ(fresh.messages, p.messages);
}

// A pipe in place of a table is refused by name, at once, at a first pass and at a pass after the
// table was kept: opening a pipe to read would wait for a writer for ever.
TEST(LoadingPassRereads, APipeInPlaceOfATableIsRefusedAtOnce) {
  test::SampleDataFolder school("medium");
  for (const char* table : {"date", "rep"}) {
    const fs::path file = inputTable(table).path(school.path());
    const fs::path saved = school.path() / "saved.db";
    fs::copy_file(file, saved, fs::copy_options::overwrite_existing);
    for (const bool kept : {false, true}) {
      SCOPED_TRACE(std::string(table) + (kept ? ", after a pass kept it" : ", at a first pass"));
      fs::remove(file);
      fs::copy_file(saved, file);
      TableCache::ofProcess().clear();
      Pass p;
      if (kept) {
        ASSERT_EQ(runPass(p, school.path()), 20u);
      }
      test::putPipeAt(file);
      test::endsAtOnce(file, [&] { runPass(p, school.path()); });
      EXPECT_TRUE(p.opened.empty());
      const std::string refusal = std::string(table) + ".db: what stands at " + file.string() +
                                  " is not a regular file (a link, a folder or a pipe); move it out of the data "
                                  "folder.";
      EXPECT_NE(p.messages.find(refusal), std::string::npos) << p.messages;
    }
    fs::remove(file);
    fs::rename(saved, file);
  }
}

// What is no regular file is refused before it is opened, as a table that cannot be read: a pipe
// an ordinary user may only read (SQLite, refused the opening to write, would open it to read and
// wait), and a device, which would read as an empty database.
TEST(LoadingPassRereads, WhatIsNoRegularFileIsRefusedUnopened) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool asUser;
  };
  const Case cases[] = {
      {"a pipe that may only be read",
       [](const fs::path& f) {
         test::putPipeAt(f);
         fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       true},
      {"a link to a device",
       [](const fs::path& f) {
         fs::remove(f);
         fs::create_symlink("/dev/null", f);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::SampleDataFolder school("medium");
    const fs::path file = inputTable("rep").path(school.path());
    c.make(file);
    auto pass = [&] {
      TableCache::ofProcess().clear();
      Pass p;
      test::endsAtOnce(file, [&] { runPass(p, school.path()); });
      EXPECT_TRUE(p.opened.empty());
      EXPECT_NE(p.messages.find("rep.db: what stands at " + file.string() +
                                " is not a regular file (a link, a folder or a pipe); move it out of the data folder."),
                std::string::npos)
          << p.messages;
    };
    if (c.asUser)
      test::runUnprivileged(school.path(), pass);
    else
      pass();
  }
}

// SQLite opens the names beside a table (its rollback journal, or a write-ahead log and the log's
// index) whenever it finds something there. What is no regular file there is refused before the
// table is opened, naming it, by a pass (at first, and after one kept the table) and by the
// program's start: a pipe would block both for ever. Of a table that is a link, SQLite keeps them
// beside the file the link leads to, and that is where they are looked at.
TEST(LoadingPassRereads, WhatStandsWhereATablesJournalGoesIsRefusedAtOnce) {
  struct Case {
    const char* suffix;
    const char* what;
    std::function<void(const fs::path&)> make;
    bool linked;  // rep.db a link to target.db in another folder
  };
  const auto pipe = [](const fs::path& f) { test::putPipeAt(f); };
  const Case cases[] = {
      {"-journal", "a pipe", pipe, false},
      {"-journal", "a link to a journal outside",
       [](const fs::path& f) { fs::create_symlink(fs::temp_directory_path() / "kvartelo-no-such-journal", f); }, false},
      {"-journal", "a folder", [](const fs::path& f) { fs::create_directory(f); }, false},
      {"-wal", "a pipe", pipe, false},
      {"-shm", "a pipe", pipe, false},
      {"-journal", "a pipe beside the target of the table, a link", pipe, true},
  };
  test::SampleDataFolder school("medium");
  test::TempFolder elsewhere;
  const InputTable& rep = inputTable("rep");
  const fs::path table = rep.path(school.path());
  for (const Case& c : cases)
    for (const bool kept : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + " at " + c.suffix + (kept ? ", after a pass kept the table" : ""));
      const fs::path target = elsewhere.path() / "target.db";
      if (c.linked) {
        fs::rename(table, target);
        fs::create_symlink(target, table);
      }
      const fs::path beside = (c.linked ? fs::canonical(target) : table).string() + c.suffix;
      TableCache::ofProcess().clear();
      Pass p;
      if (kept) {
        ASSERT_EQ(runPass(p, school.path()), 20u);
      }
      c.make(beside);
      const auto before = test::sha256OfFiles(school.path());
      const std::string told = "rep.db: what stands at " + beside.string() +
                               ", where the database engine keeps the file's journal, is not a regular file (a link, "
                               "a folder or a pipe); move it out of the data folder.";
      LoadResult start;
      test::endsAtOnce(beside, [&] {
        runPass(p, school.path());
        start = createInputDatabase(school.path());
      });
      EXPECT_TRUE(p.opened.empty());
      EXPECT_NE(p.messages.find(told), std::string::npos) << p.messages;
      EXPECT_EQ(start.text(), told + "\n");
      EXPECT_EQ(test::sha256OfFiles(school.path()), before);
      fs::remove_all(beside);
      runPass(p, school.path());
      EXPECT_EQ(p.messages, "") << "gone, it stops nothing";
      EXPECT_FALSE(p.opened.empty());
      if (c.linked) {
        fs::remove(table);
        fs::rename(target, table);
      }
    }
}

// The general data loader writes "0" over an afternoon of one blank: the next pass takes the table
// as that store left it, with no read of its file.
TEST(LoadingPassRereads, TheLoadersOwnWriteIsTakenAsItLeftTheTable) {
  const test::FileClockAs settled(FileClock::Settled);  // every stamp tells, as a moment after the change
  test::SampleDataFolder school("small-morning-only");
  if (!test::handlesIn(school.path())) GTEST_SKIP() << test::kNoStampsWithoutHandles;
  const InputTable& t = inputTable("date");
  throughDatabase(school.path(), t, std::string(fld::afternoonHours), " ");
  Pass p;
  runPass(p, school.path());
  EXPECT_EQ(p.data->nroreda, 0);
  EXPECT_EQ(runPass(p, school.path()), 0u) << "date.db, as the loader left it";
  EXPECT_EQ(p.data->nroreda, 0);
  Database db;
  ASSERT_TRUE(db.open(t.path(school.path())));
  EXPECT_EQ(db.read(t.table)->text(0, fld::afternoonHours), "0");
}

// The steps change the school data between passes (hours are counted down as they are placed,
// options filled in): a pass whose tables all come from memory fills every value again.
TEST(LoadingPassRereads, WhatAStepChangedIsLoadedAgainFromMemory) {
  const test::FileClockAs settled(FileClock::Settled);  // every stamp tells, as a moment after the change
  test::SampleDataFolder school("medium");
  Pass p;
  const std::size_t tables = runPass(p, school.path());
  const SchoolData loaded = *p.data;

  SchoolData& d = *p.data;
  d.nrzile = 9;
  d.codinstructori(3) = "x";
  d.numecolective(2) = "x";
  d.repartizareore.fill(1);
  d.jonctiuni(4) = "x";
  d.grupeconcomitente(1, 1) = 99;
  d.disponibilitate(300, 2, 5) = Variant::fromText("n");  // an instructor number no record names
  d.disponibilitate(1, 4, 1) = Variant::fromText("n");
  d.optzi3.fill(7);
  d.cuplajcod(2) = Variant::fromNumber(999);
  d.optionalcod(400) = Variant::fromText("x");
  EXPECT_FALSE(d == loaded);

  // Where no stamp tells a file unchanged (no file handles), each table is read from its file.
  EXPECT_EQ(runPass(p, school.path()), test::handlesIn(school.path()) ? 0u : tables);
  EXPECT_TRUE(d == loaded);
}

}  // namespace
}  // namespace kv
