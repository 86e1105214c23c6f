#include "support/saved_timetable.h"

#include <stdexcept>
#include <string>

#include "app/chain_loaders.h"
#include "phases/phase1/phase1_start.h"
#include "platform/scripted_screen.h"
#include "support/temp_folder.h"

namespace kv::test {

std::string loadTablesForRoute(Program& program, std::int16_t stare, bool keepReads) {
  program.control.stare = stare;
  std::string problems;
  const std::string opened = runHeadlessPass(
      program,
      [&](const LoadResult& r) {
        // A result that is ok may carry text without failing the pass.
        if (!r.ok) problems += r.text();
      },
      keepReads);
  if (!problems.empty()) throw std::runtime_error("the loading chain refused the tables:\n" + problems);
  return opened;
}

namespace {

// Both exits do nothing, so control comes back to runAndSave, which judges the run by its
// Phase1End alone.
struct NoExits : Phase1Exits {
  void showMenu() override {}
  void showSequencer() override {}
};

void runAndSave(const std::filesystem::path& folder, const std::string& version, const std::string& hours,
                const std::string& name) {
  Program program;
  program.folder = folder;
  if (loadTablesForRoute(program, starefaza1) != "frmalgoritmf5")
    throw std::runtime_error("the route of phase I does not reach its window");
  ScriptedScreen screen;
  // The answers are queued in the order the run asks for them. Empty hours become the maxorezi of
  // the general data, so the tables must be loaded before this line.
  screen.answers({version, hours.empty() ? std::to_string(program.data.maxorezi) : hours, "Y"});
  NoExits exits;
  if (runStartButton(program, screen, exits) != Phase1End::Saved)
    throw std::runtime_error("phase I did not save the school " + name + ":\n" + screen.text());
}

}  // namespace

void makeSavedTimetable(std::string_view name, const std::filesystem::path& folder) {
  makeSavedTimetable(name, folder, "1", "");
}

void makeSavedTimetable(std::string_view name, const std::filesystem::path& folder, const std::string& version,
                        const std::string& hours) {
  makeSampleDataFolder(name, folder);
  runAndSave(folder, version, hours, std::string(name));
}

void saveTimetableOf(const std::filesystem::path& folder, const std::string& version) {
  // No school name is known here, so the folder's path stands in for it in the error message.
  runAndSave(folder, version, "", folder.string());
}

void loadDisplayRoute(Program& program) {
  if (loadTablesForRoute(program, stareafisare) != "frmafisaremenu")
    throw std::runtime_error("the display route does not reach the display menu");
}

}  // namespace kv::test
