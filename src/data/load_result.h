#pragma once
// What a loader or an import tells its caller: whether it went through, and the messages to
// show the planner (each naming the file, the record and the field concerned).

#include <string>
#include <vector>

#include "data/tables_as_read.h"

namespace kv {

struct LoadResult {
  bool ok = true;
  std::vector<std::string> messages;
  // The tables the load read, as they were when it read them.
  std::vector<TableRead> tablesRead;

  // A refusal: the load did not go through as the tables ask.
  void refuse(std::string message) {
    ok = false;
    messages.push_back(std::move(message));
  }
  // A remark that does not stop the load.
  void note(std::string message) { messages.push_back(std::move(message)); }
  void merge(const LoadResult& other) {
    ok = ok && other.ok;
    messages.insert(messages.end(), other.messages.begin(), other.messages.end());
    tablesRead.insert(tablesRead.end(), other.tablesRead.begin(), other.tablesRead.end());
  }
  // All messages, one a line.
  std::string text() const {
    std::string out;
    for (const std::string& m : messages) out += m + "\n";
    return out;
  }
};

}  // namespace kv
