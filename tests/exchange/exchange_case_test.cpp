// The steps of an exchange case: the partners of an hour, the candidates they offer in their
// order, and the hour taken out of the shift's grids and put back.

#include "exchange/exchange_case.h"

#include <gtest/gtest.h>

#include <vector>

#include "exchange_fixture.h"
#include "support/candidate_pairs.h"

namespace kv {
namespace {

using Pair = test::CandidatePair;
using test::pairsOf;

// A morning of 5 days of 6 hours and 2 classes, the grids and the map filled by hand: the class
// cell and the instructor map of the shift, the whole-day map (whole-day position = shift position).
class Week {
 public:
  Week() : folder_({5, 6, 0, 2, 0, 10}), g_(folder_.geometry(Shift::Morning)) {}
  Week& lesson(int position, int cls, int code) {
    const DayHour dh = g_.dayHour(position);
    grids_.grilaclase(dh.day, dh.hour, cls) = static_cast<Integer>(code);
    grids_.hartainstructori(position, code) = static_cast<Integer>(cls);
    map_.grilazi(position, code) = static_cast<Integer>(cls);
    return *this;
  }
  ExchangeGrids& grids() { return grids_; }
  PositionMap& map() { return map_; }
  const ExchangeGeometry& g() const { return g_; }

 private:
  test::ExchangeFolder folder_;
  ExchangeGeometry g_;
  ExchangeGrids grids_;
  PositionMap map_;
};

TEST(ExchangeCase, PartnersAreListedOnceInTheOrderOfTheirFirstPosition) {
  Week w;
  // Instructor 1 gives up his hour of class 1 at position 2. Class 1: 3 at 5, 4 at 8, 3 at 9,
  // 5 at 11 (busy at 2 in class 2), 6 at 14 (a coupling at 2 in the whole day), 7 at 20 where 1
  // teaches class 2.
  w.lesson(2, 1, 1).lesson(5, 1, 3).lesson(8, 1, 4).lesson(9, 1, 3).lesson(11, 1, 5).lesson(2, 2, 5);
  w.lesson(14, 1, 6).lesson(20, 1, 7).lesson(20, 2, 1);
  w.map().grilazi(2, 6) = 201;
  std::vector<int> partners{99};
  std::vector<int> visited;
  findPartners(w.grids(), w.map(), w.g(), 1, 2, 1, partners, [&](int q) { visited.push_back(q); });
  EXPECT_EQ(partners, (std::vector<int>{3, 4}));
  EXPECT_EQ(visited.size(), 30u - 2u) << "every position where 1 is free, taught or not";
  EXPECT_EQ(visited.front(), 1);
}

TEST(ExchangeCase, CandidatesComePartnerByPartnerInIncreasingPositions) {
  Week w;
  // Partner 3 teaches class 1 at 4, 9 and 17; partner 4 at 6. Instructor 1 has a coupling at 9.
  w.lesson(4, 1, 3).lesson(9, 1, 3).lesson(17, 1, 3).lesson(6, 1, 4);
  w.map().grilazi(9, 1) = 201;
  CandidateList list;
  list.add(8, 8);
  listCandidates(w.map(), w.g(), {4, 3}, 1, 1, list);
  EXPECT_EQ(pairsOf(list), (std::vector<Pair>{{4, 6}, {3, 4}, {3, 17}}));
  // A candidate the caller refuses is no candidate.
  listCandidates(w.map(), w.g(), {4, 3}, 1, 1, list, [](int partner, int pz) { return !(partner == 3 && pz == 4); });
  EXPECT_EQ(pairsOf(list), (std::vector<Pair>{{4, 6}, {3, 17}}));
}

TEST(ExchangeCase, AfternoonCandidatesMatchTheClassInWholeDayNumbering) {
  // 6 morning and 6 afternoon hours, 2 classes each: afternoon class 1 is class 3 of the day.
  test::ExchangeFolder folder({5, 6, 6, 2, 2, 10});
  const ExchangeGeometry g = folder.geometry(Shift::Afternoon);
  PositionMap map;
  map.grilazi(12 + 10, 3) = 3;  // day 2, whole-day row 10 = afternoon hour 4: shift position 10
  map.grilazi(12 + 3, 3) = 1;   // morning class 1 does not match
  CandidateList list;
  listCandidates(map, g, {3}, 1, 1, list);
  EXPECT_EQ(pairsOf(list), (std::vector<Pair>{{3, 10}}));
}

TEST(ExchangeCase, AHourTakenOutComesBackAsItWas) {
  Week w;
  w.lesson(8, 2, 4);
  const ExchangeGrids before = w.grids();
  LiftedHour h = liftHour(w.grids(), w.g(), 4, 8, 2);
  EXPECT_TRUE(h.held);
  EXPECT_EQ(w.grids().grilaclase(2, 2, 2), 0);
  EXPECT_EQ(w.grids().hartainstructori(8, 4), 0);
  EXPECT_EQ(w.map().grilazi(8, 4), 2) << "the whole-day map still shows it";
  EXPECT_TRUE(restoreHour(w.grids(), h, 2));
  EXPECT_TRUE(w.grids().grilaclase == before.grilaclase);
  EXPECT_TRUE(w.grids().hartainstructori == before.hartainstructori);
  EXPECT_FALSE(restoreHour(w.grids(), h, 2)) << "once back, nothing is held";
}

}  // namespace
}  // namespace kv
