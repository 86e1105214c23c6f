#include "phases/phase1/exchange_sort.h"

#include <utility>

namespace kv {

void sortareschimb(std::vector<int>& items, std::vector<long>& keys, int n, SortDirection dir) {
  const bool descending = dir == SortDirection::Descending;
  for (int r = 1; r < n; ++r) {
    for (int s = r + 1; s <= n; ++s) {
      const bool swap = descending ? keys[r] < keys[s] : keys[r] > keys[s];
      if (swap) {
        std::swap(keys[r], keys[s]);
        std::swap(items[r], items[s]);
      }
    }
  }
}

}  // namespace kv
