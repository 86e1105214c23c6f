/*
 * Reads a school through the loading chain, either into a bare SchoolData or into a whole Program.
 * The bare form drives the pass with a host of its own and gathers the window and the messages
 * through callbacks, while the Program form leaves that to loadTablesForRoute. Both throw when the
 * pass ends at another window than the route's own.
 */
#include "support/route_loader.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include "app/chain_loaders.h"
#include "app/loading_chain.h"
#include "support/saved_timetable.h"
#include "support/temp_folder.h"

namespace kv::test {

std::unique_ptr<SchoolData> loadPhase1Route(const std::filesystem::path& folder) {
  auto data = std::make_unique<SchoolData>();
  ControlState control;
  control.stare = starefaza1;
  std::string opened;
  std::string messages;
  DataChainHost host(
      *data, control, folder, [&](std::string_view w) { opened = w; },
      [&](const LoadResult& r) { messages += r.text(); });
  runLoadingPass(control, host);
  // Text from any LoadResult fails the load here, even one marked ok, which is stricter than
  // loadTablesForRoute.
  if (opened != "frmalgoritmf5" || !messages.empty())
    throw std::runtime_error("the route of phase I did not load cleanly: " + messages);
  return data;
}

const SchoolData& sampleSchool(const std::string& name) {
  static std::mutex lock;
  static std::map<std::string, std::unique_ptr<SchoolData>> loaded;
  // Held through the import and the load, so a second caller waits for the finished school. If the
  // load throws, the slot stays null and the next call tries again.
  std::lock_guard<std::mutex> guard(lock);
  auto& slot = loaded[name];
  if (!slot) {
    SampleDataFolder folder(name);
    slot = loadPhase1Route(folder.path());
  }
  return *slot;
}

std::unique_ptr<Program> loadRoute(const std::filesystem::path& folder, std::int16_t stare, const std::string& window,
                                   bool keepReads) {
  auto program = std::make_unique<Program>();
  program->folder = folder;
  const std::string opened = loadTablesForRoute(*program, stare, keepReads);
  if (opened != window) throw std::runtime_error("the route of state " + std::to_string(stare) + " opened " + opened);
  return program;
}

std::unique_ptr<Program> loadPhase2Route(const std::filesystem::path& folder) {
  return loadRoute(folder, starefaza2, "frmorfaza2menu");
}

}  // namespace kv::test
