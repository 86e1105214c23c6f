// The stages of the construction: scores and ties, the number of stages, the criteria of the
// attempts, the committed lines, and the clean start of every run.

#include "phases/phase1/construction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "phase1_support.h"
#include "phases/phase1/phase1.h"

namespace kv {
namespace {

using test::TinySchool;

TEST(Construction, LineScoresCountHoursAndChangesOfInstructor) {
  struct Case {
    std::vector<int> line;  // instructor by hour row 1..
    int hours, changes;
    double score;
  };
  const std::vector<Case> cases = {
      {{7, 7, 0, 7}, 3, 3, 1.0},  // changes at the empty hour and after it
      {{0, 7, 7}, 2, 2, 1.0},     // the change after the empty first hour counts
      {{7, 7, 7, 7}, 4, 1, 4.0},
      {{0, 0, 0}, 0, 1, 0.0},
      {{7, 8, 9}, 3, 3, 1.0},
      {{7, 7, 8, 8, 0, 0}, 4, 3, 4.0 / 3.0},
      {{0, 7, 7, 0}, 2, 3, 2.0 / 3.0},
      {{1, 1, 0, 1}, 3, 3, 1.0},   // instructor 1 is an hour like any other
      {{250, 250, 1}, 3, 2, 1.5},  // so is a coupling's code above 200
      {{401, 500, 500, 2}, 4, 3, 4.0 / 3.0},
  };
  for (const Case& k : cases) {
    SearchState s;
    for (std::size_t h = 0; h < k.line.size(); ++h)
      s.linieinstructori(3, 2, static_cast<int>(h) + 1) = static_cast<Integer>(k.line[h]);
    const LineScore got = scoreLine(s, 3, 2, static_cast<int>(k.line.size()));
    EXPECT_EQ(got.hours, k.hours);
    EXPECT_EQ(got.changes, k.changes);
    EXPECT_DOUBLE_EQ(got.score, k.score);
  }
}

TEST(Construction, TheFirstOfEqualBestScoresWins) {
  struct Case {
    std::vector<double> scores;
    int best;
  };
  for (const Case& k : {Case{{1.0, 2.0, 2.0}, 2}, Case{{3.0, 3.0}, 1}, Case{{0.0, 0.0, 0.0, 0.0}, 1},
                        Case{{1.0, 1.5, 4.0 / 3.0, 1.5}, 2}, Case{{0.5}, 1}})
    EXPECT_EQ(bestScore(k.scores), k.best);
}

// Two days of 3 + 3 rows; classes 1, 2 of the morning and 3 of the afternoon.
TinySchool smallSchool() {
  TinySchool s(2, 3, 3, 4, {"DI", "DI", "DA"}, 3);
  s.assign(1, 1, 3).assign(1, 3, 2).assign(2, 1, 2).assign(2, 2, 3).assign(3, 2, 2).assign(3, 3, 3).assign(4, 3, 1);
  s.fillFreeHours();
  return s;
}

struct Built {
  std::unique_ptr<SchoolData> data;
  std::unique_ptr<Phase1Run> run;
  std::unique_ptr<SearchState> search;
  ScriptedScreen screen;
  std::vector<DayLine> committed;
  std::vector<AttemptStart> attempts;
};

// The steps of a run up to the end of the construction, on a copy of the school.
std::unique_ptr<Built> build(const SchoolData& school, int version, const std::string& hours = ScriptedScreen::kDefault,
                             SearchState* reuse = nullptr,
                             PlacementBoard::Mode mode = PlacementBoard::Mode::Incremental) {
  auto b = std::make_unique<Built>();
  b->data = std::make_unique<SchoolData>(school);
  b->run = std::make_unique<Phase1Run>();
  b->search = std::make_unique<SearchState>();
  SearchState& search = reuse ? *reuse : *b->search;
  beginRun(*b->data, *b->run);
  EXPECT_EQ(runInputChecks(*b->data, *b->run, b->screen), CheckOutcome::Proceed) << b->screen.text();
  b->screen.answers({std::to_string(version), hours});
  setUpRun(*b->data, *b->run, b->screen);
  ConstructionOptions options;
  options.mode = mode;
  options.onAttempt = [&](const AttemptStart& a) { b->attempts.push_back(a); };
  Construction c(*b->data, *b->run, search, b->screen, options);
  c.build();
  reportResult(*b->data, *b->run, b->screen);
  b->committed = c.committed();
  return b;
}

TEST(Construction, OneDayLineIsCommittedPerStageUpToDaysTimesTheLargerShiftPlusOne) {
  struct Case {
    int days, morningClasses, afternoonClasses, version;
  };
  for (const Case& k : {Case{5, 10, 0, 1}, Case{2, 2, 1, 5}, Case{3, 1, 2, 11}, Case{1, 1, 1, 7}}) {
    std::vector<std::string> shifts(static_cast<std::size_t>(k.morningClasses), "DI");
    shifts.resize(static_cast<std::size_t>(k.morningClasses + k.afternoonClasses), "DA");
    const int afternoonRows = k.afternoonClasses > 0 ? 2 : 0;
    TinySchool s(k.days, 2, afternoonRows, 2, shifts);
    s.assign(1, 1, 2).assign(2, k.morningClasses + k.afternoonClasses, 1).fillFreeHours();
    auto b = build(s.data(), k.version);
    const int stages = k.days * std::max(k.morningClasses, k.afternoonClasses) + 1;
    EXPECT_EQ(b->run->runda, stages) << k.days << " days, version " << k.version;
    EXPECT_EQ(static_cast<int>(b->committed.size()), stages);
    // Every committed line advances the bar by its rows, empty or not.
    EXPECT_EQ(b->run->progress.oreprogres, stages * (2 + afternoonRows));
  }
}

TEST(Construction, AttemptsFollowTheCriteriaOfTheVersionAndTheUnscoredAttemptKeepsThePrevious) {
  for (int version = 1; version <= 11; ++version) {
    SCOPED_TRACE("version " + std::to_string(version));
    const std::vector<int> criteria = CriterionSchedule(version).criteriaOfDay();
    auto b = build(smallSchool().data(), version);
    std::size_t k = 0;
    const auto& a = b->attempts;
    for (int stage = 1; stage <= b->run->runda; ++stage)
      for (int day = 1; day <= 2; ++day) {
        if (stage > 1 || day > 1) {
          ASSERT_LT(k, a.size());
          EXPECT_EQ(a[k].attempt, 0);
          EXPECT_EQ(a[k].criterion, criteria.back());
          EXPECT_EQ(a[k].day, day);
          ++k;
        }
        for (std::size_t j = 0; j < criteria.size(); ++j, ++k) {
          ASSERT_LT(k, a.size());
          EXPECT_EQ(a[k].stage, stage);
          EXPECT_EQ(a[k].day, day);
          EXPECT_EQ(a[k].attempt, static_cast<int>(j) + 1);
          EXPECT_EQ(a[k].criterion, criteria[j]);
        }
      }
    EXPECT_EQ(k, a.size());
  }
}

TEST(Construction, TheTimetableIsTheOptionsAndTheCommittedLines) {
  for (int version : {1, 4, 5, 8, 11}) {
    const TinySchool s = smallSchool();
    auto b = build(s.data(), version);
    Array3<Integer> expected{"expected", {{{0, 5}, {0, 15}, {0, 83}}}};
    for (int d = 1; d <= 2; ++d)
      for (int h = 1; h <= 6; ++h)
        for (int c = 1; c <= 3; ++c) expected(d - 1, h, c) = s.data().optzi(d)(h, c);
    for (const DayLine& line : b->committed)
      for (int h = 1; h <= 6; ++h)
        if (line.instructors[static_cast<std::size_t>(h)] != 0) {
          Integer& cell = expected(line.day - 1, h, line.classes[static_cast<std::size_t>(h)]);
          EXPECT_EQ(cell, 0) << "a committed lesson lands on a filled cell";
          cell = static_cast<Integer>(line.instructors[static_cast<std::size_t>(h)]);
        }
    EXPECT_EQ(b->run->matricelucru, expected) << "version " << version;
    for (const std::string& f : test::checkResult(s.data(), *b->data, *b->run)) ADD_FAILURE() << f;
  }
}

TEST(Construction, ARunStartsCleanWhateverAnEarlierRunLeftInTheSearchState) {
  // With two classes, versions of three and four attempts use attempt lines beyond the class
  // count; a left-over cell there would enter a score.
  for (int version : {5, 6, 8, 11}) {
    const TinySchool s = smallSchool();
    auto clean = build(s.data(), version);
    SearchState dirty;
    for (int d = 0; d <= 6; ++d)
      for (int a = 0; a <= 81; ++a)
        for (int h = 0; h <= 15; ++h) {
          dirty.linieinstructori(d, a, h) = 4;
          dirty.liniecolective(d, a, h) = 3;
        }
    dirty.oreplasate = 9;
    dirty.instructoriplasati = 9;
    dirty.incercarecurenta = 3;
    auto again = build(s.data(), version, ScriptedScreen::kDefault, &dirty);
    EXPECT_EQ(again->run->matricelucru, clean->run->matricelucru) << "version " << version;
    // And the same search state used for a second run gives the same timetable again.
    auto third = build(s.data(), version, ScriptedScreen::kDefault, &dirty);
    EXPECT_EQ(third->run->matricelucru, clean->run->matricelucru) << "version " << version;
    for (const std::string& f : test::checkResult(s.data(), *clean->data, *clean->run)) ADD_FAILURE() << f;
  }
}

TEST(Construction, AMorningOnlySchoolWithAClassOfNoShiftKeepsToItsRows) {
  // No afternoon hours, both extensions asked for: the options reach row 7, the construction
  // builds rows 1..6, and criteria 3 and 4 look at row 7 as well. Class 3 has no shift (its
  // week is the one extension row of the afternoon, row 6), so no shift test keeps it out of
  // row 7; the walk must not teach there (the attempt takes back only the day's rows).
  TinySchool s(2, 6, 0, 3, {"DI", "DI", "Mo"}, 4);
  s.data().zonextdi = "D";
  s.data().zonextda = "D";
  s.data().nrorezi = 7;
  s.assign(1, 1, 4).assign(1, 3, 2).assign(2, 2, 5).assign(3, 1, 4).assign(3, 2, 3);
  for (int c = 1; c <= 2; ++c) {
    int need = 14 - s.data().orecolective(c);
    for (int h = 7; h >= 1 && need > 0; --h)
      for (int d = 1; d <= 2 && need > 0; ++d, --need) s.option(d, h, c, 500);
  }
  for (int version = 1; version <= 11; ++version) {
    auto b = build(s.data(), version);
    auto plain = build(s.data(), version, ScriptedScreen::kDefault, nullptr, PlacementBoard::Mode::Plain);
    EXPECT_EQ(plain->run->matricelucru, b->run->matricelucru) << "version " << version;
    for (int d = 0; d < 2; ++d)
      for (int c = 1; c <= 3; ++c)
        for (int h = 7; h <= 8; ++h)
          EXPECT_EQ(b->run->matricelucru(d, h, c), s.data().optzi(d + 1)(h, c)) << "version " << version;
    for (const std::string& f : test::checkResult(s.data(), *b->data, *b->run))
      ADD_FAILURE() << "version " << version << ": " << f;
  }
}

}  // namespace
}  // namespace kv
