// Both repair windows read who is accepted in the extended zone the way the zone was filled: the
// answers of the zone's table for the instructors it lists, ipze.txt beyond its rows, only "y"
// or "Y" accepting; neither file is made by looking.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "data/extended_zone_acceptance.h"
#include "data/input_tables.h"
#include "platform/table_cache.h"
#include "repair_fixture.h"
#include "support/another_program.h"
#include "support/file_clock.h"
#include "support/identities.h"

namespace kv {
namespace {

using test::RepairFixture;

struct Files {
  bool table;  // zonext.db of three rows answering "y", "", "n"
  bool flags;  // ipze.txt: "n", "Y", "Y", "Y", "n" for instructors 1..5, nothing for 6
};

std::vector<int> acceptedAtStart(RepairMode mode, const Files& files) {
  test::HandSizes s;
  s.instructors = 6;
  s.extendedMorning = 1;
  RepairFixture f(s);
  if (files.table) {
    const InputTable& zone = inputTable("zonext");
    EXPECT_TRUE(writeInputTable(f.folder(), zone, {{"1", "y"}, {"2", ""}, {"3", "n"}}, false).ok);
  }
  if (files.flags) {
    const char* letters[] = {"n", "Y", "Y", "Y", "n"};
    for (int i = 1; i <= 5; ++i) {
      f.wf().recipze.setRaw(1, letters[i - 1]);
      f.wf().put(WorkingFile::ipze, i);
    }
  }
  RepairEngine& e = f.start(mode, 1);
  EXPECT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
  std::vector<int> out;
  for (int i = 1; i <= 6; ++i)
    if (e.acceptedInExtendedZone(i)) out.push_back(i);
  EXPECT_EQ(std::filesystem::exists(f.folder() / "ipze.txt"), files.flags);
  EXPECT_EQ(std::filesystem::exists(f.folder() / "zonext.db"), files.table);
  return out;
}

TEST(RepairZoneAcceptance, TheTableAnswersForItsRowsAndIpzeBeyondThem) {
  struct Case {
    const char* name;
    Files files;
    std::vector<int> accepted;
  } cases[] = {
      {"neither file: nobody", {false, false}, {}},
      {"the table alone: its one y", {true, false}, {1}},
      {"ipze.txt alone: its Y flags", {false, true}, {2, 3, 4}},
      // An empty answer and "n" refuse although ipze.txt says Y; 4 lies beyond the table's rows.
      {"both: the table wins on its rows", {true, true}, {1, 4}},
  };
  for (RepairMode mode : {RepairMode::Resolve, RepairMode::Reduce})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(mode == RepairMode::Resolve ? "resolve: " : "reduce: ") + c.name);
      EXPECT_EQ(acceptedAtStart(mode, c.files), c.accepted);
    }
}

// The start reads the zone's table once, through the process's copies of the tables, for its
// answers and for the check of its saves alike: a file as a first start read it is not read again
// (another program holding it locked keeps no second start from its answers), and what it cannot
// read it refuses in the words of the zone's reader (file locked, not a database), a file without
// the table answering for nobody.
TEST(RepairZoneAcceptance, TheStartReadsTheTableOnce) {
  const test::FileClockAs settled(FileClock::Settled);  // every stamp tells, as a moment after the change
  test::HandSizes s;
  s.instructors = 6;
  s.extendedMorning = 1;
  const InputTable& zone = inputTable("zonext");
  // Another program's transaction over the file, holding it locked until it goes.
  struct Locked {
    explicit Locked(const std::filesystem::path& file) {
      EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    ~Locked() { sqlite3_close(db); }
    sqlite3* db = nullptr;
  };
  const auto accepted = [](RepairEngine& e) {
    std::vector<int> out;
    for (int i = 1; i <= 6; ++i)
      if (e.acceptedInExtendedZone(i)) out.push_back(i);
    return out;
  };
  // Where no stamp tells a file unchanged (no file handles), a second start reads the file again, and
  // another program's lock refuses it as one that was never read.
  if (test::handlesIn(std::filesystem::temp_directory_path())) {
    SCOPED_TRACE("read before, then locked by another program");
    RepairFixture f(s);
    ASSERT_TRUE(writeInputTable(f.folder(), zone, {{"1", "y"}, {"2", "Y"}, {"3", "n"}}, false).ok);
    RepairEngine& first = f.start(RepairMode::Resolve, 1);
    ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << first.problem();
    const Locked locked(zone.path(f.folder()));
    RepairEngine& again = f.start(RepairMode::Resolve, 1);
    ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << again.problem();
    EXPECT_EQ(accepted(again), (std::vector<int>{1, 2}));
  }
  struct Case {
    const char* name;
    void (*make)(const std::filesystem::path& file);
    bool locked;
    bool refused;
  };
  const Case cases[] = {
      {"no table in the file",
       [](const std::filesystem::path& file) { test::execElsewhere(file, "DROP TABLE \"zona extinsa\""); }, false,
       false},
      {"not a database", [](const std::filesystem::path& file) { std::ofstream(file) << std::string(4096, 'x'); },
       false, true},
      {"locked by another program, never read", [](const std::filesystem::path&) {}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RepairFixture f(s);
    ASSERT_TRUE(writeInputTable(f.folder(), zone, {{"1", "y"}}, false).ok);
    c.make(zone.path(f.folder()));
    TableCache::ofProcess().clear();
    std::optional<Locked> locked;
    if (c.locked) locked.emplace(zone.path(f.folder()));
    std::string said;
    const bool read = readExtendedZoneAnswers(f.folder(), said).has_value();
    RepairEngine& e = f.start(RepairMode::Resolve, 1);
    if (c.refused) {
      EXPECT_EQ(f.started(), RepairEngine::Start::Refused);
      EXPECT_FALSE(read);
      EXPECT_EQ(e.problem(), said);
      EXPECT_NE(said.find(c.locked ? "locked" : "not a database"), std::string::npos) << said;
    } else {
      ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
      EXPECT_EQ(accepted(e), std::vector<int>{});
    }
  }
}

// A table kept in write-ahead mode (by another program) is read anew at each reading: the start
// reads it once, its answers and the records its saves are checked against being one reading, so
// that no change between two readings goes untold.
TEST(RepairZoneAcceptance, TheStartReadsATableInWriteAheadModeOnce) {
  const test::FileClockAs settled(FileClock::Settled);  // every stamp tells, as a moment after the change
  test::HandSizes s;
  s.instructors = 6;
  s.extendedMorning = 1;
  RepairFixture f(s);
  if (!test::handlesIn(f.folder())) GTEST_SKIP() << test::kNoStampsWithoutHandles;
  const InputTable& zone = inputTable("zonext");
  ASSERT_TRUE(writeInputTable(f.folder(), zone, {{"1", "y"}, {"2", "Y"}, {"3", "n"}}, false).ok);
  const auto readsAtStart = [&] {
    const std::uint64_t before = TableCache::ofProcess().reads();
    RepairEngine& e = f.start(RepairMode::Resolve, 1);
    EXPECT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
    return TableCache::ofProcess().reads() - before;
  };
  readsAtStart();
  const std::uint64_t stamped = readsAtStart();  // every table as the first start read it
  test::execElsewhere(zone.path(f.folder()), "PRAGMA journal_mode=WAL");
  readsAtStart();
  EXPECT_EQ(readsAtStart(), stamped + 1);
}

}  // namespace
}  // namespace kv
