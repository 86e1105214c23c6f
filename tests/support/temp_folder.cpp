#include "support/temp_folder.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>
#include <vector>

#include "data/csv_import.h"
#include "support/derived_schools.h"

namespace kv::test {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kvartelo-test-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("cannot create a temporary folder from " + pattern);
  path_ = buf.data();
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path sampleCsvFolder(std::string_view name) {
  return std::filesystem::path(KVARTELO_SAMPLES_DIR) / std::string(name);
}

std::filesystem::path makeSampleDataFolder(std::string_view name, const std::filesystem::path& folder) {
  if (isDerivedSchool(name)) {
    makeDerivedDataFolder(name, folder);
    return folder;
  }
  ImportOptions options;
  options.syncToDisk = false;  // a test folder need not survive a power cut
  LoadResult r = importCsvSchool(sampleCsvFolder(name), folder, options);
  if (!r.ok) throw std::runtime_error("sample school " + std::string(name) + " cannot be imported:\n" + r.text());
  return folder;
}

}  // namespace kv::test
