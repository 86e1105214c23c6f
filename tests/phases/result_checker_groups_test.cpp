// The result checker's group limits: each is the whole hour's (at a row both shifts teach at, an
// extension row and the other shift's regular row, the members teaching classes of either shift
// are counted together), and an instructor is held to every group that lists him.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/result_checker.h"

namespace kv {
namespace {

// One day of 3 morning and 3 afternoon hours, morning classes 1 and 2 and afternoon class 3;
// instructors 1, 2 and 3 in a group of limit 2, each with one lesson, in class 1, 2 and 3.
struct Hours {
  int first, second, third;  // whole-day rows of the three lessons
};

std::vector<std::string> groupFaults(int extendedMorning, int extendedAfternoon, const Hours& h) {
  auto before = std::make_unique<SchoolData>();
  SchoolData& b = *before;
  b.nrzile = 1;
  b.nroredi = 3;
  b.nroreda = 3;
  b.nrorezi = 6;
  b.maxorezi = 6;
  b.nrinstructori = 3;
  b.nrcolective = 3;
  b.programcolective(1) = "DI";
  b.programcolective(2) = "DI";
  b.programcolective(3) = "DA";
  b.nrgrupeconcomitente = 1;
  for (int m = 1; m <= 3; ++m) b.grupeconcomitente(1, m) = static_cast<Integer>(m);
  b.maxconcomitenti(1) = 2;
  for (int i = 1; i <= 3; ++i) b.repartizareore(i, i) = 1;
  auto after = std::make_unique<SchoolData>(b);
  for (int i = 1; i <= 3; ++i) after->repartizareore(i, i) = 0;
  auto run = std::make_unique<Phase1Run>();
  run->extinsdi = extendedMorning;
  run->extinsda = extendedAfternoon;
  run->numarcolectivedi = 2;
  run->numarcolectiveda = 1;
  run->matricelucru(0, h.first, 1) = 1;
  run->matricelucru(0, h.second, 2) = 2;
  run->matricelucru(0, h.third, 3) = 3;
  std::vector<std::string> out;
  test::ResultRules rules;
  rules.workingCounts = false;
  for (const std::string& f : test::checkResult(b, *after, *run, rules))
    if (f.rfind("group over its limit", 0) == 0) out.push_back(f);
  return out;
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
    auto before = std::make_unique<SchoolData>();
    SchoolData& b = *before;
    b.nrzile = 1;
    b.nroredi = 3;
    b.nrorezi = 3;
    b.maxorezi = 3;
    b.nrinstructori = 3;
    b.nrcolective = 3;
    for (int c = 1; c <= 3; ++c) b.programcolective(c) = "DI";
    b.nrgrupeconcomitente = 2;
    b.grupeconcomitente(1, 1) = 1;
    b.grupeconcomitente(1, 2) = 2;
    b.maxconcomitenti(1) = 1;
    b.grupeconcomitente(2, 1) = 1;
    b.grupeconcomitente(2, 2) = 3;
    b.maxconcomitenti(2) = 2;
    auto after = std::make_unique<SchoolData>(b);
    auto run = std::make_unique<Phase1Run>();
    run->numarcolectivedi = 3;
    for (std::size_t c = 1; c <= k.atRowOne.size(); ++c) {
      const int i = k.atRowOne[c - 1];
      b.repartizareore(i, static_cast<int>(c)) = 1;
      run->matricelucru(0, 1, static_cast<int>(c)) = static_cast<Integer>(i);
    }
    test::ResultRules rules;
    rules.workingCounts = false;
    std::vector<std::string> faults;
    for (const std::string& f : test::checkResult(b, *after, *run, rules))
      if (f.rfind("group over its limit", 0) == 0) faults.push_back(f);
    EXPECT_EQ(faults, k.faults);
  }
}

}  // namespace
}  // namespace kv
