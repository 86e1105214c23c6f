// Phase III on the sample schools after phase I (execution variant 3, which leaves single hours): each pass keeps every
// lesson, breaks no condition, keeps the timetable files consistent, and does not make the measures it judges by worse;
// the result is pinned per sample and shift.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "phases/phase3/phase3.h"
#include "platform/scripted_screen.h"
#include "support/pinned.h"
#include "support/saved_timetable.h"
#include "support/saved_timetable_check.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

using Case = std::tuple<std::string, int>;

class Phase3SampleTest : public ::testing::TestWithParam<Case> {};

TEST_P(Phase3SampleTest, PassKeepsLessonsAndConditionsAndImprovesItsMeasures) {
  const auto& [name, mode] = GetParam();
  test::TempFolder temp;
  test::makeSavedTimetable(name, temp.path(), "3");
  Program program;
  program.folder = temp.path();
  ASSERT_EQ(test::loadRoute(program, starefaza3), "frmfaza3menu");

  const auto violationsBefore = test::checkSavedTimetable(temp.path(), program.data);
  const auto lessonsBefore = test::savedLessons(temp.path());
  const test::SavedMeasures before = test::savedMeasures(temp.path(), program.data);

  program.results.modferestre = static_cast<Integer>(mode);
  ScriptedScreen screen;
  const Phase3Outcome out = runPhase3(program, screen);
  ASSERT_FALSE(out.failed) << screen.text();
  ASSERT_EQ(out.end, Phase3End::Walked);

  const auto violationsAfter = test::checkSavedTimetable(temp.path(), program.data);
  for (const std::string& v : violationsAfter)
    EXPECT_NE(std::find(violationsBefore.begin(), violationsBefore.end(), v), violationsBefore.end()) << v;
  EXPECT_EQ(test::savedLessons(temp.path()), lessonsBefore);

  const test::SavedMeasures after = test::savedMeasures(temp.path(), program.data);
  EXPECT_LE(after.singles, before.singles);
  EXPECT_LE(after.overMax, before.overMax);
  // A commit removes single-hour days for at most one gap point each, or removes gap points.
  EXPECT_LE(after.gapScore - before.gapScore, before.singles - after.singles);
  // The counts the window prints are those of the files.
  EXPECT_EQ(out.individualBefore, before.singles);
  EXPECT_EQ(out.breaksBefore, before.breaks);
  EXPECT_EQ(out.individualAfter, after.singles);
  EXPECT_EQ(out.breaksAfter, after.breaks);
  std::printf("%s %s: commits %d singles %d -> %d gaps %d -> %d breaks %d -> %d\n", name.c_str(),
              mode == 3 ? "morning" : "afternoon", out.commits, before.singles, after.singles, before.gapScore,
              after.gapScore, before.breaks, after.breaks);

  test::expectPinned("phase3", name + (mode == 3 ? "-morning" : "-afternoon"), test::digestTimetableFiles(temp.path()));
}

INSTANTIATE_TEST_SUITE_P(Samples, Phase3SampleTest,
                         ::testing::Combine(::testing::Values("small", "medium", "large"), ::testing::Values(3, 4)),
                         [](const auto& info) {
                           return std::get<0>(info.param) + (std::get<1>(info.param) == 3 ? "Morning" : "Afternoon");
                         });

}  // namespace
}  // namespace kv
