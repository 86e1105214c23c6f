#include "phase2_support.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include "phases/phase1/phase1_start.h"
#include "phases/phase2/phase2_route.h"
#include "records/general_files.h"
#include "records/timetable_files.h"
#include "records/working_files.h"
#include "support/saved_timetable.h"
#include "support/temp_folder.h"

namespace kv::test {

namespace fs = std::filesystem;

namespace {

struct NoExits : Phase1Exits {
  void showMenu() override {}
  void showSequencer() override {}
};

}  // namespace

void copyPhase1Folder(const std::string& school, int version, const fs::path& to) {
  static std::mutex lock;
  static std::map<std::string, std::unique_ptr<TempFolder>> made;
  std::lock_guard<std::mutex> guard(lock);
  auto& slot = made[school + "/" + std::to_string(version)];
  if (!slot) {
    auto folder = std::make_unique<TempFolder>();
    makeSampleDataFolder(school, folder->path());
    Program program;
    program.folder = folder->path();
    if (loadTablesForRoute(program, starefaza1) != "frmalgoritmf5") throw std::runtime_error("no phase I window");
    ScriptedScreen screen;
    screen.answers({std::to_string(version), std::to_string(program.data.maxorezi), "Y"});
    NoExits exits;
    if (runStartButton(program, screen, exits) != Phase1End::Saved)
      throw std::runtime_error("phase I did not save " + school + ":\n" + screen.text());
    slot = std::move(folder);
  }
  fs::create_directories(to);
  fs::copy(slot->path(), to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

std::unique_ptr<Program> loadPhase2Route(const fs::path& folder) {
  auto program = std::make_unique<Program>();
  program->folder = folder;
  if (loadTablesForRoute(*program, starefaza2) != "frmorfaza2menu") throw std::runtime_error("no phase II menu");
  return program;
}

Phase2Outcome runRoute(const fs::path& folder, int route, bool plain) {
  Phase2Outcome o;
  o.program = loadPhase2Route(folder);
  o.program->results.modfaza2 = static_cast<Integer>(route);
  o.screen = std::make_unique<ScriptedScreen>();
  Phase2Options options;
  options.plain = plain;
  o.result = runPhase2(*o.program, *o.screen, options);
  return o;
}

SavedResult readSavedResult(const SchoolData& before, const fs::path& folder) {
  SavedResult r;
  r.after = std::make_unique<SchoolData>(before);
  r.run = std::make_unique<Phase1Run>();
  Program program;
  program.folder = folder;
  WorkingFiles wf(program);
  const SavedSizes sizes = readSavedSizes(wf);
  TimetableMatrix matrix = makeTimetableMatrix();
  readWholeDay(wf, sizes, matrix);
  Phase1Run& run = *r.run;
  for (int d = 1; d <= sizes.days; ++d)
    for (int h = 1; h <= sizes.rowsPerDay; ++h)
      for (int c = 1; c <= sizes.classes; ++c) run.matricelucru(d - 1, h, c) = matrix(d, h, c);
  run.numarcolectivedi = sizes.morningClasses;
  run.numarcolectiveda = sizes.otherClasses;
  run.extinsdi = sizes.extendedMorning;
  run.extinsda = sizes.extendedAfternoon;
  for (Shift s : {Shift::Morning, Shift::Afternoon}) {
    wf.tabelneprogramari.fill(0);
    loadShiftMatrix(wf, sizes, s);
    const int classes = s == Shift::Morning ? sizes.morningClassCount : sizes.afternoonClassCount;
    int& sum = s == Shift::Morning ? r.unplacedMorning : r.unplacedAfternoon;
    for (int i = 1; i <= sizes.instructors; ++i)
      for (int c = 1; c <= classes; ++c) {
        const int left = wf.tabelneprogramari(i, c);
        r.after->repartizareore(i, sizes.wholeDayClass(s, c)) = static_cast<Integer>(left);
        sum += left;
      }
  }
  run.neprogramaridi = r.unplacedMorning;
  run.neprogramarida = r.unplacedAfternoon;
  // The cells to fill of each shift: those filled now and those still to place.
  const UnplacedHours filledNone = countUnplaced(before, run);  // with no totals: minus the filled cells
  run.totaloredi = r.unplacedMorning - filledNone.morning;
  run.totaloreda = r.unplacedAfternoon - filledNone.afternoon;
  run.totalore = run.totaloredi + run.totaloreda;
  wf.closeAll();
  return r;
}

std::vector<std::string> shiftFilesDisagree(const fs::path& folder) {
  Program program;
  program.folder = folder;
  WorkingFiles wf(program);
  const SavedSizes sizes = readSavedSizes(wf);
  TimetableMatrix whole = makeTimetableMatrix(), shifts = makeTimetableMatrix();
  readWholeDay(wf, sizes, whole);
  readShift(wf, sizes, Shift::Morning, shifts);
  readShift(wf, sizes, Shift::Afternoon, shifts);
  std::vector<std::string> out;
  for (int d = 1; d <= sizes.days; ++d)
    for (int h = 1; h <= sizes.rowsPerDay; ++h)
      for (int c = 1; c <= sizes.classes; ++c)
        if (whole(d, h, c) != shifts(d, h, c) && out.size() < 5)
          out.push_back("day " + std::to_string(d) + " row " + std::to_string(h) + " class " + std::to_string(c) +
                        ": L.txt " + std::to_string(whole(d, h, c)) + ", shift file " +
                        std::to_string(shifts(d, h, c)));
  wf.closeAll();
  return out;
}

ResultRules phase2Rules(int route) {
  ResultRules rules;
  rules.optionsStay = false;
  rules.conditions = decodeRoute(route).complying;
  rules.optionDays = false;
  rules.workingCounts = false;
  rules.groupMembersOncePerClass = true;
  return rules;
}

}  // namespace kv::test
