#include "input/table_options_cells.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "data/input_tables.h"
#include "platform/database.h"
#include "support/file_digests.h"
#include "support/pipe_guard.h"
#include "support/table_lock_elsewhere.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace kv {
namespace {

class TableOptionsCellsTest : public test::TempFolderTest {
 protected:
  // The six options tables as a new data folder delivers them.
  void SetUp() override {
    for (int d = 1; d <= 6; ++d) {
      const InputTable& t = optionsTable(d);
      ASSERT_TRUE(writeInputTable(folder(), t, blankRecords(t, 1, t.deliveredRows)).ok);
    }
  }

  TableRows rowsOf(int day) {
    Database db;
    EXPECT_TRUE(db.open(optionsTable(day).path(folder())));
    auto rows = db.read(optionsTable(day).table);
    EXPECT_TRUE(rows.has_value());
    return rows ? *rows : TableRows{};
  }
};

TEST_F(TableOptionsCellsTest, WrittenCellsReachTheirRecordAndFieldOnlyWhenStored) {
  TableOptionsCells cells(folder());
  cells.setText(5, 6, 3, "500");  // Friday, hour row 7, class 3
  cells.setText(1, 0, 80, "205");
  EXPECT_EQ(cells.text(5, 6, 3), "500");
  EXPECT_EQ(rowsOf(5).text(6, "c3"), "");  // nothing reaches the table before the store
  ASSERT_TRUE(cells.store()) << cells.message();

  TableRows friday = rowsOf(5);
  EXPECT_EQ(friday.text(6, "c3"), "500");
  for (std::size_t r = 0; r < friday.count(); ++r)
    if (r != 6) {
      EXPECT_EQ(friday.text(r, "c3"), "") << "record " << r + 1;
    }
  EXPECT_EQ(friday.text(6, "c2"), "");
  EXPECT_EQ(friday.text(6, "c4"), "");
  EXPECT_EQ(rowsOf(1).text(0, "c80"), "205");
  EXPECT_EQ(rowsOf(4).text(6, "c3"), "");
}

TEST_F(TableOptionsCellsTest, EqualEmptyRecordsStayApart) {
  // Two records whose every field is empty: a cell written into the second stays in it.
  const InputTable& t = optionsTable(2);
  ASSERT_TRUE(writeInputTable(folder(), t, {{}, {}, {}}).ok);
  TableOptionsCells cells(folder());
  cells.setText(2, 1, 7, "12");
  ASSERT_TRUE(cells.store()) << cells.message();
  TableRows rows = rowsOf(2);
  ASSERT_EQ(rows.count(), 3u);
  EXPECT_EQ(rows.text(0, "c7"), "");
  EXPECT_EQ(rows.text(1, "c7"), "12");
  EXPECT_EQ(rows.text(2, "c7"), "");
}

TEST_F(TableOptionsCellsTest, EmptyTextEmptiesACellAndANewObjectReadsTheTable) {
  {
    TableOptionsCells cells(folder());
    cells.setText(3, 13, 1, "401");
    ASSERT_TRUE(cells.store());
  }
  TableOptionsCells cells(folder());
  EXPECT_EQ(cells.text(3, 13, 1), "401");
  cells.setText(3, 13, 1, "");
  ASSERT_TRUE(cells.store());
  EXPECT_EQ(rowsOf(3).text(13, "c1"), "");
}

TEST_F(TableOptionsCellsTest, CellsOutsideTheGridAreAFaultOfTheCaller) {
  TableOptionsCells cells(folder());
  for (auto [d, r, c] : {std::tuple{0, 0, 1}, {7, 0, 1}, {1, -1, 1}, {1, 15, 1}, {1, 0, -1}, {1, 0, 81}}) {
    SCOPED_TRACE(std::to_string(d) + "," + std::to_string(r) + "," + std::to_string(c));
    EXPECT_THROW(cells.setText(d, r, c, "1"), std::out_of_range);
    EXPECT_THROW(cells.text(d, r, c), std::out_of_range);
  }
  EXPECT_TRUE(cells.store());
}

// The cells of a step are stored as a set: a table that cannot be read, a record or field that
// is not there, or a table that refuses the change half-way leaves every table as it was.
TEST_F(TableOptionsCellsTest, AMissingTableOrRecordIsReportedAndNothingIsStored) {
  std::filesystem::remove(optionsTable(6).path(folder()));
  ASSERT_TRUE(writeInputTable(folder(), optionsTable(4), {{"1"}, {"2"}}).ok);
  TableOptionsCells cells(folder());
  cells.setText(1, 0, 1, "7");
  cells.setText(6, 0, 1, "5");
  EXPECT_EQ(cells.text(6, 0, 1), "");
  cells.setText(4, 5, 1, "5");  // the table holds two records only
  cells.setText(4, 1, 2, "9");
  EXPECT_FALSE(cells.store());
  EXPECT_NE(cells.message().find("opt6.db"), std::string::npos) << cells.message();
  EXPECT_NE(cells.message().find("opt4.db, table \"optiuni1\": no record 6"), std::string::npos) << cells.message();
  EXPECT_FALSE(std::filesystem::exists(optionsTable(6).path(folder())));
  EXPECT_EQ(rowsOf(4).text(1, "c2"), "");
  EXPECT_EQ(rowsOf(1).text(0, "c1"), "");
  EXPECT_FALSE(cells.store()) << "a refused step stays refused";
  EXPECT_EQ(rowsOf(1).text(0, "c1"), "");
}

TEST_F(TableOptionsCellsTest, ATableThatRefusesTheChangeHalfWayLeavesTheEarlierOnesAsTheyWere) {
  auto bytes = [this] {
    std::string all;
    for (int d = 1; d <= 6; ++d) {
      std::ifstream in(optionsTable(d).path(folder()), std::ios::binary);
      all += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return all;
  };
  // Friday's table refuses every change; Monday to Thursday come before it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(optionsTable(5).path(folder()).c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TRIGGER refused BEFORE UPDATE ON optiuni1 BEGIN SELECT RAISE(ABORT, 'no change'); "
                         "END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const std::string before = bytes();
  TableOptionsCells cells(folder());
  for (int d = 1; d <= 6; ++d) cells.setText(d, 2, 3, "500");
  EXPECT_FALSE(cells.store());
  EXPECT_NE(cells.message().find("opt5.db, table \"optiuni1\": no change"), std::string::npos) << cells.message();
  EXPECT_EQ(bytes(), before);
  for (const char* journal : {"opt1.db-journal", "opt5.db-journal"})
    EXPECT_FALSE(std::filesystem::exists(folder() / journal)) << journal;
}

// A store refused by another program's lock on one day's table (its read of the file past the busy
// timeout keeping the commit out, its write lock keeping the store from beginning) names that
// table's file in the words every window uses for a lock, and no table changes.
TEST_F(TableOptionsCellsTest, AStoreRefusedByALockNamesTheLockedTable) {
  for (const test::TableLock lock : {test::TableLock::Read, test::TableLock::Write}) {
    SCOPED_TRACE(lock == test::TableLock::Read ? "read by another program" : "written by another program");
    TableOptionsCells cells(folder());
    for (int d = 1; d <= 6; ++d) cells.setText(d, 2, 3, "500");
    {
      test::TableLockElsewhere elsewhere(optionsTable(4).path(folder()), lock);
      ASSERT_TRUE(elsewhere.held());
      EXPECT_FALSE(cells.store());
      ASSERT_TRUE(elsewhere.letGo());
    }
    EXPECT_EQ(cells.message(),
              "opt4.db, table \"optiuni1\": the file is locked by another program; close it there and try again");
    for (int d = 1; d <= 6; ++d) EXPECT_EQ(rowsOf(d).text(2, "c3"), "") << "day " << d;
  }
}

// A day's table is looked at beside before the store opens it or attaches it to the first day's
// connection: a pipe where its journal goes would block the store for ever. The store is refused,
// naming it, and no table changes.
TEST_F(TableOptionsCellsTest, APipeWhereADaysJournalGoesRefusesTheStoreAtOnce) {
  struct Case {
    const char* name;
    int day;
  };
  const Case cases[] = {{"the first day's, the connection's own", 1}, {"a later day's, attached", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableOptionsCells cells(folder());
    cells.setText(1, 0, 1, "7");
    cells.setText(4, 2, 3, "500");
    const std::filesystem::path journal = optionsTable(c.day).path(folder()).string() + "-journal";
    test::putPipeAt(journal);
    bool stored = true;
    test::endsAtOnce(journal, [&] { stored = cells.store(); });
    EXPECT_FALSE(stored);
    EXPECT_EQ(cells.message(), optionsTable(c.day).place() + ": what stands at " + journal.string() +
                                   ", where the database engine keeps the file's journal, is not a regular file (a "
                                   "link, a folder or a pipe); move it out of the data folder");
    std::filesystem::remove(journal);
    EXPECT_EQ(rowsOf(1).text(0, "c1"), "");
    EXPECT_EQ(rowsOf(4).text(2, "c3"), "");
  }
}

// A day's table in a folder that cannot be searched refuses the step, naming the file and the
// system's own error, and nothing is stored; the next step, once the folder can be read, goes on.
TEST_F(TableOptionsCellsTest, ADayThatCannotBeLookedAtRefusesTheStepAndTheNextGoesOn) {
  const std::filesystem::path data = folder() / "data";
  for (int d = 1; d <= 6; ++d) {
    const InputTable& t = optionsTable(d);
    ASSERT_TRUE(writeInputTable(data, t, blankRecords(t, 1, t.deliveredRows)).ok);
  }
  auto step = [&](TableOptionsCells& cells) {
    cells.setText(2, 4, 7, "12");
    cells.setText(5, 0, 1, "3");
    return cells.store();
  };
  test::runUnprivileged(folder(), [&] {
    ASSERT_EQ(::chmod(data.c_str(), 0), 0);
    {
      TableOptionsCells cells(data);
      EXPECT_FALSE(step(cells));
      EXPECT_EQ(cells.message(), "The file " + optionsTable(2).path(data).string() +
                                     " cannot be looked at: Permission denied\n" + "The file " +
                                     optionsTable(5).path(data).string() + " cannot be looked at: Permission denied");
    }
    ASSERT_EQ(::chmod(data.c_str(), 0755), 0);
    TableOptionsCells unchanged(data);
    EXPECT_EQ(unchanged.text(2, 4, 7), "") << "nothing of the refused step is stored";
    TableOptionsCells cells(data);
    ASSERT_TRUE(step(cells)) << cells.message();
    TableOptionsCells stored(data);
    EXPECT_EQ(stored.text(2, 4, 7), "12");
    EXPECT_EQ(stored.text(5, 0, 1), "3");
  });
}

// A run of several steps puts the tables back as it found them.
TEST_F(TableOptionsCellsTest, ASnapshotPutsTheChangedFieldsBack) {
  {
    TableOptionsCells cells(folder());
    cells.setText(2, 4, 7, "12");
    ASSERT_TRUE(cells.store());
  }
  const OptionsTablesSnapshot snapshot(folder());
  {
    TableOptionsCells cells(folder());
    cells.setText(2, 4, 7, "");
    cells.setText(6, 13, 80, "500");
    ASSERT_TRUE(cells.store());
  }
  std::string message;
  ASSERT_TRUE(snapshot.putBack(message)) << message;
  EXPECT_EQ(rowsOf(2).text(4, "c7"), "12");
  EXPECT_EQ(rowsOf(6).text(13, "c80"), "");
}

// A day's table with a second name (a hard link, as a snapshot made with cp -al leaves) is given
// a name of its own before the store changes it, be it the connection's own or attached to it: the
// other name keeps its bytes and the data folder's table gets the cells. One that cannot be given
// one (the folder cannot be written) refuses the store, naming it, and no table changes.
TEST_F(TableOptionsCellsTest, ADayWithASecondNameLeavesTheOtherNameItsBytes) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    int day;
  };
  const Case cases[] = {{"the first day's, the connection's own", 1}, {"a later day's, attached", 4}};
  auto step = [&](const fs::path& at) {
    TableOptionsCells cells(at);
    cells.setText(1, 0, 1, "7");
    cells.setText(4, 2, 3, "500");
    const bool stored = cells.store();
    return std::make_pair(stored, cells.message());
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int d = 1; d <= 6; ++d) {
      const InputTable& t = optionsTable(d);
      ASSERT_TRUE(writeInputTable(folder(), t, blankRecords(t, 1, t.deliveredRows)).ok);
    }
    const test::TempFolder snapshot;
    const fs::path table = optionsTable(c.day).path(folder());
    fs::create_hard_link(table, snapshot.path() / table.filename());
    const std::string kept = test::bytesOfFile(table);
    const auto [stored, message] = step(folder());
    EXPECT_TRUE(stored) << message;
    EXPECT_EQ(test::bytesOfFile(snapshot.path() / table.filename()), kept) << "the other name changed";
    EXPECT_EQ(fs::hard_link_count(table), 1u);
    EXPECT_EQ(rowsOf(1).text(0, "c1"), "7");
    EXPECT_EQ(rowsOf(4).text(2, "c3"), "500");
  }
  // Refused: the fourth day keeps its second name.
  const fs::path data = folder() / "data";
  for (int d = 1; d <= 6; ++d) {
    const InputTable& t = optionsTable(d);
    ASSERT_TRUE(writeInputTable(data, t, blankRecords(t, 1, t.deliveredRows)).ok);
  }
  const fs::path table = optionsTable(4).path(data);
  fs::create_hard_link(table, folder() / "snapshot.db");
  const std::map<std::string, std::string> before = test::bytesOfFiles(data);
  test::runUnprivileged(folder(), [&] {
    ASSERT_EQ(::chmod(data.c_str(), 0555), 0);
    const auto [stored, message] = step(data);
    ASSERT_EQ(::chmod(data.c_str(), 0755), 0);
    EXPECT_FALSE(stored);
    EXPECT_EQ(message, "opt4.db, table \"optiuni1\": " + table.string() +
                           " has a second name (a hard link), which a write would change too, and it cannot be given "
                           "a name of its own: .opt4.db.put-back cannot be made: " +
                           std::strerror(EACCES));
  });
  EXPECT_EQ(test::bytesOfFiles(data), before);
  EXPECT_EQ(fs::hard_link_count(table), 2u);
}

}  // namespace
}  // namespace kv
