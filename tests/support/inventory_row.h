#pragma once
// The rows of the inventory of variants (c.txt) as a test reads them back.

#include <filesystem>
#include <string>
#include <vector>

namespace kv::test {

// The ten fields of record v (from 1) of c.txt in `folder`, blanks trimmed; empty when the file
// has no such record.
std::vector<std::string> inventoryRow(const std::filesystem::path& folder, int v);

}  // namespace kv::test
