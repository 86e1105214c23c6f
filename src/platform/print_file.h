#pragma once
// The file of a printed document: print/<name>-<n>.pdf in the data folder, n the first number
// free. The file is made anew, never opened where anything stands at its name (an earlier print,
// a link even to nothing), so that no print replaces another or is written through a link. A
// print is there whole or not at all: one whose bytes cannot all be written, flushed to the disk
// and closed is removed again, and the planner is told so.

#include <filesystem>
#include <string>
#include <string_view>

namespace kv {

struct PrintFile {
  std::filesystem::path path;  // empty when nothing was printed
  std::string error;           // then what the planner is told
};

// Writes `pdf`, a whole document, as the next print called `name` in print/ of `dataFolder`.
PrintFile writePrintFile(const std::filesystem::path& dataFolder, const std::string& name, std::string_view pdf);

}  // namespace kv
