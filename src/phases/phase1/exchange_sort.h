#pragma once
// The exchange sort that orders the instructors (and the attempts of phase IV). Equal keys come
// out in whatever order this exact procedure leaves them; it is not stable, and the timetable
// depends on that order, so no other sort may stand in for it.

#include <vector>

namespace kv {

enum class SortDirection { Descending, Ascending };

// Sorts positions 1..n of items and keys together (index 0 unused): for r = 1..n-1 and
// s = r+1..n the two positions swap when the key at r is smaller (descending) or larger
// (ascending) than the key at s.
void sortareschimb(std::vector<int>& items, std::vector<long>& keys, int n, SortDirection dir);

// The codes 1..n in code order, sorted by key(code) with the procedure above; index 0 unused.
template <class KeyOf>
std::vector<int> exchangeOrder(int n, SortDirection dir, KeyOf keyOf) {
  std::vector<int> items(static_cast<std::size_t>(n) + 1, 0);
  std::vector<long> keys(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    items[i] = i;
    keys[i] = static_cast<long>(keyOf(i));
  }
  sortareschimb(items, keys, n, dir);
  return items;
}

}  // namespace kv
