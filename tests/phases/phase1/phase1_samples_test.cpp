// Phase I on the sample schools and on schools derived from them: every version builds a
// timetable that keeps every rule, the reference board gives the same timetable, and the same
// input gives the same timetable in one process and in two.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "phase1_support.h"
#include "phases/phase1/phase1_save.h"
#include "support/derived_schools.h"
#include "support/pinned.h"
#include "support/second_process.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

using SchoolAndVersion = std::tuple<std::string, int>;

std::string caseName(const ::testing::TestParamInfo<SchoolAndVersion>& info) {
  return std::get<0>(info.param) + "_v" + std::to_string(std::get<1>(info.param));
}

class Phase1OnSample : public ::testing::TestWithParam<SchoolAndVersion> {};

// One version on one school: every rule kept, and the saved timetable as pinned.
void keepsEveryRuleAndIsPinned(const SchoolAndVersion& param) {
  const auto [school, version] = param;
  const SchoolData& input = test::sampleSchool(school);
  test::Phase1Result r = test::runOn(input, std::to_string(version), ScriptedScreen::kDefault);
  ASSERT_EQ(r.outcome, Phase1Outcome::Built) << r.screen->text();
  for (const std::string& f : test::checkResult(input, *r.data, *r.run)) ADD_FAILURE() << f;
  // Something was built: fewer hours are left than there were to place. (How many depends on
  // the version: criterion 1, for one, offers the afternoon rows mostly to instructors of both
  // shifts, since its order is used up at the last morning row.)
  int left = 0, before = 0;
  for (int i = 1; i <= input.nrinstructori; ++i)
    for (int c = 1; c <= input.nrcolective; ++c) {
      left += r.data->repartizareore(i, c);
      before += input.repartizareore(i, c);
    }
  EXPECT_LT(left, before);
  EXPECT_EQ(r.run->runda, input.nrzile * r.run->maxcolectiveschimb + 1);
  EXPECT_TRUE(r.screen->printed("The option of execution : " + std::to_string(version)));

  // The timetable itself, as saved, against the one pinned when it was checked cell by cell:
  // a change in the order of the instructors or in the scores shows here even when every rule
  // still holds.
  test::TempFolder saved;
  Program program;
  program.folder = saved.path();
  program.data = *r.data;
  ScriptedScreen answers;
  answers.answers({"Y"});
  ASSERT_EQ(savePhase1(program, *r.run, answers), SaveOutcome::Saved) << answers.text();
  test::expectPinned("phase1", std::string(school) + "_v" + std::to_string(version),
                     test::digestTimetableFiles(saved.path()));
}

TEST_P(Phase1OnSample, KeepsEveryRule) { keepsEveryRuleAndIsPinned(GetParam()); }

INSTANTIATE_TEST_SUITE_P(AllVersions, Phase1OnSample,
                         ::testing::Combine(::testing::Values("small", "medium", "large"), ::testing::Range(1, 12)),
                         caseName);

// Schools derived from the small one with what the samples lack: an instructor in two groups, a
// group across the shifts at the one hour an afternoon of one hour shares with an extended
// morning, and a group with empty member fields and a member in the tenth. Every version keeps
// the limit of every group.
INSTANTIATE_TEST_SUITE_P(Derived, Phase1OnSample,
                         ::testing::Combine(::testing::Values("small-instructor-in-two-groups",
                                                              "small-extended-one-afternoon-hour",
                                                              "small-group-of-ten-fields"),
                                            ::testing::Range(1, 12)),
                         [](const auto& info) { return test::testName(caseName(info)); });

class Phase1Reference : public ::testing::TestWithParam<SchoolAndVersion> {};

// The counts and the undo of the incremental board must not change a single cell.
TEST_P(Phase1Reference, PlainBoardBuildsTheSameTimetable) {
  const auto [school, version] = GetParam();
  const SchoolData& input = test::sampleSchool(school);
  test::Phase1Result fast = test::runOn(input, std::to_string(version), ScriptedScreen::kDefault);
  test::Phase1Result plain =
      test::runOn(input, std::to_string(version), ScriptedScreen::kDefault, PlacementBoard::Mode::Plain);
  EXPECT_EQ(fast.run->matricelucru, plain.run->matricelucru);
  EXPECT_EQ(fast.data->repartizareore, plain.data->repartizareore);
  EXPECT_EQ(fast.data->oreinstructori, plain.data->oreinstructori);
  EXPECT_EQ(fast.run->neprogramaridi, plain.run->neprogramaridi);
  EXPECT_EQ(fast.run->neprogramarida, plain.run->neprogramarida);
}

INSTANTIATE_TEST_SUITE_P(SmallAndMedium, Phase1Reference,
                         ::testing::Combine(::testing::Values("small", "medium"), ::testing::Range(1, 12)), caseName);
INSTANTIATE_TEST_SUITE_P(Large, Phase1Reference, ::testing::Values(SchoolAndVersion{"large", 4}), caseName);
INSTANTIATE_TEST_SUITE_P(Derived, Phase1Reference,
                         ::testing::Combine(::testing::Values("small-instructor-in-two-groups",
                                                              "small-extended-one-afternoon-hour"),
                                            ::testing::Range(1, 12)),
                         [](const auto& info) { return test::testName(caseName(info)); });

TEST(Phase1Determinism, TwoRunsInOneProcessBuildTheSameTimetable) {
  for (const char* school : {"small", "medium"})
    for (int version : {5, 11}) {
      const SchoolData& input = test::sampleSchool(school);
      test::Phase1Result a = test::runOn(input, std::to_string(version), "4");
      test::Phase1Result b = test::runOn(input, std::to_string(version), "4");
      EXPECT_EQ(a.run->matricelucru, b.run->matricelucru) << school << " v" << version;
      EXPECT_EQ(test::digest(*a.data, *a.run), test::digest(*b.data, *b.run));
    }
}

// The second process of the test below: started with KVARTELO_PHASE1_DIGEST naming a file, the
// test program writes the digest of one run there and ends before any test runs. It is no test
// of its own, so an ordinary run does not list it.
[[maybe_unused]] ::testing::Environment* const digestWriter = test::answerAsSecondProcess("KVARTELO_PHASE1_DIGEST", [] {
  const SchoolData& input = test::sampleSchool("medium");
  test::Phase1Result r = test::runOn(input, "8", ScriptedScreen::kDefault);
  return std::to_string(test::digest(*r.data, *r.run));
});

TEST(Phase1Determinism, TwoProcessesBuildTheSameTimetable) {
  std::vector<std::string> digests;
  for (int n = 0; n < 2; ++n)
    digests.push_back(test::lineFromSecondProcess("KVARTELO_PHASE1_DIGEST",
                                                  "Phase1Determinism.TwoRunsInOneProcessBuildTheSameTimetable"));
  ASSERT_FALSE(digests[0].empty());
  EXPECT_EQ(digests[0], digests[1]);
  // And the same as in this process.
  const SchoolData& input = test::sampleSchool("medium");
  test::Phase1Result r = test::runOn(input, "8", ScriptedScreen::kDefault);
  EXPECT_EQ(digests[0], std::to_string(test::digest(*r.data, *r.run)));
}

}  // namespace
}  // namespace kv
