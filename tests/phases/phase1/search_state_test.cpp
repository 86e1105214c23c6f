/*
 * Checks how SearchState files scores and clears line cells through its current day, attempt and
 * hour. Each test sets those fields first, since the methods take no arguments, and then looks at
 * the addressed cells and some neighbours.
 */
#include "phases/phase1/search_state.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(SearchState, SalvarescorFilesTheCountersIntoTheAttemptThenClearsThem) {
  struct Case {
    int attempt;
    Integer placed, runs;
  };
  for (const Case& k : {Case{0, 7, 3}, Case{1, 12, 5}, Case{4, 0, 0}}) {
    SearchState s;
    // The old 99 shows that filing replaces a score: adding 7 would give 106. The case with zeros
    // shows that an empty attempt is written too.
    s.scorore(k.attempt) = 99;
    s.scorinstructori(k.attempt) = 99;
    s.incercarecurenta = static_cast<Integer>(k.attempt);
    s.oreplasate = k.placed;
    s.instructoriplasati = k.runs;
    s.salvarescor();
    EXPECT_EQ(s.scorore(k.attempt), k.placed) << "attempt " << k.attempt;
    EXPECT_EQ(s.scorinstructori(k.attempt), k.runs);
    EXPECT_EQ(s.oreplasate, 0);
    EXPECT_EQ(s.instructoriplasati, 0);
    // A second filing right after files zeros.
    s.salvarescor();
    EXPECT_EQ(s.scorore(k.attempt), 0);
    EXPECT_EQ(s.scorinstructori(k.attempt), 0);
  }
}

TEST(SearchState, StergerelinieClearsOnlyTheCellOfTheCurrentDayAttemptAndHour) {
  SearchState s;
  // Every hour gets its own value, so a cell cleared or shifted by mistake would show.
  for (int h = 0; h <= 15; ++h) {
    s.liniecolective(2, 3, h) = static_cast<Integer>(10 + h);
    s.linieinstructori(2, 3, h) = static_cast<Integer>(20 + h);
  }
  s.liniecolective(2, 4, 5) = 1;
  s.linieinstructori(2, 4, 5) = 1;
  s.scorore(3) = 6;
  s.zicurenta = 2;
  s.incercarecurenta = 3;
  for (int h : {5, 0}) {
    s.oracurenta = static_cast<Integer>(h);
    s.stergerelinie();
    EXPECT_EQ(s.liniecolective(2, 3, h), 0);
    EXPECT_EQ(s.linieinstructori(2, 3, h), 0);
  }
  for (int h : {1, 4, 6, 15}) {
    EXPECT_EQ(s.liniecolective(2, 3, h), 10 + h);
    EXPECT_EQ(s.linieinstructori(2, 3, h), 20 + h);
  }
  EXPECT_EQ(s.liniecolective(2, 4, 5), 1);  // another attempt's line keeps its cell
  EXPECT_EQ(s.scorore(3), 6);
}

TEST(SearchState, AnIndexOutsideTheShapesIsAFaultNotAWrite) {
  SearchState s;
  // Attempt and hour are in range here, so the fault comes from day 7 alone; below, the day is
  // valid again and attempt 201 is the one outside.
  s.zicurenta = 7;
  s.incercarecurenta = 1;
  s.oracurenta = 1;
  EXPECT_THROW(s.stergerelinie(), BoundsError);
  s.zicurenta = 1;
  s.incercarecurenta = 201;
  EXPECT_THROW(s.salvarescor(), BoundsError);
}

}  // namespace
}  // namespace kv
