/*
 * Pins the order of codes that exchangeOrder returns for short key lists, with ties, both
 * directions and the empty list.
 */
#include "phases/phase1/exchange_sort.h"

#include <gtest/gtest.h>

#include <vector>

namespace kv {
namespace {

TEST(ExchangeSort, OrdersEqualKeysAsTheExchangeProcedureLeavesThem) {
  struct Case {
    std::vector<long> keys;  // key of code 1, 2, ...
    SortDirection dir;
    std::vector<int> expected;  // codes by position
  };
  // With keys 5, 5, 7 descending, the 7 changes places with the first 5, giving codes 3, 2, 1; the
  // equal keys left are not exchanged.
  const std::vector<Case> cases = {
      // Instructor 1 ends behind instructor 2: not the stable 3, 1, 2.
      {{5, 5, 7}, SortDirection::Descending, {3, 2, 1}},
      {{2, 2, 3}, SortDirection::Descending, {3, 2, 1}},
      {{7, 5, 5}, SortDirection::Descending, {1, 2, 3}},
      {{1, 1, 1, 1}, SortDirection::Descending, {1, 2, 3, 4}},
      {{1, 2, 3, 4}, SortDirection::Descending, {4, 3, 2, 1}},
      {{3, 1, 2, 1}, SortDirection::Descending, {1, 3, 2, 4}},
      {{5, 5, 3}, SortDirection::Ascending, {3, 2, 1}},
      {{2, 1, 1}, SortDirection::Ascending, {2, 3, 1}},
      {{1, 2, 3}, SortDirection::Ascending, {1, 2, 3}},
      {{4}, SortDirection::Ascending, {1}},
      {{}, SortDirection::Descending, {}},
  };
  for (const Case& k : cases) {
    const int n = static_cast<int>(k.keys.size());
    // Codes count from 1 but the vector from 0, hence the minus one.
    std::vector<int> order = exchangeOrder(n, k.dir, [&](int i) { return k.keys[static_cast<std::size_t>(i) - 1]; });
    // Slot 0 holds no position and is dropped; it must exist even for zero keys.
    std::vector<int> got(order.begin() + 1, order.end());
    EXPECT_EQ(got, k.expected) << "case of " << n << " keys";
  }
}

}  // namespace
}  // namespace kv
