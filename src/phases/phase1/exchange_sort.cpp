#include "phases/phase1/exchange_sort.h"

#include <utility>

namespace kv {

namespace {

// Position r's item and key stay in registers while the rest of the positions are compared
// with them; the exchanges are the same as swapping in the vectors.
template <class Before>
void exchangeSort(std::vector<int>& items, std::vector<long>& keys, int n, Before before) {
  for (int r = 1; r < n; ++r) {
    long key = keys[static_cast<std::size_t>(r)];
    int item = items[static_cast<std::size_t>(r)];
    for (int s = r + 1; s <= n; ++s) {
      if (before(keys[static_cast<std::size_t>(s)], key)) {
        std::swap(key, keys[static_cast<std::size_t>(s)]);
        std::swap(item, items[static_cast<std::size_t>(s)]);
      }
    }
    keys[static_cast<std::size_t>(r)] = key;
    items[static_cast<std::size_t>(r)] = item;
  }
}

}  // namespace

void sortareschimb(std::vector<int>& items, std::vector<long>& keys, int n, SortDirection dir) {
  if (dir == SortDirection::Descending)
    exchangeSort(items, keys, n, [](long at, long held) { return held < at; });
  else
    exchangeSort(items, keys, n, [](long at, long held) { return held > at; });
}

}  // namespace kv
