// Phase II on the sample schools and on schools derived from them, after phase I: on every
// visible route (every route on the derived schools) the timetable keeps the promises of the
// result checker, never holds more unplaced hours than before, touches only its own shift, is
// the same in one process and in two (pinned), and the reference form of the judgement builds
// the same timetable.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "data/extended_zone_acceptance.h"
#include "phase2_support.h"
#include "support/derived_schools.h"
#include "support/pinned.h"
#include "support/second_process.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

using Case = std::tuple<std::string, int, int>;  // school, phase I version, route

std::string name(const Case& c) {
  return std::get<0>(c) + "_v" + std::to_string(std::get<1>(c)) + "_r" + std::to_string(std::get<2>(c));
}

// One route on a copy of the school's phase I result.
void routeKeepsThePromisesAndIsPinned(const Case& c) {
  const auto [school, version, route] = c;
  test::TempFolder folder;
  test::copyPhase1Folder(school, version, folder.path());
  const SchoolData& before = test::sampleSchool(school);
  const test::SavedResult phase1 = test::readSavedResult(before, folder.path());
  const bool morning = route % 2 == 1;
  const std::string otherShift = morning ? "W.txt" : "V.txt";
  const std::string otherHours = morning ? "Y.txt" : "X.txt";
  const std::string untouched = test::digestFiles(folder.path(), {otherShift, otherHours, "DI.txt", "B.txt"});

  test::Phase2Outcome o = test::runRoute(folder.path(), route);
  const test::SavedResult after = test::readSavedResult(before, folder.path());
  for (const std::string& f : test::checkResult(before, *after.after, *after.run, test::phase2Rules(route)))
    ADD_FAILURE() << f;
  for (const std::string& f : test::shiftFilesDisagree(folder.path())) ADD_FAILURE() << f;
  const int was = morning ? phase1.unplacedMorning : phase1.unplacedAfternoon;
  const int now = morning ? after.unplacedMorning : after.unplacedAfternoon;
  EXPECT_EQ(o.result.before, was);
  EXPECT_EQ(o.result.after, now);
  EXPECT_LE(now, was);
  EXPECT_EQ(was - now, o.result.resolved);
  // Every hour that comes to a choice takes a sequence number, a refused commit too, and the run
  // stops once they pass the hours to place by more than two.
  EXPECT_LE(o.result.analysed, was + 3);
  EXPECT_EQ(test::digestFiles(folder.path(), {otherShift, otherHours, "DI.txt", "B.txt"}), untouched);
  // (Past 200 analysed hours the window is cleared and the count at the start printed again;
  // with nothing to place the count is not printed.)
  if (was > 0) {
    EXPECT_TRUE(o.screen->printed("NUMBER  OF  NON  SCHEDULED  HOURS  TO  BE  SOLVED  : " + std::to_string(was)));
  }
  test::expectPinned("phase2", name(c), test::digestTimetableFiles(folder.path()));
}

class Phase2OnSample : public ::testing::TestWithParam<Case> {};

TEST_P(Phase2OnSample, KeepsThePromisesAndIsPinned) { routeKeepsThePromisesAndIsPinned(GetParam()); }

INSTANTIATE_TEST_SUITE_P(VisibleRoutes, Phase2OnSample,
                         ::testing::Combine(::testing::Values("small", "medium", "large"), ::testing::Values(5, 11),
                                            ::testing::Values(3, 4, 7, 8)),
                         [](const auto& info) { return name(info.param); });

// The hidden routes (no single hours) keep the same promises.
INSTANTIATE_TEST_SUITE_P(HiddenRoutes, Phase2OnSample,
                         ::testing::Combine(::testing::Values("small"), ::testing::Values(5),
                                            ::testing::Values(1, 2, 5, 6)),
                         [](const auto& info) { return name(info.param); });

