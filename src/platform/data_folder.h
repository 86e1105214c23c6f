#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace kv {

// Reads one environment variable (nullptr when unset); std::getenv in the program, a table in tests.
using EnvironmentLookup = std::function<const char*(const char*)>;

// Where the data lives: KVARTELO_DATA when set, otherwise $XDG_DATA_HOME/kvartelo, otherwise
// ~/.local/share/kvartelo. Only chooses; nothing is looked at or created.
std::filesystem::path chosenDataFolder(const EnvironmentLookup& env);

// The source checkout that `folder` is or lies inside, or an empty path. `builtFrom` (the checkout
// this program was built from) counts, and so does any folder above `folder` whose CMakeLists.txt
// declares the kvartelo project (another clone, a moved or copied tree). Symbolic links and ".."
// are resolved first, in `folder` and in `builtFrom` alike.
std::filesystem::path checkoutHolding(const std::filesystem::path& folder, const std::filesystem::path& builtFrom);

// The checkout this program was built from.
std::filesystem::path builtFromCheckout();

struct DataFolder {
  std::filesystem::path path;  // empty when refused or not made; else absolute, as folderName() writes it
  std::string problem;         // what the planner is told then
};

// The data folder of this run: chosen from the environment, refused when it is a source checkout
// or lies inside one (the data would mix with the sources), created when missing; refused too when
// it cannot be made, looked at or read, the file system's own error told.
DataFolder openDataFolder(const EnvironmentLookup& env, const std::filesystem::path& builtFrom = builtFromCheckout());

}  // namespace kv
