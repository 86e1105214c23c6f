#pragma once
// The files this process holds open, for a test to show that a window waiting for the planner keeps
// no opening of the data folder's files (one that an import would carry into backup/).

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace kv::test {

// The files under `folder`, at any depth (backup/ too), that a descriptor of this process holds
// open now to read or write, by their paths relative to it; one removed since it was opened counts.
// Folders do not: the folder's lock is held on the folder itself. Nor do the openings that only
// hold a file (O_PATH, see HeldFile): nothing is read or written through them.
std::vector<std::string> filesHeldOpenIn(const std::filesystem::path& folder);
// How many openings this process has that only hold a file (O_PATH), anywhere.
std::size_t holdingOpenings();
// How many descriptors this process has open, of any kind.
std::size_t openDescriptors();

}  // namespace kv::test
