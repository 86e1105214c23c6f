// Phase III on the sample schools after phase I and phase II on both shifts (the complying routes
// with single hours, as the unification runs them): a pass on either shift keeps the promises of
// the result checker with the conditions kept, leaves V.txt and W.txt agreeing with L.txt, does
// not make the measures it judges by worse, and is pinned per school, version and shift.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "../phase2/phase2_support.h"
#include "phases/phase3/phase3.h"
#include "platform/scripted_screen.h"
#include "support/derived_schools.h"
#include "support/pinned.h"
#include "support/saved_timetable.h"
#include "support/saved_timetable_check.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

using Case = std::tuple<std::string, int, int>;  // school, phase I version, phase III shift code

std::string name(const Case& c) {
  return std::get<0>(c) + "_v" + std::to_string(std::get<1>(c)) + (std::get<2>(c) == 3 ? "_morning" : "_afternoon");
}

// Phase III moves lessons (options too, but never those of instructors with fixed options) and
// keeps the conditions; the groups as phase II left them, which counts a member listed twice once.
test::ResultRules phase3Rules() {
  test::ResultRules rules;
  rules.optionsStay = false;
  rules.conditions = true;
  rules.optionDays = false;
  rules.workingCounts = false;
  rules.groupMembersOncePerClass = true;
  return rules;
}

// A pass on one shift of a copy of the school's timetable after phase I and phase II.
void passKeepsThePromisesAndImprovesItsMeasures(const Case& c) {
  const auto [school, version, mode] = c;
  test::TempFolder folder;
  test::copyPhase1Folder(school, version, folder.path());
  test::runRoute(folder.path(), 3);
  test::runRoute(folder.path(), 4);
  const SchoolData& before = test::sampleSchool(school);

  Program program;
  program.folder = folder.path();
  ASSERT_EQ(test::loadTablesForRoute(program, starefaza3), "frmfaza3menu");
  const test::SavedResult phase2 = test::readSavedResult(before, folder.path());
  const test::SavedMeasures was = test::savedMeasures(folder.path(), program.data);

  program.results.modferestre = static_cast<Integer>(mode);
  ScriptedScreen screen;
  const Phase3Outcome out = runPhase3(program, screen);
  program.files.closeAll();
  ASSERT_FALSE(out.failed) << screen.text();
  ASSERT_EQ(out.end, Phase3End::Walked);

  const test::SavedResult after = test::readSavedResult(before, folder.path());
  for (const std::string& f : test::checkResult(before, *after.after, *after.run, phase3Rules())) ADD_FAILURE() << f;
  for (const std::string& f : test::shiftFilesAgreeWithL(folder.path())) ADD_FAILURE() << f;
  EXPECT_EQ(after.unplacedMorning, phase2.unplacedMorning);
  EXPECT_EQ(after.unplacedAfternoon, phase2.unplacedAfternoon);

  const test::SavedMeasures now = test::savedMeasures(folder.path(), program.data);
  EXPECT_LE(now.singles, was.singles);
  EXPECT_LE(now.overMax, was.overMax);
  // Each exchange removes single-hour days for at most one gap point, or removes gap points.
  EXPECT_LE(now.gapScore - was.gapScore, was.singles - now.singles);
  // The counts the window prints are those of the files.
  EXPECT_EQ(out.individualBefore, was.singles);
  EXPECT_EQ(out.breaksBefore, was.breaks);
  EXPECT_EQ(out.individualAfter, now.singles);
  EXPECT_EQ(out.breaksAfter, now.breaks);
  std::printf("%s: exchanges %d (second level %d) singles %d -> %d gap score %d -> %d breaks %d -> %d\n",
              name(c).c_str(), out.commits, out.secondLevelCommits, was.singles, now.singles, was.gapScore,
              now.gapScore, was.breaks, now.breaks);
  test::expectPinned("phase3", name(c), test::digestTimetableFiles(folder.path()));
}

class Phase3OnSample : public ::testing::TestWithParam<Case> {};

TEST_P(Phase3OnSample, KeepsThePromisesAndImprovesItsMeasures) {
  passKeepsThePromisesAndImprovesItsMeasures(GetParam());
}

INSTANTIATE_TEST_SUITE_P(SmallAndMedium, Phase3OnSample,
                         ::testing::Combine(::testing::Values("small", "medium"), ::testing::Values(5, 11),
                                            ::testing::Values(3, 4)),
                         [](const auto& info) { return name(info.param); });
// Phases I and II on the large school take most of the time: one version there.
INSTANTIATE_TEST_SUITE_P(Large, Phase3OnSample, ::testing::Values(Case{"large", 11, 3}, Case{"large", 11, 4}),
                         [](const auto& info) { return name(info.param); });

// Schools derived from the samples (support/derived_schools.h), both shifts in one process.
class Phase3OnDerivedSchool : public ::testing::TestWithParam<std::string> {};

TEST_P(Phase3OnDerivedSchool, KeepsThePromisesAndImprovesItsMeasures) {
  for (int mode : {3, 4}) {
    SCOPED_TRACE(mode);
    passKeepsThePromisesAndImprovesItsMeasures({GetParam().c_str(), 5, mode});
  }
}

// (The school without afternoon hours has no afternoon pass to walk.)
std::vector<std::string> schoolsWithTwoShifts() {
  std::vector<std::string> names = test::derivedSchools();
  std::erase(names, "small-morning-only");
  return names;
}

INSTANTIATE_TEST_SUITE_P(Derived, Phase3OnDerivedSchool, ::testing::ValuesIn(schoolsWithTwoShifts()),
                         [](const auto& info) { return test::testName(info.param); });

TEST(Phase3Determinism, TwoPassesOnTheSameFilesBuildTheSameTimetable) {
  std::string digests[2];
  for (std::string& d : digests) {
    test::TempFolder folder;
    test::copyPhase1Folder("medium", 11, folder.path());
    Program program;
    program.folder = folder.path();
    test::loadTablesForRoute(program, starefaza3);
    program.results.modferestre = 3;
    ScriptedScreen screen;
    runPhase3(program, screen);
    program.files.closeAll();
    d = test::digestTimetableFiles(folder.path());
  }
  EXPECT_EQ(digests[0], digests[1]);
}

}  // namespace
}  // namespace kv
