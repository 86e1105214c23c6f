// Cases judged with the cell memo, and the chains of one first exchange judged together, give
// what the plain judgement gives: when cases share a cell, when two cases put different
// instructors or classes into the same place of the memo, and after the grids and the map
// changed and the memo was told to forget.

#include <gtest/gtest.h>

#include <string>

#include "../../exchange/exchange_fixture.h"
#include "phases/phase2/case_evaluation.h"
#include "phases/phase2/case_journal.h"
#include "phases/phase2/phase2_route.h"

namespace kv {
namespace {

// Two days of six morning hours, five classes, four instructors.
class CellMemoTest : public ::testing::Test {
 protected:
  CellMemoTest() : folder_({2, 6, 0, 5, 0, 4}), g_(folder_.geometry(Shift::Morning)) {
    data_.maxorezi = 4;
    for (int i = 1; i <= 4; ++i) {
      data_.jonctiuni(i) = "n";
      for (int c = 1; c <= 5; ++c) data_.repartizareore(i, c) = 3;
    }
  }
  void teaches(int who, int cls, int position) { test::teaches(g_, grids_, map_, who, cls, position); }

  // A case: level I when c == 0 (a, b, class, target, pz1), else level II.
  struct Case {
    int a, b, c, cls, p, pz1, pz2;
    std::string name() const {
      return std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + " class " + std::to_string(cls) +
             " p " + std::to_string(p) + " pz " + std::to_string(pz1) + "," + std::to_string(pz2);
    }
  };
  Evaluation judge(const CaseContext& ctx, const Case& k) {
    return k.c == 0 ? evaluateFirstLevel(ctx, k.a, k.b, k.cls, k.p, k.pz1)
                    : evaluateSecondLevel(ctx, k.a, k.b, k.c, k.cls, k.p, k.pz1, k.pz2);
  }
  static JournalRow rowOf(const Case& k, const CaseMarks& m) {
    return k.c == 0 ? firstLevelRow(k.a, k.p, k.b, k.pz1, k.cls, 1, m)
                    : secondLevelRow(k.a, k.b, k.c, k.p, k.pz1, k.pz2, k.cls, 1, 0, 0, m);
  }
  // Every case in turn through one memo, each against the plain judgement; twice, so that the
  // second turn takes the cells from the memo.
  void agree(const std::vector<Case>& cases) {
    CaseCounts counts;
    counts.build(data_, g_, grids_, map_, conditions_);
    const CaseContext plain{data_, g_, grids_, map_, conditions_, decodeRoute(3)};
    const CaseContext kept{data_, g_, grids_, map_, conditions_, decodeRoute(3), &counts, &memo_};
    for (int turn = 0; turn < 2; ++turn)
      for (const Case& k : cases) {
        SCOPED_TRACE(k.name() + " turn " + std::to_string(turn));
        const Evaluation want = judge(plain, k);
        const Evaluation got = judge(kept, k);
        EXPECT_EQ(got.verdict, want.verdict);
        EXPECT_EQ(rowOf(k, got.marks).col, rowOf(k, want.marks).col);
      }
  }

  test::ExchangeFolder folder_;
  ExchangeGeometry g_;
  SchoolData data_;
  ExchangeGrids grids_;
  PositionMap map_;
  ExchangeConditions conditions_;
  CellMemo memo_;
};

TEST_F(CellMemoTest, CasesThatShareCellsOrTheirPlacesAgreeWithThePlainJudgement) {
  // Day 1 (positions 1..6): B has class 1 at 2, D class 2 at 2 and class 1 at 4; C has class 1
  // at 8 and class 3 at 9 (day 2); A has class 2 at 1 and class 4 at 6.
  teaches(2, 1, 2);
  teaches(4, 2, 2);
  teaches(4, 1, 4);
  teaches(3, 1, 8);
  teaches(3, 3, 9);
  teaches(1, 2, 1);
  teaches(1, 4, 6);
  agree({
      {1, 2, 0, 1, 5, 2, 0},  // A takes B's hour at 2, B goes to 5
      {4, 2, 0, 1, 5, 2, 0},  // the same places for D instead of A
      {1, 2, 3, 1, 5, 2, 8},  // a chain through C
      {4, 2, 3, 1, 5, 2, 8},  // the chain's first cell for D
      {1, 2, 3, 1, 11, 2, 8},
      {1, 2, 3, 3, 5, 2, 8},  // the same places for class 3: another class, other marks
      {1, 4, 0, 1, 3, 4, 0},
      {1, 4, 3, 1, 3, 4, 8},
      {2, 4, 3, 1, 3, 4, 8},  // B where A stood
  });
}

TEST_F(CellMemoTest, AfterTheGridsChangedTheForgottenMemoJudgesAnew) {
  teaches(2, 1, 2);
  teaches(3, 1, 8);
  teaches(1, 2, 1);
  const std::vector<Case> cases = {{1, 2, 0, 1, 5, 2, 0}, {1, 2, 3, 1, 5, 2, 8}, {1, 2, 3, 1, 3, 2, 8}};
  agree(cases);
  // A gets a busy day: the same cells now open gaps and break the hours a day.
  teaches(1, 3, 4);
  teaches(1, 4, 6);
  teaches(2, 3, 6);
  teaches(3, 2, 12);
  memo_.forget();
  agree(cases);
}

// One chain judge for the cases that share A, B and pz1, against the plain judgement of each: a
// chain for C, cases refused before any judgement, and A's cell at pz1 holding a coupling, which
// rejects every case of the judge.
TEST_F(CellMemoTest, OneChainJudgeForTheCasesOfAFirstExchange) {
  teaches(2, 1, 2);
  teaches(3, 1, 8);
  teaches(4, 1, 9);
  teaches(1, 2, 1);
  teaches(1, 4, 4);  // a gap in A's day before the exchange, which A's hour at pz1 narrows
  teaches(3, 3, 3);
  struct Chain {
    int c, p, pz2;
  };
  const Chain chains[] = {{3, 5, 8}, {0, 5, 8}, {4, 5, 9}, {1, 5, 8}, {2, 5, 8}, {5, 5, 8}, {3, 11, 8}, {4, 3, 9}};
  for (bool coupling : {false, true}) {
    SCOPED_TRACE(coupling ? "A holds a coupling at pz1" : "A is free at pz1");
    if (coupling) map_.grilazi(g_.wholeDayPosition(2), 1) = 250;
    CaseCounts counts;
    counts.build(data_, g_, grids_, map_, conditions_);
    memo_.forget();
    const CaseContext plain{data_, g_, grids_, map_, conditions_, decodeRoute(3)};
    const CaseContext kept{data_, g_, grids_, map_, conditions_, decodeRoute(3), &counts, &memo_};
    ChainJudge judge(kept, 1, 2, 1, 2);
    int recorded = 0;
    for (const Chain& k : chains) {
      const Case full{1, 2, k.c, 1, k.p, 2, k.pz2};
      SCOPED_TRACE(full.name());
      const Evaluation want = evaluateSecondLevel(plain, 1, 2, k.c, 1, k.p, 2, k.pz2);
      const Evaluation got = judge.evaluate(k.c, k.p, k.pz2);
      EXPECT_EQ(got.verdict, want.verdict);
      EXPECT_EQ(rowOf(full, got.marks).col, rowOf(full, want.marks).col);
      if (got.verdict == Verdict::Recorded) ++recorded;
    }
    EXPECT_EQ(recorded > 0, !coupling);
  }
}

}  // namespace
}  // namespace kv
