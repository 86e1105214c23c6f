// Both repair windows read who is accepted in the extended zone the way the zone was filled: the
// answers of the zone's table for the instructors it lists, ipze.txt beyond its rows, only "y"
// or "Y" accepting; neither file is made by looking.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/input_tables.h"
#include "repair_fixture.h"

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

}  // namespace
}  // namespace kv
