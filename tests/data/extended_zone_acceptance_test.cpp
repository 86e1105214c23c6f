// Who is accepted in the extended zone: the zone's table answers for the instructors it lists, the
// flags kept beside it only beyond its rows, and only "y" or "Y" accepts.

#include "data/extended_zone_acceptance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/input_tables.h"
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

}  // namespace
}  // namespace kv
