// The check of a resolve case before its key prompt: the day and hour of the case's position and
// of the chosen one are counted in the shift's hours (its extension row included), and within
// one class the instructor under analysis at the case's position is tested before the partner at
// the chosen position.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "dialogue_fixture.h"
#include "repair/case_guides.h"

namespace kv {
namespace {

using test::DialogueFixture;
using test::fiveDays;

TEST(CompatibilityOrder, WithinOneClassTheInstructorUnderAnalysisComesFirst) {
  test::HandSizes extended = fiveDays(6, 1);
  extended.extendedMorning = 1;  // seven rows a morning: the seventh the extension's
  // Instructor 1 under analysis, partner 3.
  struct Case {
    const char* name;
    test::HandSizes sizes;
    int cazpz, chosen;
    std::vector<std::array<int, 4>> lessons;  // day, hour, class, code
    Compatibility expected;
  } cases[] = {
      // Six rows: the case's position 15 is day 3, hour 3; the chosen 7 day 2, hour 1.
      {"both in class 2", fiveDays(), 15, 7, {{3, 3, 2, 1}, {2, 1, 2, 3}}, Compatibility::AnalysedBusy},
      {"both in class 1", fiveDays(), 15, 7, {{3, 3, 1, 1}, {2, 1, 1, 3}}, Compatibility::AnalysedBusy},
      {"both in class 4, the last", fiveDays(), 15, 7, {{3, 3, 4, 1}, {2, 1, 4, 3}}, Compatibility::AnalysedBusy},
      {"the partner alone in class 2", fiveDays(), 15, 7, {{2, 1, 2, 3}}, Compatibility::PartnerBusy},
      // Seven rows: 15 is day 3, hour 1; 7 is day 1, hour 7; 8 is day 2, hour 1.
      {"seven rows: the instructor at day 3 hour 1", extended, 15, 8, {{3, 1, 2, 1}}, Compatibility::AnalysedBusy},
      {"seven rows: the partner on the extension row", extended, 16, 7, {{1, 7, 2, 3}}, Compatibility::PartnerBusy},
      {"seven rows: the partner at day 2 hour 1", extended, 16, 8, {{2, 1, 2, 3}}, Compatibility::PartnerBusy},
      {"seven rows: 8 is not the extension row", extended, 16, 8, {{1, 7, 2, 3}}, Compatibility::Compatible},
      {"seven rows: both in class 3", extended, 15, 7, {{3, 1, 3, 1}, {1, 7, 3, 3}}, Compatibility::AnalysedBusy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogueFixture f(c.sizes);
    for (const auto& l : c.lessons) f.morning(l[0], l[1], l[2], l[3]);
    RepairEngine& e = f.start(RepairMode::Resolve, 7);
    ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
    RepairState& s = e.state();
    s.instructoranaliza = 1;
    s.cazci = 3;
    s.cazpz = c.cazpz;
    s.pozitiealeasa = c.chosen;
    EXPECT_EQ(verificarecompatibilitate(e, 4), c.expected);
  }
}

}  // namespace
}  // namespace kv
