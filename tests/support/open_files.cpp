#include "support/open_files.h"

#include <string_view>
#include <system_error>

namespace kv::test {

std::vector<std::string> filesHeldOpenIn(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string inside = fs::weakly_canonical(folder, ec).string() + "/";
  std::vector<std::string> held;
  for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd", ec)) {
    std::error_code e;
    std::string target = fs::read_symlink(fd.path(), e).string();
    if (e || fs::is_directory(fd.path(), e)) continue;
    constexpr std::string_view kDeleted = " (deleted)";
    if (target.size() > kDeleted.size() && target.ends_with(kDeleted)) target.resize(target.size() - kDeleted.size());
    if (target.starts_with(inside)) held.push_back(target.substr(inside.size()));
  }
  return held;
}

}  // namespace kv::test
