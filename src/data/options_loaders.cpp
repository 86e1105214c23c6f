#include <algorithm>

#include "data/loader_support.h"
#include "data/loaders.h"

namespace kv {

LoadResult loadDayOptions(SchoolData& d, const std::filesystem::path& folder, int day) {
  const InputTable& t = optionsTable(day);
  Array2<Integer>& cells = d.optzi(day);
  cells.fill(0);

  const int rows = hourRowsPerDay(d);
  d.nrorezi = static_cast<Integer>(rows <= capacity::hourRows ? rows : 0);
  const int classes = std::clamp<int>(d.nrcolective, 0, capacity::classes);
  std::vector<std::string> fields;
  for (int k = 1; k <= classes; ++k) fields.push_back(fld::classColumn(k));

  return loadTable(t, folder, fields, [&](TableReader& in) {
    if (rows > capacity::hourRows) {
      in.refuse(in.where() + ": " + std::to_string(rows) + " hour rows a day, at most " +
                std::to_string(capacity::hourRows) + "; the table is not loaded.");
      return;
    }
    const std::size_t n =
        in.requireRecords(static_cast<std::size_t>(std::max(rows, 0)), "the number of hour rows a day");
    for (std::size_t h = 1; h <= n; ++h)
      for (int k = 1; k <= classes; ++k)
        cells(h, k) =
            in.wholeField(h, static_cast<std::size_t>(k - 1), 0, capacity::maxCode, " (cell codes)").value_or(0);
  });
}

}  // namespace kv
