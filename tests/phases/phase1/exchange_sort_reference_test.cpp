// The exchange sort on many key lists full of ties against the procedure swapped out step by step
// in the two vectors: the order of equal keys must come out exactly as that procedure leaves it.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "phases/phase1/exchange_sort.h"

namespace kv {
namespace {

std::vector<int> bySwapping(std::vector<long> keys, SortDirection dir) {
  const int n = static_cast<int>(keys.size()) - 1;
  std::vector<int> items(keys.size());
  for (int i = 0; i <= n; ++i) items[static_cast<std::size_t>(i)] = i;
  for (int r = 1; r < n; ++r)
    for (int s = r + 1; s <= n; ++s) {
      const long a = keys[static_cast<std::size_t>(r)], b = keys[static_cast<std::size_t>(s)];
      if (dir == SortDirection::Descending ? a < b : a > b) {
        std::swap(keys[static_cast<std::size_t>(r)], keys[static_cast<std::size_t>(s)]);
        std::swap(items[static_cast<std::size_t>(r)], items[static_cast<std::size_t>(s)]);
      }
    }
  return items;
}

TEST(ExchangeSort, EqualKeysEndWhereSwappingStepByStepLeavesThem) {
  std::uint32_t seed = 7;
  auto next = [&](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<long>((seed >> 8) % n);
  };
  for (int list = 0; list < 300; ++list) {
    const int n = static_cast<int>(next(140));
    const std::uint32_t spread = 1 + static_cast<std::uint32_t>(next(6));  // few distinct keys: many ties
    std::vector<long> keys(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) keys[static_cast<std::size_t>(i)] = next(spread) - 2;
    for (SortDirection dir : {SortDirection::Descending, SortDirection::Ascending}) {
      const std::vector<int> got = exchangeOrder(n, dir, [&](int i) { return keys[static_cast<std::size_t>(i)]; });
      ASSERT_EQ(got, bySwapping(keys, dir)) << "list " << list << " of " << n << " keys";
    }
  }
}

}  // namespace
}  // namespace kv
