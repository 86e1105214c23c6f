/*
 * Inspects this process's descriptors through /proc/self/fd, where each entry is a link to what it
 * has open, and reads /proc/self/fdinfo to tell O_PATH openings from the others.
 */
#include "support/open_files.h"

#include <fcntl.h>

#include <fstream>
#include <string_view>
#include <system_error>

namespace kv::test {

namespace {

// Whether the descriptor is an O_PATH opening, by the flags its fdinfo shows (in octal).
bool onlyHolds(const std::string& fd) {
  std::ifstream info("/proc/self/fdinfo/" + fd);
  for (std::string line; std::getline(info, line);)
    if (line.starts_with("flags:")) return (std::stoul(line.substr(6), nullptr, 8) & O_PATH) != 0;
  // No flags line, as when the descriptor is already gone, counts as an ordinary opening.
  return false;
}

}  // namespace

std::vector<std::string> filesHeldOpenIn(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The links show resolved paths, so the folder is resolved too. The closing slash keeps
  // "/a/data2/x" from matching "/a/data".
  const std::string inside = fs::weakly_canonical(folder, ec).string() + "/";
  std::vector<std::string> held;
  for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd", ec)) {
    std::error_code e;
    std::string target = fs::read_symlink(fd.path(), e).string();
    if (e || fs::is_directory(fd.path(), e) || onlyHolds(fd.path().filename().string())) continue;
    constexpr std::string_view kDeleted = " (deleted)";
    // Linux appends this mark to the link of a removed file; without it the path compares as
    // before the removal.
    if (target.size() > kDeleted.size() && target.ends_with(kDeleted)) target.resize(target.size() - kDeleted.size());
    if (target.starts_with(inside)) held.push_back(target.substr(inside.size()));
  }
  return held;
}

std::size_t holdingOpenings() {
  std::size_t held = 0;
  std::error_code ec;
  for (const std::filesystem::directory_entry& fd : std::filesystem::directory_iterator("/proc/self/fd", ec))
    held += onlyHolds(fd.path().filename().string());
  return held;
}

std::size_t openDescriptors() {
  std::size_t open = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec)) ++open;
  // The listing's own.
  return open > 0 ? open - 1 : 0;
}

}  // namespace kv::test
