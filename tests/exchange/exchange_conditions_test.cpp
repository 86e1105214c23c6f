// The pairs of an optional subject: each of its seven (instructor, class) pairs, the seventh too.

#include "exchange/exchange_conditions.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(OptionalPair, EachOfTheSevenPairsAndNoOtherCombination) {
  SchoolData d;
  for (int j = 1; j <= 7; ++j) {
    d.optionalinstr(j)(2) = Variant::fromNumber(10 + j);
    d.optionalcolectiv(j)(2) = Variant::fromNumber(j);
  }
  for (int j = 1; j <= 7; ++j) {
    SCOPED_TRACE(j);
    EXPECT_TRUE(optionalPair(d, 2, 10 + j, j));
    EXPECT_FALSE(optionalPair(d, 2, 10 + j, j % 7 + 1)) << "the instructor of one pair with the class of another";
    EXPECT_FALSE(optionalPair(d, 1, 10 + j, j)) << "another subject";
  }
}

}  // namespace
}  // namespace kv
