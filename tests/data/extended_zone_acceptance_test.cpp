// Who is accepted in the extended zone: the zone's table answers for the instructors it lists, the
// flags kept beside it only beyond its rows, and only "y" or "Y" accepts.

#include "data/extended_zone_acceptance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/input_tables.h"
#include "data/tables_as_read.h"
#include "platform/database.h"
#include "platform/table_cache.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

using Texts = std::vector<std::string>;

// The instructors 1..8 whose entries accept, once the answers are put over the flags.
std::vector<int> acceptedOf(const Texts& answers, const Texts& flags, int* rowsTaken = nullptr) {
  Array1<std::string> acceptance{"acceptzonext", {{{0, capacity::instructors}}}};
  for (std::size_t i = 0; i < flags.size(); ++i) acceptance(static_cast<int>(i) + 1) = flags[i];
  const int rows = answerExtendedZone(answers, acceptance);
  if (rowsTaken) *rowsTaken = rows;
  std::vector<int> out;
  for (int i = 1; i <= 8; ++i)
    if (acceptsExtendedZone(acceptance(i))) out.push_back(i);
  return out;
}

TEST(ExtendedZoneAcceptance, TheTableAnswersForItsRowsAndTheFlagsBeyond) {
  const Texts everyone(8, "Y");
  struct Case {
    const char* name;
    Texts answers, flags;
    std::vector<int> accepted;
    int rows;
  } cases[] = {
      {"no table: the flags alone", {}, {"Y", "n", "y", "", " ", "N", "Y", "yes"}, {1, 3, 7}, 0},
      {"only y or Y accepts", {"y", "Y", "", "n", "N", "yes", " y", "1"}, {}, {1, 2}, 8},
      {"the table wins over the flags of its rows", {"", "n", "N", "x"}, everyone, {5, 6, 7, 8}, 4},
      {"the flags beyond the rows stay", {"y", "y"}, {"n", "n", "Y", "n", "y"}, {1, 2, 3, 5}, 2},
      {"a row of the table with no flag", {"n", "n", "n", "n", "n", "y"}, {}, {6}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int rows = -1;
    EXPECT_EQ(acceptedOf(c.answers, c.flags, &rows), c.accepted);
    EXPECT_EQ(rows, c.rows);
  }
  // Rows past the 200 instructors name nobody.
  int rows = 0;
  EXPECT_EQ(acceptedOf(Texts(250, "y"), {}, &rows), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(rows, capacity::instructors);
}

TEST(ExtendedZoneAcceptance, TheAnswersAreReadByRowNotByTheCodeField) {
  test::TempFolder folder;
  std::string message;
  EXPECT_EQ(readExtendedZoneAnswers(folder.path(), message), Texts{}) << "no zonext.db";

  // Row i answers for instructor i whatever code its first field holds; an empty field reads "".
  const InputTable& zone = inputTable("zonext");
  ASSERT_TRUE(writeInputTable(folder.path(), zone, {{"3", "y"}, {"2", ""}, {"1", "N"}, {"", "Y"}}, false).ok);
  EXPECT_EQ(readExtendedZoneAnswers(folder.path(), message), (Texts{"y", "", "N", "Y"}));

  // A new data folder's table: a row per instructor, none answered.
  test::TempFolder fresh;
  ASSERT_TRUE(createInputDatabase(fresh.path()).ok);
  const Texts answers = readExtendedZoneAnswers(fresh.path(), message).value();
  EXPECT_EQ(answers, Texts(static_cast<std::size_t>(zone.deliveredRows), ""));
  EXPECT_EQ(zone.deliveredRows, capacity::instructors);
}

// What the zone's file is refused for is told as the planner meets it: a file that cannot be opened
// by its name, one opened whose table cannot be read by the table's place.
TEST(ExtendedZoneAcceptance, ARefusalTellsWhetherTheFileOrItsTableCannotBeRead) {
  const InputTable& zone = inputTable("zonext");
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& file)> make;
    std::string told;  // the head of the message
  } cases[] = {
      {"a folder where the engine keeps the file's journal",
       [](const std::filesystem::path& f) { std::filesystem::create_directory(f.string() + "-journal"); },
       "zonext.db: what stands at "},
      {"bytes that are no database", [](const std::filesystem::path& f) { std::ofstream(f) << std::string(4096, 'x'); },
       zone.place() + ": the table cannot be read: the file is not a database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    ASSERT_TRUE(writeInputTable(folder.path(), zone, {{"1", "y"}}, false).ok);
    c.make(zone.path(folder.path()));
    TableCache::ofProcess().clear();
    std::string message;
    EXPECT_FALSE(readExtendedZoneAnswers(folder.path(), message));
    EXPECT_EQ(message.rfind(c.told, 0), 0u) << message;
  }
}

// A zone's file read without its table stands while it holds none: bytes that are no database
// written over it by another program are told.
TEST(ExtendedZoneAcceptance, AFileReadWithoutTheTableStandsWhileItHoldsNone) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& file)> change;
    bool changed;
  } cases[] = {
      {"nothing done", [](const std::filesystem::path&) {}, false},
      {"bytes that are no database written over it",
       [](const std::filesystem::path& f) { std::ofstream(f) << std::string(4096, 'x'); }, true},
      {"the table made in it",
       [](const std::filesystem::path& f) {
         ASSERT_TRUE(writeInputTable(f.parent_path(), inputTable("zonext"), {{"1", "y"}}, false).ok);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    const std::filesystem::path file = inputTable("zonext").path(folder.path());
    {
      Database db;
      ASSERT_TRUE(db.open(file, true));
      ASSERT_TRUE(db.createTable("other", {"f"}));
    }
    std::string message;
    TableRead read;
    EXPECT_EQ(readExtendedZoneAnswers(folder.path(), message, read), Texts{}) << message;
    ASSERT_TRUE(read.identity);
    ASSERT_FALSE(read.rows);
    TablesAsRead tables;
    tables.add(read);
    c.change(file);
    EXPECT_EQ(tables.changedElsewhere(),
              c.changed ? std::vector<std::string>{"zonext.db"} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace kv
