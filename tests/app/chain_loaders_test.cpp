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

// `keep`, when given, is handed what the pass read, as a window it opens would be: in place of
// what it held (`anew`, a pass of the main menu), or added to it.
void runPass(Pass& p, const std::filesystem::path& folder, std::int16_t stare, TablesAsRead* keep = nullptr,
             bool anew = true) {
  p.control.stare = stare;
  DataChainHost host(
      p.data, p.control, folder, [&p](std::string_view w) { p.opened.emplace_back(w); },
      [&p](const LoadResult& r) { p.messages.insert(p.messages.end(), r.messages.begin(), r.messages.end()); });
  if (keep) host.keepReadingIn(*keep, anew);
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

// The window a pass opens is handed the tables the pass read, each as it was read: those of its
// route and no other. A pass that opens no window (a table refused) hands nothing, and the tables
// of the window opened before stay.
TEST(ChainLoaders, TheWindowOpenedIsHandedTheTablesThePassRead) {
  test::SampleDataFolder school("small");
  const auto files = [](const std::vector<const char*>& tables) {
    std::vector<std::string> names;
    for (const char* t : tables) names.push_back(inputTable(t).fileName());
    return names;
  };
  struct Route {
    std::int16_t stare;
    const char* window;
    std::vector<std::string> read;
  };
  const Route routes[] = {
      {starefaza1, "frmalgoritmf5",
       files({"date", "inst", "col", "rep", "cond1", "cond3", "oz1", "oz2", "oz3", "oz4", "oz5", "oz6", "opt1",
              "opt2", "opt3", "opt4", "opt5", "opt6", "tbcup", "tbopt"})},
      // The options menu reads no options table: its steps write them.
      {stareoptiuni, "frmoptiuni",
       files({"date", "inst", "col", "rep", "tbcup", "tbopt", "cond1", "cond3", "oz1", "oz2", "oz3", "oz4", "oz5",
              "oz6"})},
      {starefaza2, "frmorfaza2menu",
       files({"date", "col", "rep", "cond1", "cond3", "oz1", "oz2", "oz3", "oz4", "oz5", "oz6", "tbcup", "tbopt"})},
  };
  for (const Route& r : routes) {
    SCOPED_TRACE(r.window);
    TablesAsRead handed;
    Pass p;
    p.control.stare = r.stare;
    std::vector<std::string> readWhenOpened;
    DataChainHost host(
        p.data, p.control, school.path(),
        [&](std::string_view w) {
          p.opened.emplace_back(w);
          for (const TableRead& t : handed.tables()) readWhenOpened.push_back(t.file.filename().string());
        },
        [&p](const LoadResult& l) { p.messages.insert(p.messages.end(), l.messages.begin(), l.messages.end()); });
    host.keepReadingIn(handed, true);
    runLoadingPass(p.control, host);
    EXPECT_EQ(p.opened, std::vector<std::string>{r.window}) << ::testing::PrintToString(p.messages);
    EXPECT_EQ(readWhenOpened, r.read);
    EXPECT_TRUE(handed.changedElsewhere().empty());
  }

  TablesAsRead handed;
  Pass opened;
  runPass(opened, school.path(), starefaza1, &handed);
  ASSERT_EQ(handed.tables().size(), 20u);
  std::filesystem::remove(inputTable("rep").path(school.path()));
  Pass refused;
  runPass(refused, school.path(), starefaza1, &handed);
  EXPECT_EQ(handed.tables().size(), 20u);
  EXPECT_EQ(handed.changedElsewhere(), std::vector<std::string>{"rep.db"});
}

}  // namespace
}  // namespace kv
