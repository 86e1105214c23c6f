/*
 * Makes and removes temporary folders, builds paths of an exact length, and fills data folders
 * with sample schools, either derived ones or ones imported from CSV.
 */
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
  // mkdtemp writes the chosen name over the X's, so it needs a writable buffer ending in a zero
  // byte.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("cannot create a temporary folder from " + pattern);
  path_ = buf.data();
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports a failure instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path pathOfLength(const std::filesystem::path& base, std::size_t length) {
  std::string path = base.string();
  // A name is added only if two characters remain after it, for a slash and at least one letter of
  // the last folder.
  for (const char* name : {"school-year-2025-2026", "timetable-of-the-morning-and-afternoon-shifts"})
    if (path.size() + 1 + std::string_view(name).size() + 2 <= length) path += std::string("/") + name;
  if (path.size() + 2 > length)
    throw std::invalid_argument(base.string() + " leaves no room for a path of " + std::to_string(length) +
                                " characters");
  // The last folder fills the rest: "data", then "-data" again as far as it goes.
  std::string last = "data";
  while (path.size() + 1 + last.size() < length) last += "-data";
  // With a base of 6 characters and a length of 20, neither long name fits; "data" grows to
  // "data-data-data" and is cut to 13 characters, and 6 + 1 + 13 = 20.
  path += "/" + last.substr(0, length - path.size() - 1);
  return path;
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
