#pragma once
#include <filesystem>

namespace kv {

// The data folder: KVARTELO_DATA when set, otherwise ~/kvartelo. Created when missing.
std::filesystem::path dataFolder();

}  // namespace kv
