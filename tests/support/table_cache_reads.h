#pragma once
// The table cache as the tests drive it: a file system whose clock never moves on, and a table
// read through the cache from its database file.

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/database.h"
#include "platform/table_cache.h"

namespace kv::test {

// Every change to a file falls within the tick of its first reading, so only what the stamp holds
// besides the times can show it.
inline std::optional<FileStamp> frozenClockStamp(const std::filesystem::path& file) {
  std::optional<FileStamp> s = stampOf(file);
  if (s) s->modified = s->changed = std::timespec{1'000'000'000, 0};
  return s;
}

// The rows of `table`, from memory when the cache holds them as the file stands.
inline std::shared_ptr<const TableRows> readThrough(TableCache& cache, const std::filesystem::path& file,
                                                    const std::string& table) {
  return cache.rows(file, table, [&]() -> std::optional<TableRows> {
    Database db;
    if (!db.open(file)) return std::nullopt;
    return db.read(table);
  });
}

}  // namespace kv::test
