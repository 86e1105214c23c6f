#pragma once
// Writing the six per-day options tables as one set: the fields a step changes go to their
// tables in one transaction, and a run of several steps can put the tables back as it found them.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/database.h"

namespace kv {

// One field of an options table to write: the day's table, the record by its row id.
struct OptionsField {
  int day = 0;
  long long id = 0;
  std::string field;
  std::string text;
};

// Writes the fields in one transaction over every table they touch, so that the tables change
// together or not at all: a table that cannot be opened or written leaves all of them as they
// were. False, with the reason in `message`, when nothing was written.
bool storeOptionsFields(const std::filesystem::path& folder, const std::vector<OptionsField>& fields,
                        std::string& message);

// The six options tables as they stand, for a run of several steps that stores between them and
// has to put them back when it stops half-way.
class OptionsTablesSnapshot {
 public:
  // Reads the tables; one that cannot be read is left out (no step can have written it).
  explicit OptionsTablesSnapshot(std::filesystem::path folder);
  // Writes back, in one transaction, every field that differs from the snapshot now. False, with
  // the reason in `message`, when they could not be put back.
  bool putBack(std::string& message) const;

 private:
  std::filesystem::path folder_;
  std::array<std::optional<TableRows>, 6> days_;
};

}  // namespace kv
