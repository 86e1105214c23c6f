/*
 * Blanks the cells one by one through setText; the class count is clamped, so a negative
 * nrcolective clears nothing.
 */
#include "options/emptying.h"

#include <algorithm>

namespace kv {

void emptyOptionsTables(const SchoolData& data, OptionsCells& cells) {
  constexpr int kRows = 14;
  const int classes = std::clamp<int>(data.nrcolective, 0, capacity::classes);
  for (int d = 1; d <= capacity::days; ++d)
    for (int c = 1; c <= classes; ++c)
      for (int h = 1; h <= kRows; ++h) cells.setText(d, h - 1, c, "");
}

}  // namespace kv
