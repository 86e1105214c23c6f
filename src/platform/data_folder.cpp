#include "platform/data_folder.h"

#include <cstdlib>

namespace kv {

std::filesystem::path dataFolder() {
  std::filesystem::path folder;
  if (const char* d = std::getenv("KVARTELO_DATA"); d && *d) {
    folder = d;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::filesystem::path(home && *home ? home : ".") / "kvartelo";
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder;
}

}  // namespace kv
