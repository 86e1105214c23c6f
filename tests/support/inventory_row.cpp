/*
 * Cuts one fixed-length record out of c.txt by byte offset, record 2 starting at byte 60.
 */
#include "support/inventory_row.h"

#include "support/file_digests.h"

namespace kv::test {

std::vector<std::string> inventoryRow(const std::filesystem::path& folder, int v) {
  constexpr std::size_t kRecord = 60, kField = 6, kFields = 10;
  const std::string c = bytesOfFile(folder / "c.txt");
  std::vector<std::string> fields;
  if (v < 1 || c.size() < static_cast<std::size_t>(v) * kRecord) return fields;
  for (std::size_t k = 0; k < kFields; ++k) {
    std::string f = c.substr((static_cast<std::size_t>(v) - 1) * kRecord + k * kField, kField);
    // Only trailing blanks go. In an all-blank field npos + 1 wraps to 0, which gives an empty
    // string.
    fields.push_back(f.substr(0, f.find_last_not_of(' ') + 1));
  }
  return fields;
}

}  // namespace kv::test
