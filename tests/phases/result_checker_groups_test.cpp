// The result checker's group limits: each is the whole hour's (at a row both shifts teach at, an
// extension row and the other shift's regular row, the members teaching classes of either shift
// are counted together), an instructor is held to every group that lists him, and every member
// field counts, up to the tenth.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/result_checker.h"

namespace kv {
namespace {

// One day of 3 morning and `afternoonRows` afternoon hours, instructors 1, 2 and 3, and the
// classes of the shifts given.
std::unique_ptr<SchoolData> oneDay(int afternoonRows, const std::vector<std::string>& shifts) {
  auto d = std::make_unique<SchoolData>();
  d->nrzile = 1;
  d->nroredi = 3;
  d->nroreda = static_cast<Integer>(afternoonRows);
  d->nrorezi = static_cast<Integer>(3 + afternoonRows);
  d->maxorezi = d->nrorezi;
  d->nrinstructori = 3;
  d->nrcolective = static_cast<Integer>(shifts.size());
  for (std::size_t c = 1; c <= shifts.size(); ++c) d->programcolective(static_cast<int>(c)) = shifts[c - 1];
  return d;
}

// The group limits the checker finds broken in the run (its other promises are not looked at).
std::vector<std::string> groupFaultsOf(const SchoolData& before, const Phase1Run& run) {
  const SchoolData after(before);
  test::ResultRules rules;
  rules.workingCounts = false;
  std::vector<std::string> out;
  for (const std::string& f : test::checkResult(before, after, run, rules))
    if (f.rfind("group over its limit", 0) == 0) out.push_back(f);
  return out;
}

// The group limits broken on a morning of three classes, its groups set by `groups`, where the
// instructors given teach classes 1, 2, ... at row 1.
std::vector<std::string> groupFaultsAtRowOne(const std::function<void(SchoolData&)>& groups,
                                             const std::vector<int>& atRowOne) {
  const auto before = oneDay(0, {"DI", "DI", "DI"});
  groups(*before);
  auto run = std::make_unique<Phase1Run>();
  run->numarcolectivedi = 3;
  for (std::size_t c = 1; c <= atRowOne.size(); ++c)
    run->matricelucru(0, 1, static_cast<int>(c)) = static_cast<Integer>(atRowOne[c - 1]);
  return groupFaultsOf(*before, *run);
}

// One day of 3 morning and 3 afternoon hours, morning classes 1 and 2 and afternoon class 3;
// instructors 1, 2 and 3 in a group of limit 2, each with one lesson, in class 1, 2 and 3.
struct Hours {
  int first, second, third;  // whole-day rows of the three lessons
};

std::vector<std::string> groupFaults(int extendedMorning, int extendedAfternoon, const Hours& h) {
  const auto before = oneDay(3, {"DI", "DI", "DA"});
  SchoolData& b = *before;
  b.nrgrupeconcomitente = 1;
  for (int m = 1; m <= 3; ++m) b.grupeconcomitente(1, m) = static_cast<Integer>(m);
  b.maxconcomitenti(1) = 2;
  auto run = std::make_unique<Phase1Run>();
  run->extinsdi = extendedMorning;
  run->extinsda = extendedAfternoon;
  run->numarcolectivedi = 2;
  run->numarcolectiveda = 1;
  run->matricelucru(0, h.first, 1) = 1;
  run->matricelucru(0, h.second, 2) = 2;
  run->matricelucru(0, h.third, 3) = 3;
  return groupFaultsOf(b, *run);
}

TEST(ResultCheckerGroups, TheMembersOfBothShiftsAtOneWholeDayHourCountTogether) {
  struct Case {
    const char* name;
    int extendedMorning, extendedAfternoon;
    Hours hours;
    bool over;
  } cases[] = {
      // Whole-day row 4 is the morning's extra row and the afternoon's first.
      {"extended morning: two morning members on its extra row, one afternoon member", 1, 0, {4, 4, 4}, true},
      {"extended morning: the afternoon member an hour later", 1, 0, {4, 4, 5}, false},
      // Whole-day row 3 is the morning's last and the afternoon's extra row.
      {"extended afternoon: one morning member, one afternoon member on its extra row", 0, 1, {3, 3, 3}, true},
      {"extended afternoon: the morning members apart", 0, 1, {2, 3, 3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> faults = groupFaults(c.extendedMorning, c.extendedAfternoon, c.hours);
    EXPECT_EQ(!faults.empty(), c.over) << (faults.empty() ? "" : faults.front());
  }
}

// An instructor in two groups is held to each: instructor 1 stands with 2 in a group of at most
// one at a time, and with 3 in a later group of two.
TEST(ResultCheckerGroups, EveryGroupThatListsAnInstructorIsHeldToItsLimit) {
  struct Case {
    const char* name;
    std::vector<int> atRowOne;  // the instructors teaching at row 1, in classes 1, 2, ...
    std::vector<std::string> faults;
  } cases[] = {
      {"1 and 2 together",
       {1, 2},
       {"group over its limit: day 1 row 1 class 1 (group 1)", "group over its limit: day 1 row 1 class 2 (group 1)"}},
      {"1 and 3 together", {1, 3}, {}},
      {"2 and 3 together", {2, 3}, {}},
      {"all three",
       {1, 2, 3},
       {"group over its limit: day 1 row 1 class 1 (group 1)", "group over its limit: day 1 row 1 class 2 (group 1)"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const auto groups = [](SchoolData& b) {
      b.nrgrupeconcomitente = 2;
      b.grupeconcomitente(1, 1) = 1;
      b.grupeconcomitente(1, 2) = 2;
      b.maxconcomitenti(1) = 1;
      b.grupeconcomitente(2, 1) = 1;
      b.grupeconcomitente(2, 2) = 3;
      b.maxconcomitenti(2) = 2;
    };
    EXPECT_EQ(groupFaultsAtRowOne(groups, k.atRowOne), k.faults);
  }
}

// A group's member fields may hold 0 between members: instructor 1 in field 1, 2 in field 4 and 3
// in field 10. Every member counts, and each is held to the group.
TEST(ResultCheckerGroups, MembersAfterEmptyFieldsAndInTheTenthCount) {
  struct Case {
    const char* name;
    int limit;
    std::vector<int> atRowOne;  // the instructors teaching at row 1, in classes 1, 2, ...
    std::vector<std::string> faults;
  } cases[] = {
      {"fields 1 and 4, at most one",
       1,
       {1, 2},
       {"group over its limit: day 1 row 1 class 1 (group 1)", "group over its limit: day 1 row 1 class 2 (group 1)"}},
      {"fields 4 and 10, at most one",
       1,
       {2, 3},
       {"group over its limit: day 1 row 1 class 1 (group 1)", "group over its limit: day 1 row 1 class 2 (group 1)"}},
      {"all three, at most two",
       2,
       {1, 2, 3},
       {"group over its limit: day 1 row 1 class 1 (group 1)", "group over its limit: day 1 row 1 class 2 (group 1)",
        "group over its limit: day 1 row 1 class 3 (group 1)"}},
      {"fields 1 and 10, at most two", 2, {1, 3}, {}},
      // Nobody else of the group teaches then: only the member's own lesson shows the fault.
      {"the member of field 10 alone, none allowed", 0, {3}, {"group over its limit: day 1 row 1 class 1 (group 1)"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const auto groups = [&k](SchoolData& b) {
      b.nrgrupeconcomitente = 1;
      b.grupeconcomitente(1, 1) = 1;
      b.grupeconcomitente(1, 4) = 2;
      b.grupeconcomitente(1, 10) = 3;
      b.maxconcomitenti(1) = static_cast<Integer>(k.limit);
    };
    EXPECT_EQ(groupFaultsAtRowOne(groups, k.atRowOne), k.faults);
  }
}

}  // namespace
}  // namespace kv
