#pragma once
// Phase IV test fixtures: a sample school whose phase I timetable was stopped early and saved,
// the tables read along the route of phase IV, and a whole continuation answered in advance.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/program.h"
#include "phases/phase4/phase4.h"
#include "platform/scripted_screen.h"

namespace kv::test {

// Imports sample `name` into `folder`, runs phase I with the version and the hours a day given
// and saves it. Throws std::runtime_error when a step does not get through.
void savePhase1(const std::string& name, const std::filesystem::path& folder, const std::string& version,
                const std::string& hours);

// Empties, in the shift files and in L.txt alike, the cells of the saved timetable that hold an
// instructor (a code of 1 to the instructors) for whom remove(day, code) holds; couplings,
// optional subjects and free hours stay.
void removeSavedLessons(const std::filesystem::path& folder, const std::function<bool(int day, int code)>& remove);

// Reads the tables along the route of phase IV into program.data (the folder must be set).
void loadPhase4Route(Program& program);

struct Phase4Result {
  Phase4End end = Phase4End::Stopped;
  std::unique_ptr<Program> program;
  std::unique_ptr<Phase4Run> run;
  std::unique_ptr<SearchState> search;
  std::unique_ptr<ScriptedScreen> screen;
};
// Loads the route of phase IV from `folder` and runs the continuation with the answers given
// (the two continuation answers, the version, the save answer...).
Phase4Result continueIn(const std::filesystem::path& folder, const std::vector<std::string>& answers);

// The saved class timetable of `folder` by (day, hour row, class), as L.txt holds it with the
// sizes of DI.txt; index ((day - 1) * rows + row - 1) * classes + class - 1.
struct SavedGrid {
  int days = 0, rows = 0, classes = 0;
  std::vector<int> cells;
  int at(int d, int h, int c) const {
    return cells[static_cast<std::size_t>(((d - 1) * rows + h - 1) * classes + c - 1)];
  }
};
SavedGrid readSavedGrid(const std::filesystem::path& folder);

}  // namespace kv::test
