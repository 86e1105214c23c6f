#include "platform/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <regex>
#include <sstream>
#include <system_error>

#include "platform/folder_names.h"

namespace kv {
namespace fs = std::filesystem;

namespace {

const char* value(const EnvironmentLookup& env, const char* name) {
  const char* v = env(name);
  return v && *v ? v : nullptr;
}

fs::path homeFolder(const EnvironmentLookup& env) {
  if (const char* home = value(env, "HOME")) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return "/";
}

// Where the data goes when KVARTELO_DATA does not say. A relative XDG_DATA_HOME is ignored, as
// the desktop's base directory rules ask.
fs::path defaultDataFolder(const EnvironmentLookup& env) {
  if (const char* xdg = value(env, "XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "kvartelo";
  return homeFolder(env) / ".local" / "share" / "kvartelo";
}

// The absolute path with every symbolic link and ".." of its existing part resolved; the part
// that does not exist yet is taken as written, which is what it will be once made.
fs::path resolved(const fs::path& p) {
  std::error_code ec;
  fs::path absolute = fs::absolute(p, ec);
  if (ec) absolute = p;
  fs::path r = fs::weakly_canonical(absolute, ec);
  // Where the system cannot tell, a ".." stays as written: the text alone does not know a link.
  if (ec) r = folderName(absolute);
  if (!r.has_filename() && r.has_relative_path()) r = r.parent_path();  // no trailing separator
  return r;
}

bool declaresProject(const fs::path& folder) {
  // The project() call opens the file: only its head is read, and only from a regular file (anyone
  // may put a pipe of that name in /tmp, and one would block the start for ever).
  constexpr std::size_t kHead = 8192;
  const std::optional<std::string> head = contentsAt(folder / "CMakeLists.txt", kHead).bytes;
  if (!head) return false;
  static const std::regex project(R"(^\s*project\s*\(\s*kvartelo(\s|\)|$))", std::regex::icase);
  std::istringstream in(*head);
  std::string line;
  for (int n = 0; n < 40 && std::getline(in, line); ++n)
    if (std::regex_search(line, project)) return true;
  return false;
}

std::string refusal(const fs::path& chosen, const fs::path& folder, const fs::path& checkout, const fs::path& builtFrom,
                    const EnvironmentLookup& env) {
  std::string text = "The data folder " + chosen.string();
  if (folder != chosen) text += " (that is " + folder.string() + ")";
  text += (folder == checkout ? " is the source checkout " : " lies inside the source checkout ") + checkout.string() +
          ".\nChoose a folder outside the checkout with the environment variable KVARTELO_DATA";
  const fs::path fallback = defaultDataFolder(env);
  if (value(env, "KVARTELO_DATA") && checkoutHolding(fallback, builtFrom).empty())
    text += ", or unset it to keep the data in " + fallback.string();
  return text + ".";
}

}  // namespace

fs::path chosenDataFolder(const EnvironmentLookup& env) {
  if (const char* d = value(env, "KVARTELO_DATA")) return d;
  return defaultDataFolder(env);
}

fs::path checkoutHolding(const fs::path& folder, const fs::path& builtFrom) {
  const fs::path own = builtFrom.empty() ? fs::path() : resolved(builtFrom);
  // The innermost checkout that holds the folder, whole components compared (/src/kvartelo-data
  // does not lie inside /src/kvartelo): a clone kept inside another is the one named.
  for (fs::path p = resolved(folder);; p = p.parent_path()) {
    if (p == own) return p;
    if (declaresProject(p)) return p;
    if (p == p.parent_path()) return {};
  }
}

fs::path builtFromCheckout() { return KVARTELO_SOURCE_DIR; }

DataFolder openDataFolder(const EnvironmentLookup& env, const fs::path& builtFrom) {
  const fs::path chosen = chosenDataFolder(env);
  if (const fs::path checkout = checkoutHolding(chosen, builtFrom); !checkout.empty())
    return {{}, refusal(chosen, resolved(chosen), checkout, builtFrom, env)};
  std::error_code ec;
  fs::create_directories(chosen, ec);
  if (ec) return {{}, "The data folder " + chosen.string() + " cannot be made: " + ec.message() + "."};
  const bool folder = fs::is_directory(chosen, ec);
  if (ec) return {{}, "The data folder " + chosen.string() + " cannot be looked at: " + ec.message() + "."};
  if (!folder)
    return {{}, "The data folder " + chosen.string() + " cannot be made: a file of that name is in the way."};
  // A folder there that cannot be read is told now, once, rather than by every table and step.
  if (const fs::directory_iterator listing(chosen, ec); ec)
    return {{}, "The data folder " + chosen.string() + " cannot be read: " + ec.message() + "."};
  // Absolute and clean once, here: every path the program builds in it is then looked up as it
  // stands, and a ".." in it still leads where it led.
  return {folderName(chosen), ""};
}

}  // namespace kv
