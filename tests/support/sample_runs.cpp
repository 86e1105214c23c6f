#include "support/sample_runs.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include "phases/phase1/phase1_start.h"
#include "phases/phase1/unification.h"
#include "phases/phase3/phase3.h"
#include "phases/phase3/phase3_report.h"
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
    guard.unlock();
    make(school, version, folder->path());
    guard.lock();
    if (!slot) slot = std::move(folder);
  }
  fs::create_directories(to);
  fs::copy(slot->path(), to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void makePhase1(const std::string& school, int version, const fs::path& folder) {
  makeSavedTimetable(school, folder, std::to_string(version), "");
}

void makePhase2(const std::string& school, int version, const fs::path& folder) {
  copyPhase1Folder(school, version, folder);
  for (int route : {3, 4}) {
    Phase2Outcome o = runRoute(folder, route);
    o.program->files.closeAll();
  }
}

class SequencerExits : public Phase1Exits {
 public:
  void showMenu() override { sequencer = false; }
  void showSequencer() override { sequencer = true; }
  bool sequencer = false;
};

}  // namespace

void copyPhase1Folder(const std::string& school, int version, const fs::path& to) {
  copyMade("I " + school + "/" + std::to_string(version), to, makePhase1, school, version);
}

void copyPhase2Folder(const std::string& school, int version, const fs::path& to) {
  copyMade("II " + school + "/" + std::to_string(version), to, makePhase2, school, version);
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

std::vector<std::string> runUnification(const fs::path& folder, const std::string& version,
                                        const std::string& hours) {
  Program program;
  program.folder = folder;
  ControlState& c = program.control;
  c.comasarefaze = 1;
  c.pascomasare = 0;
  c.faza2terminata = 0;
  c.startcomasare = 0;
  c.nepcitit = 0;
  applyContinuationRule(c);

  std::vector<std::string> runs;
  // Each pass of the sequencer picks a run and opens the loading chain of its state; a phase II
  // whose two shifts stand unchanged opens the chain of phase III itself.
  for (bool sequencer = true; sequencer;) {
    if (runs.size() > 200) throw std::runtime_error("the unification does not end");
    decideNextRun(c, program.results);
    std::string window = loadTablesForRoute(program, c.stare);
    sequencer = false;
    while (!window.empty()) {
      ScriptedScreen screen;
      if (window == "frmalgoritmf5") {
        runs.push_back("I");
        screen.answers({version, hours});
        SequencerExits exits;
        if (runStartButton(program, screen, exits) != Phase1End::Saved || !exits.sequencer)
          throw std::runtime_error("phase I did not save:\n" + screen.text());
        sequencer = true;
        window.clear();
      } else if (window == "frmneprogramari") {
        runs.push_back("II " + std::to_string(program.results.modfaza2));
        const Phase2Result r = runPhase2(program, screen);
        const Phase2Next next = phase2HandOver(program, r);
        window.clear();
        if (next == Phase2Next::PhaseIII)
          window = loadTablesForRoute(program, c.stare);
        else if (next == Phase2Next::Sequencer)
          sequencer = true;
        else
          throw std::runtime_error("phase II left the unification");
      } else if (window == "frmfaza3") {
        runs.push_back("III " + std::to_string(program.results.modferestre));
        const Phase3Outcome o = runPhase3(program, screen);
        if (o.failed) throw std::runtime_error("phase III failed:\n" + screen.text());
        const Phase3Next next = phase3EndOfPass(program, screen, o, "1/1/2000");
        sequencer = next == Phase3Next::Sequencer;
        window.clear();
      } else {
        throw std::runtime_error("the unification opened " + window);
      }
    }
  }
  program.files.closeAll();
  return runs;
}

}  // namespace kv::test