// Schools derived from the samples (support/derived_schools.h): extended mornings whose extra
// row is empty, holds one empty cell or was filled by the options steps, six days with both
// shifts extended, an extended afternoon, a coupling inside the day, a group listing an
// instructor twice, an optional subject of seven pairs, no afternoon, a group across the shifts
// at the row an extension makes them share (also where that row is the afternoon's only one), an
// instructor in two groups. Every run ends and keeps the same promises; the routes of a school
// share one process, which builds the school once.
class Phase2OnDerivedSchool : public ::testing::TestWithParam<std::string> {};

// The extended mornings and the schools with a group across the shifts on every route, the other
// schools on the visible ones.
std::vector<int> routesFor(const std::string& school) {
  if (school.rfind("small-extended-", 0) == 0) return {1, 2, 3, 4, 5, 6, 7, 8};
  return {3, 4, 7, 8};
}

TEST_P(Phase2OnDerivedSchool, EveryRouteEndsKeepsThePromisesAndIsPinned) {
  for (int route : routesFor(GetParam())) {
    SCOPED_TRACE(route);
    routeKeepsThePromisesAndIsPinned({GetParam().c_str(), 5, route});
  }
}

INSTANTIATE_TEST_SUITE_P(Derived, Phase2OnDerivedSchool, ::testing::ValuesIn(test::derivedSchools()),
                         [](const auto& info) { return test::testName(info.param); });

TEST(Phase2OnDerivedSchool, TheFixturesHaveWhatTheyAreMadeFor) {
  // The options put lessons on the extended rows where the options steps ran (on Saturday too);
  // phase I leaves the empty extra row empty, and the one empty cell too. The zone table of
  // small-extended-zone-table refuses one instructor alone, with no ipze.txt beside it.
  struct Expect {
    const char* school;
    int extraLessons;     // lessons in the options on the extended rows of either shift
    int saturdayLessons;  // of them on Saturday
    int emptyExtraCells;  // empty cells of the morning's extra row after phase I
    int zoneRefuses = 0;  // the one instructor the zone table refuses (0: not looked at)
  } cases[] = {
      {"small-extended-empty", 0, 0, 40},
      {"small-extended-one-empty", 0, 0, 1},
      {"small-extended-zone-table", 0, 0, 40, test::zoneTableRefuses},
      {"small-extended-steps", 2, 0, 0},
      {"small-six-days-both-extended", 56, 1, 4},
      {"small-afternoon-extended", 16, 0, 0},
  };
  for (const Expect& e : cases) {
    SCOPED_TRACE(e.school);
    const SchoolData& d = test::sampleSchool(e.school);
    const bool extendedMorning = d.zonextdi == "D", extendedAfternoon = d.zonextda == "D";
    int lessons = 0, saturday = 0;
    for (int day = 1; day <= d.nrzile; ++day)
      for (int c = 1; c <= d.nrcolective; ++c) {
        const bool morning = d.programcolective(c) == "DI";
        if (!(morning ? extendedMorning : extendedAfternoon)) continue;
        const int v = d.optzi(day)(morning ? d.nroredi + 1 : d.nroredi, c);
        if (v < 1 || v > d.nrinstructori) continue;
        ++lessons;
        saturday += day == 6;
      }
    EXPECT_EQ(lessons, e.extraLessons);
    EXPECT_EQ(saturday, e.saturdayLessons);

    test::TempFolder folder;
    test::copyPhase1Folder(e.school, 5, folder.path());
    const test::SavedResult saved = test::readSavedResult(d, folder.path());
    int empty = 0;
    for (int day = 1; extendedMorning && day <= d.nrzile; ++day)
      for (int c = 1; c <= saved.run->numarcolectivedi; ++c)
        empty += saved.run->matricelucru(day - 1, d.nroredi + 1, c) == 0;
    EXPECT_EQ(empty, e.emptyExtraCells);

    if (e.zoneRefuses == 0) continue;
    std::string message;
    const std::vector<std::string> answers = readExtendedZoneAnswers(folder.path(), message).value();
    ASSERT_GE(answers.size(), static_cast<std::size_t>(d.nrinstructori));
    std::vector<int> refused;
    for (int i = 1; i <= d.nrinstructori; ++i)
      if (!acceptsExtendedZone(answers[static_cast<std::size_t>(i - 1)])) refused.push_back(i);
    EXPECT_EQ(refused, std::vector<int>{e.zoneRefuses});
    EXPECT_FALSE(fs::exists(folder.path() / "ipze.txt"));
  }
}

