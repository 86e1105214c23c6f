#include "app/chain_loaders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/input_tables.h"
#include "platform/database.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

// Writes one field of record 1 of a table of the data folder.
void setFirstRecord(const std::filesystem::path& folder, const InputTable& table, const std::string& field,
                    const std::string& text) {
  Database db;
  ASSERT_TRUE(db.open(table.path(folder))) << db.error();
  auto rows = db.read(table.table);
  ASSERT_TRUE(rows && rows->count() > 0) << table.table;
  ASSERT_TRUE(db.setField(table.table, rows->ids.front(), field, text)) << db.error();
}

struct Pass {
  SchoolData data;
  ControlState control;
  std::vector<std::string> opened;
  std::vector<std::string> messages;
};

void runPass(Pass& p, const std::filesystem::path& folder, std::int16_t stare) {
  p.control.stare = stare;
  DataChainHost host(
      p.data, p.control, folder, [&p](std::string_view w) { p.opened.emplace_back(w); },
      [&p](const LoadResult& r) { p.messages.insert(p.messages.end(), r.messages.begin(), r.messages.end()); });
  runLoadingPass(p.control, host);
}

// Each per-day loading window reads the table of its own day.
TEST(ChainLoaders, EachDayWindowReadsItsOwnDaysTables) {
  test::SampleDataFolder school("medium");
  for (int day = 1; day <= 6; ++day) {
    setFirstRecord(school.path(), optionsTable(day), "c1", std::to_string(day));
    setFirstRecord(school.path(), freeHoursTable(day), "instructor", std::to_string(40 + day));
    setFirstRecord(school.path(), freeHoursTable(day), "hour2", "n");
  }
  Pass p;
  runPass(p, school.path(), starefaza1);
  EXPECT_EQ(p.messages, std::vector<std::string>{});
  EXPECT_EQ(p.opened, std::vector<std::string>{"frmalgoritmf5"});
  for (int day = 1; day <= 6; ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    EXPECT_EQ(p.data.optzi(day)(1, 1), day);
    for (int other = 1; other <= 6; ++other)
      EXPECT_EQ(p.data.disponibilitate(40 + day, other, 2).toText(), other == day ? "n" : "");
  }
}

// Only the options route marks the days on which instructors teach a coupling.
TEST(ChainLoaders, OptionsRouteAloneMarksTheCouplingDays) {
  test::SampleDataFolder school("medium");
  for (std::int16_t stare : {starefaza1, stareoptiuni, stareafisare}) {
    SCOPED_TRACE("stare " + std::to_string(stare));
    Pass p;
    runPass(p, school.path(), stare);
    ASSERT_GE(p.data.nrcuplaje.toWhole(), 1);
    const auto instructor = p.data.cuplajinstr1(1).toWhole();
    const auto day = p.data.cuplajzi(1).toWhole();
    ASSERT_GT(instructor, 0);
    EXPECT_EQ(p.data.zilecupopt(instructor, day), stare == stareoptiuni ? "d" : "");
  }
}

TEST(ChainLoaders, MissingTableIsToldAndStopsThePass) {
  test::SampleDataFolder school("small");
  std::filesystem::remove(inputTable("rep").path(school.path()));
  Pass p;
  runPass(p, school.path(), starefaza1);
  EXPECT_TRUE(p.opened.empty());
  ASSERT_FALSE(p.messages.empty());
  EXPECT_NE(p.messages.front().find("rep.db"), std::string::npos) << p.messages.front();
}

// Phase I's route refuses an option cell the construction cannot take and opens nothing; the
// route of the options step that empties the tables reads the same cells and goes on.
TEST(ChainLoaders, PhaseIRouteRefusesAnOptionCellItCannotTake) {
  test::SampleDataFolder school("small");  // 27 instructors
  setFirstRecord(school.path(), optionsTable(3), "c2", "28");
  Pass p;
  runPass(p, school.path(), starefaza1);
  EXPECT_TRUE(p.opened.empty());
  EXPECT_EQ(p.messages, std::vector<std::string>{"opt3.db (Wednesday), hour 1, class 2 (record 1, field \"c2\"): "
                                                 "instructor 28 is named, but the school has 27 instructors."});
  Pass emptying;
  runPass(emptying, school.path(), 35);
  EXPECT_EQ(emptying.opened, std::vector<std::string>{"frmgolire35"});
  EXPECT_TRUE(emptying.messages.empty());
}

}  // namespace
}  // namespace kv
