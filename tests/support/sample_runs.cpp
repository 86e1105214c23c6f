#include "support/sample_runs.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include "app/unattended_unification.h"
#include "records/saved_set_check.h"
#include "support/route_loader.h"
#include "support/saved_timetable.h"
#include "support/temp_folder.h"

namespace kv::test {

namespace fs = std::filesystem;

namespace {

// A folder made once per process under `key`, copied for each caller.
void copyMade(const std::string& key, const fs::path& to, void (*make)(const std::string&, int, const fs::path&),
              const std::string& school, int version) {
  static std::mutex lock;
  static std::map<std::string, std::unique_ptr<TempFolder>> made;
  std::unique_lock<std::mutex> guard(lock);
  auto& slot = made[key];
  if (!slot) {
    auto folder = std::make_unique<TempFolder>();
    // Released while making, because makePhase2 comes back into copyMade through copyPhase1Folder
    // and would block on this non-recursive mutex. `slot` stays valid meanwhile, since inserting
    // into a std::map moves no element.
    guard.unlock();
    make(school, version, folder->path());
    // What the phases save, every later step must take.
    if (const SavedSetCheck check = checkSavedSet(folder->path()); check.damaged())
      throw std::runtime_error(key + ": the saved timetable is refused: " + check.problem);
    guard.lock();
    // Two threads may have made the same folder while the lock was free; the first one stored
    // stays and the other is dropped.
    if (!slot) slot = std::move(folder);
  }
  fs::create_directories(to);
  // Files of the same name in `to` are replaced, and others already there stay.
  fs::copy(slot->path(), to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void makePhase1(const std::string& school, int version, const fs::path& folder) {
  // The empty hours make runAndSave answer with the maxorezi it has loaded.
  makeSavedTimetable(school, folder, std::to_string(version), "");
}

void makePhase2(const std::string& school, int version, const fs::path& folder) {
  copyPhase1Folder(school, version, folder);
  for (int route : {3, 4}) {
    Phase2Outcome o = runRoute(folder, route);
    // Closed before the second route opens the same folder, and after it before copyMade checks
    // and copies the result.
    o.program->files.closeAll();
  }
}

void makeUnified(const std::string& school, int version, const fs::path& folder) {
  makeSampleDataFolder(school, folder);
  runUnification(folder, std::to_string(version), std::to_string(sampleSchool(school).maxorezi));
}

}  // namespace

void copyUnifiedFolder(const std::string& school, int version, const fs::path& to) {
  copyMade("I-II-III " + school + "/" + std::to_string(version), to, makeUnified, school, version);
}

void copyPhase1Folder(const std::string& school, int version, const fs::path& to) {
  copyMade("I " + school + "/" + std::to_string(version), to, makePhase1, school, version);
}

void copyPhase2Folder(const std::string& school, int version, const fs::path& to) {
  copyMade("II " + school + "/" + std::to_string(version), to, makePhase2, school, version);
}

Phase2Outcome runRoute(const fs::path& folder, int route, bool plain) {
  Phase2Outcome o;
  o.program = loadPhase2Route(folder);
  // Must come after the load and before runPhase2, which is given no route of its own and finds it
  // in the program.
  o.program->results.modfaza2 = static_cast<Integer>(route);
  o.screen = std::make_unique<ScriptedScreen>();
  Phase2Options options;
  options.plain = plain;
  o.result = runPhase2(*o.program, *o.screen, options);
  return o;
}

std::vector<std::string> runUnification(const fs::path& folder, const std::string& version, const std::string& hours) {
  Program program;
  program.folder = folder;
  const UnattendedUnification u = runUnattendedUnification(program, version, hours, "1/1/2000");
  if (!u.failure.empty()) throw std::runtime_error("the unification stopped: " + u.failure);
  return u.runs;
}

}  // namespace kv::test
