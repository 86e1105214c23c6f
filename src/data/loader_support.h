#pragma once
// Shared frame of the loaders: open the table, run the body, and let the reader's summary of
// refusals reach the result before it is returned.

#include <filesystem>
#include <string>
#include <vector>

#include "data/input_tables.h"
#include "data/load_result.h"
#include "data/table_reader.h"

namespace kv {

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
