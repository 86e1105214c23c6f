// The table of partners: the list read backwards, the extension rows, the first instructor of a
// chain and the codes beyond the instructors dropped, and the give-up rule of a flagged table.

#include "exchange/partner_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "exchange_fixture.h"
#include "support/candidate_pairs.h"

namespace kv {
namespace {

using Pair = test::CandidatePair;

std::vector<Pair> rowsOf(const PartnerTable& t) { return test::pairsOf(t); }

CandidateList listOf(const std::vector<Pair>& pairs) {
  CandidateList l;
  for (const Pair& p : pairs) l.add(p.ci, p.pz);
  return l;
}

TEST(PartnerTable, KeepsTheCandidatesInReverseOrderAndDropsWhatCannotBeAPartner) {
  test::ExchangeFolder folder({5, 6, 6, 2, 2, 10});
  const ExchangeGeometry g = folder.geometry(Shift::Morning);
  PartnerTable t;
  EXPECT_EQ(buildPartnerTable(listOf({{1, 3}, {2, 4}, {3, 5}}), g, {}, 0, t), TableOutcome::Walk);
  EXPECT_EQ(rowsOf(t), (std::vector<Pair>{{3, 5}, {2, 4}, {1, 3}}));
  // At the second level the first instructor of the chain is dropped; codes beyond 10 too.
  buildPartnerTable(listOf({{1, 3}, {7, 4}, {11, 5}, {500, 6}}), g, {}, 7, t);
  EXPECT_EQ(rowsOf(t), (std::vector<Pair>{{1, 3}}));
  // Rows above the new table keep what the earlier one left.
  EXPECT_EQ(t.rows[2].ci, 2);
}

TEST(PartnerTable, ExtensionRowsAreDroppedWhereTheShiftIsExtended) {
  struct Case {
    Shift shift;
    int extendedMorning, extendedAfternoon;
    std::vector<Pair> kept;
  };
  // Morning rows 7 (6 + extension); afternoon rows 7 when extended. Candidates at the last row of
  // day 1, the first row of day 2 and an ordinary row.
  const Case cases[] = {
      {Shift::Morning, 1, 0, {{3, 5}, {2, 8}}},            // the extension row 7 goes
      {Shift::Morning, 0, 1, {{3, 5}, {2, 8}, {1, 7}}},    // not extended: nothing goes (6 rows: 7 is day 2)
      {Shift::Morning, 1, 1, {{3, 5}}},                    // both: row 7 and first row 8 go
      {Shift::Afternoon, 0, 1, {{3, 5}, {1, 7}}},          // first row of day 2 goes
      {Shift::Afternoon, 1, 0, {{3, 5}, {2, 8}, {1, 7}}},  // the morning's extension means nothing here
  };
  for (const Case& c : cases) {
    test::ExchangeFolder folder({5, 6, 6, 2, 2, 10, c.extendedMorning, c.extendedAfternoon});
    const ExchangeGeometry g = folder.geometry(c.shift);
    PartnerTable t;
    buildPartnerTable(listOf({{1, 7}, {2, 8}, {3, 5}}), g, {}, 0, t);
    EXPECT_EQ(rowsOf(t), c.kept) << c.extendedMorning << c.extendedAfternoon;
    // Phase III keeps every row and guards the extension at its commit.
    buildPartnerTable(listOf({{1, 7}, {2, 8}, {3, 5}}), g, {false, true}, 0, t);
    EXPECT_EQ(t.nrranduri, 3);
  }
}

TEST(PartnerTable, TheExtensionRowsOfEveryDayOfASixDayWeekAreDropped) {
  // Six days, both shifts extended: morning and afternoon rows 7 a day. The morning run drops its
  // extension row (7) and the first row of every day, Saturday's included; the afternoon run the
  // first row of every day.
  test::ExchangeFolder folder({6, 6, 6, 2, 2, 10, 1, 1});
  for (Shift shift : {Shift::Morning, Shift::Afternoon}) {
    const ExchangeGeometry g = folder.geometry(shift);
    CandidateList l;
    for (int day = 1; day <= 6; ++day) {
      l.add(day, (day - 1) * 7 + 1);
      l.add(day, (day - 1) * 7 + 7);
      l.add(day, (day - 1) * 7 + 4);
    }
    PartnerTable t;
    buildPartnerTable(l, g, {}, 0, t);
    std::vector<Pair> kept;
    for (int day = 6; day >= 1; --day) {
      kept.push_back({day, (day - 1) * 7 + 4});
      if (shift == Shift::Afternoon) kept.push_back({day, (day - 1) * 7 + 7});
    }
    EXPECT_EQ(rowsOf(t), kept) << (shift == Shift::Morning ? "morning" : "afternoon");
  }
}

TEST(PartnerTable, AComplyingRouteGivesUpATableOfFlaggedRowsOnly) {
  test::ExchangeFolder folder({5, 6, 6, 2, 2, 10});
  const ExchangeGeometry g = folder.geometry(Shift::Morning);
  CandidateList l = listOf({{1, 2}, {2, 3}});
  l.rows[1].flags[GI1] = 1;
  l.rows[2].flags[ZL2] = 1;
  PartnerTable t;
  EXPECT_EQ(buildPartnerTable(l, g, {true, true}, 0, t), TableOutcome::GiveUp);
  EXPECT_EQ(t.randuriblocate, 2);
  EXPECT_EQ(buildPartnerTable(l, g, {true, false}, 0, t), TableOutcome::Walk);
  // One candidate dropped: the table is walked although its only row is flagged.
  EXPECT_EQ(buildPartnerTable(l, g, {true, true}, 2, t), TableOutcome::Walk);
  // M1 and M2 do not count.
  CandidateList m = listOf({{1, 2}});
  m.rows[1].flags[M1] = m.rows[1].flags[M2] = 1;
  EXPECT_EQ(buildPartnerTable(m, g, {true, true}, 0, t), TableOutcome::Walk);
}

TEST(CandidateList, HoldsAtMost200Candidates) {
  CandidateList l;
  for (int i = 1; i <= 200; ++i) EXPECT_TRUE(l.add(i, 1));
  EXPECT_FALSE(l.add(201, 1));
  EXPECT_EQ(l.count, 200);
}

}  // namespace
}  // namespace kv
