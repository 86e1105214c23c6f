/*
 * Checks which criteria a version runs through in a day and how typed text becomes a number. The
 * schedule is read two ways that must agree: as a whole day's list, and by asking for the
 * successor of one criterion after another.
 */
#include "phases/phase1/criterion_schedule.h"

#include <gtest/gtest.h>

#include <vector>

#include "phases/phase1/answer_value.h"

namespace kv {
namespace {

TEST(CriterionSchedule, EachVersionHasItsCycleAndTheSameCriteriaEveryDay) {
  struct Case {
    int version, ciclu;
    std::vector<int> criteria;
  };
  const std::vector<Case> cases = {
      {1, 1, {1}},    {2, 1, {2}},       {3, 1, {3}},    {4, 1, {4}},     {5, 4, {1, 2, 3, 4}},  {6, 3, {1, 2, 3}},
      {7, 2, {1, 2}}, {8, 3, {2, 3, 4}}, {9, 2, {3, 4}}, {10, 2, {2, 3}}, {11, 4, {4, 3, 2, 1}},
  };
  for (const Case& k : cases) {
    const CriterionSchedule s(k.version);
    ASSERT_TRUE(s.valid());
    EXPECT_EQ(s.ciclu(), k.ciclu) << "version " << k.version;
    EXPECT_EQ(s.criteriaOfDay(), k.criteria) << "version " << k.version;
    // The sequence runs on over the days: after the last criterion of a day (which the next
    // day's unscored attempt keeps), the rule gives the first criterion again.
    int p = k.criteria.back();
    // Version 11 starts with p = 1, the last of 4, 3, 2, 1, so the first call must wrap round to
    // 4.
    for (int day = 2; day <= 4; ++day)
      for (int want : k.criteria) {
        p = s.next(p);
        EXPECT_EQ(p, want) << "version " << k.version << " day " << day;
      }
  }
}

TEST(CriterionSchedule, VersionsOutsideOneToElevenHaveNoSchedule) {
  for (int v : {0, 12, -3}) EXPECT_FALSE(CriterionSchedule(v).valid()) << v;
}

TEST(AnswerValue, ReadsTheLeadingDecimalNumber) {
  struct Case {
    const char* text;
    double value;
  };
  // Reading stops at the first character that does not fit, so "1e3" gives 1. Leading spaces are
  // skipped but a tab is not, and text without a number gives 0, which is no valid version.
  for (const Case& k :
       {Case{"11", 11}, Case{" 5", 5}, Case{"  -3", -3}, Case{"2.5", 2.5}, Case{"3.5.1", 3.5}, Case{"abc", 0},
        Case{"", 0}, Case{"7abc", 7}, Case{"+4", 4}, Case{".5", 0.5}, Case{"-", 0}, Case{"1e3", 1}, Case{"\t5", 0}})
    EXPECT_DOUBLE_EQ(answerValue(k.text), k.value) << '"' << k.text << '"';
}

}  // namespace
}  // namespace kv
