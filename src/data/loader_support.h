#pragma once
// Shared frame of the loaders: open the table, run the body, and let the reader's summary of
// refusals reach the result before it is returned; and the clearing of what a load replaces.

#include <filesystem>
#include <string>
#include <vector>

#include "data/input_tables.h"
#include "data/load_result.h"
#include "data/school_data.h"
#include "data/table_reader.h"

namespace kv {

// Empties the `n` values from `first` that hold something. The arrays are sized to the
// capacities and most of their values hold nothing: those cost only the look.
inline void clearHeld(Variant* first, int n) {
  for (int i = 0; i < n; ++i)
    if (!first[i].isEmpty()) first[i] = Variant();
}

template <class Body>
LoadResult loadTable(const InputTable& table, const std::filesystem::path& folder,
                     const std::vector<std::string>& fields, Body body) {
  LoadResult r;
  {
    TableReader reader(table, r);
    if (reader.open(folder, fields)) body(reader);
  }
  return r;
}

}  // namespace kv
