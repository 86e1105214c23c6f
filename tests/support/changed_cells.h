#pragma once
// The cells in which two data folders differ: for each working file, the (record, field) cells
// of its record layout whose bytes are not the same, so that a test can state exactly which
// cells a step changed.

#include <filesystem>
#include <string>
#include <vector>

namespace kv::test {

struct ChangedCell {
  std::string file;           // "V.txt"
  long record = 0;            // from 1
  int field = 0;              // from 1
  std::string before, after;  // the field's bytes, blanks where the record is missing
  bool operator==(const ChangedCell& o) const { return file == o.file && record == o.record && field == o.field; }
};

// The changed cells of every working file, file by file in the order of the working files, then
// by record and field. A record one folder lacks counts as blanks.
std::vector<ChangedCell> changedCells(const std::filesystem::path& before, const std::filesystem::path& after);

// The same as "file record field" lines, for messages and comparisons.
std::vector<std::string> cellNames(const std::vector<ChangedCell>& cells);

}  // namespace kv::test
