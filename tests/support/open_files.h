#pragma once
// The files this process holds open, for a test to show that a window waiting for the planner keeps
// no opening of the data folder's files (one that an import would carry into backup/).

#include <filesystem>
#include <string>
#include <vector>

namespace kv::test {

// The files under `folder`, at any depth (backup/ too), that a descriptor of this process holds
// open now, by their paths relative to it; one removed since it was opened counts. Folders do not:
// the folder's lock is held on the folder itself.
std::vector<std::string> filesHeldOpenIn(const std::filesystem::path& folder);

}  // namespace kv::test
