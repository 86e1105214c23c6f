// A record the editors' grid stores is seen by the next read of the table, also within one tick
// of the file system's clock, when the file keeps its size and its times.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/database.h"
#include "platform/qt/bound_table.h"
#include "platform/table_cache.h"
#include "support/file_clock.h"
#include "support/identities.h"
#include "support/qt/window_test.h"
#include "support/table_cache_reads.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

TEST(GridEditSeen, ARecordStoredByTheGridIsReadAgainWithinOneTick) {
  test::TempFolder temp;
  if (!test::handlesIn(temp.path())) GTEST_SKIP() << test::kNoStampsWithoutHandles;
  const fs::path file = temp.path() / "t.db";
  {
    Database db;
    ASSERT_TRUE(db.open(file, true));
    ASSERT_TRUE(db.createTable("t", {"a"}));
    ASSERT_TRUE(db.insertRows("t", {{"first"}, {"second"}}));
  }
  // Stamps that tell (each taken after the tick of the change before it), whose times never move
  // on: only what the stamp holds besides the times can show an edit.
  const test::FileClockAs settled(FileClock::Settled);
  TableCache cache(8, test::frozenClockStamp);
  auto read = [&] {
    auto rows = test::readThrough(cache, file, "t");
    return rows ? rows->text(0, "a") + "," + rows->text(1, "a") : std::string("(unreadable)");
  };
  {
    BoundTable grid(file, "t");
    ASSERT_TRUE(grid.isOpen()) << grid.message().toStdString();
    EXPECT_EQ(read(), "first,second");
    const auto size = fs::file_size(file);
    // Stored on leaving the record, as a planner moving down the grid stores it.
    ASSERT_TRUE(grid.setText(0, 0, "edited"));
    ASSERT_TRUE(grid.setText(1, 0, "moved"));
    EXPECT_EQ(read(), "edited,second");
    ASSERT_TRUE(grid.store());
    ASSERT_EQ(fs::file_size(file), size);
    EXPECT_EQ(read(), "edited,moved");
    EXPECT_EQ(cache.reads(), 3u);
    EXPECT_EQ(read(), "edited,moved");
    EXPECT_EQ(cache.reads(), 3u);
  }
  test::settle();
}

}  // namespace
}  // namespace kv