TEST(Phase2OnSample, PhaseOnesOwnResultPassesTheSameChecks) {
  // The checker reads the saved files the way it reads phase II's: phase I's result passes it.
  test::TempFolder folder;
  test::copyPhase1Folder("medium", 11, folder.path());
  const SchoolData& before = test::sampleSchool("medium");
  const test::SavedResult saved = test::readSavedResult(before, folder.path());
  for (const std::string& f : test::checkResult(before, *saved.after, *saved.run, test::phase2Rules(3)))
    ADD_FAILURE() << f;
  EXPECT_GT(saved.unplacedMorning + saved.unplacedAfternoon, 0);
}

class Phase2Reference : public ::testing::TestWithParam<Case> {};

// The counts kept up to date and the chains searched once must not change a single cell.
TEST_P(Phase2Reference, PlainJudgementBuildsTheSameTimetable) {
  const auto [school, version, route] = GetParam();
  test::TempFolder fast, plain;
  test::copyPhase1Folder(school, version, fast.path());
  test::copyPhase1Folder(school, version, plain.path());
  const test::Phase2Outcome f = test::runRoute(fast.path(), route);
  const test::Phase2Outcome p = test::runRoute(plain.path(), route, true);
  EXPECT_EQ(f.result.after, p.result.after);
  EXPECT_EQ(test::digestTimetableFiles(fast.path()), test::digestTimetableFiles(plain.path()));
}

// The reference form searches every chain anew: a few cases keep the suite short; the benchmark
// compares the large sample (--plain).
INSTANTIATE_TEST_SUITE_P(SmallAndMedium, Phase2Reference,
                         ::testing::Values(Case{"small", 5, 3}, Case{"small", 11, 7}, Case{"medium", 5, 4},
                                           Case{"medium", 11, 3}, Case{"small-extended-one-empty", 5, 1},
                                           Case{"small-optional-seven-pairs", 5, 3},
                                           Case{"small-extended-morning-group", 5, 4},
                                           Case{"small-extended-afternoon-group", 5, 3},
                                           Case{"small-extended-one-afternoon-hour", 5, 4}),
                         [](const auto& info) { return test::testName(name(info.param)); });

TEST(Phase2Determinism, TwoRunsInOneProcessBuildTheSameTimetable) {
  for (int route : {3, 8}) {
    test::TempFolder one, two;
    test::copyPhase1Folder("medium", 5, one.path());
    test::copyPhase1Folder("medium", 5, two.path());
    test::runRoute(one.path(), route);
    test::runRoute(two.path(), route);
    EXPECT_EQ(test::digestTimetableFiles(one.path()), test::digestTimetableFiles(two.path())) << route;
  }
}

// Started again by the test below with KVARTELO_PHASE2_DIGEST naming a file: writes the digest
// of route 3 on the medium sample and ends the process before any test runs.
[[maybe_unused]] ::testing::Environment* const digestWriter = test::answerAsSecondProcess("KVARTELO_PHASE2_DIGEST", [] {
  test::TempFolder folder;
  test::copyPhase1Folder("medium", 5, folder.path());
  test::runRoute(folder.path(), 3);
  return test::digestTimetableFiles(folder.path());
});

TEST(Phase2Determinism, TwoProcessesBuildTheSameTimetable) {
  const std::string other = test::lineFromSecondProcess("KVARTELO_PHASE2_DIGEST",
                                                        "Phase2Determinism.TwoRunsInOneProcessBuildTheSameTimetable");
  test::TempFolder folder;
  test::copyPhase1Folder("medium", 5, folder.path());
  test::runRoute(folder.path(), 3);
  EXPECT_EQ(other, test::digestTimetableFiles(folder.path()));
}

}  // namespace
}  // namespace kv
