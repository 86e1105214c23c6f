#pragma once
// Temporary folders for tests, removed with their owner, and data folders made from the
// sample schools of samples/ through the CSV importer.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace kv::test {

// A new empty folder under the system's temporary folder, removed (with its contents) when the
// object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A test whose body has a fresh temporary folder.
class TempFolderTest : public ::testing::Test {
 protected:
  const std::filesystem::path& folder() const { return temp_.path(); }

 private:
  TempFolder temp_;
};

// The folder of CSV files of sample school "small", "medium" or "large".
std::filesystem::path sampleCsvFolder(std::string_view name);

// Imports sample school `name`, or a school derived from one (derived_schools.h), into
// `folder` (created when missing) and returns the folder.
// Throws std::runtime_error with the importer's messages when the import fails.
std::filesystem::path makeSampleDataFolder(std::string_view name, const std::filesystem::path& folder);

// A path inside `base` exactly `length` characters long, of a few folders' names as a planner
// would give them (nothing is made). Throws std::invalid_argument when `base` leaves no room.
std::filesystem::path pathOfLength(const std::filesystem::path& base, std::size_t length);

// A temporary data folder holding sample school `name`; with a `pathLength`, a folder of a path
// that long inside the temporary one (the messages that name it must still be read whole).
class SampleDataFolder {
 public:
  explicit SampleDataFolder(std::string_view name, std::size_t pathLength = 0)
      : path_(pathLength ? pathOfLength(temp_.path(), pathLength) : temp_.path()) {
    makeSampleDataFolder(name, path_);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  TempFolder temp_;
  std::filesystem::path path_;
};

}  // namespace kv::test
