/*
 * Searches the medium sample for the first exchange that can be saved and whose result passes the
 * phase rules, and hands it out as one shared session. Two copies of the folder are used: an
 * engine on the first walks the cases and builds their tables, while each save runs on the second,
 * which is copied afresh before every trial. So a rejected trial leaves no trace in the files
 * being searched.
 */
#include "resolve_session_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "records/timetable_files.h"
#include "repair/repair_engine.h"
#include "session_trial_support.h"
#include "support/route_loader.h"
#include "support/sample_runs.h"
#include "support/temp_folder.h"

namespace kv::test {

namespace fs = std::filesystem;

namespace {

constexpr int kVersion = 5;

// The case chosen in the engine's state and its table built; false when there is no row.
bool table(RepairEngine& e, int instructor, int cls, int position) {
  RepairState& s = e.state();
  s.instructoranaliza = instructor;
  s.colectivcautare = cls;
  s.pozitiealeasa = position;
  // The table is built only when the search finds a candidate; the comma operator then lets the
  // row count be read after the build.
  return e.search() > 0 && (e.buildTable(), s.randuri.nrranduri > 0);
}

ResolveSession find() {
  TempFolder base, trial;
  copySessionFolder(base.path());
  copySessionFolder(trial.path());
  const std::unique_ptr<Program> program = loadRoute(base.path(), stareneprogramari, "frmnepromenu");
  const std::unique_ptr<Program> trialProgram = loadRoute(trial.path(), stareneprogramari, "frmnepromenu");
  const SchoolData& before = sampleSchool("medium");
  int trials = 0;
  for (int caseValue : {3, 4}) {
    const Shift shift = caseValue == 3 ? Shift::Morning : Shift::Afternoon;
    WorkingFiles wf(*program);
    RepairEngine e(RepairMode::Resolve, *program, wf);
    if (e.start(caseValue) != RepairEngine::Start::Ready) throw std::runtime_error(e.problem());
    const ExchangeGeometry& g = e.geometry();
    for (int i = 1; i <= g.instructors(); ++i)
      for (int k = 1; k <= g.hoursFileClasses(); ++k) {
        if (readHoursCell(wf, e.sizes(), shift, i, k) < 1) continue;
        for (int p : e.freePositions(k)) {
          if (!table(e, i, k, p)) continue;
          const PartnerTable& t = e.state().randuri;
          for (int r = 1; r <= t.nrranduri; ++r) {
            if (t.rows[static_cast<std::size_t>(r)].mark != 0) continue;
            // Counts saves across both shifts: 400 may run, and the next one throws.
            if (++trials > 400) throw std::runtime_error("no case of the sample keeps the phases' promises");
            // The save tried on a copy, and its result checked.
            copySessionFolder(trial.path());
            // The trial's engine has its own state, so the same choice is repeated there for row r
            // to mean the same case.
            const auto choose = [&](RepairEngine& te) { table(te, i, k, p); };
            if (!saveOnCopy(*trialProgram, RepairMode::Resolve, caseValue, choose, r)) continue;
            if (!keepsPhasePromises(before, trial.path())) continue;

            ResolveSession s{caseValue, shift, i, g.wholeDayClass(k), p, r, 0};
            // A target of level II for the case's partner that has a table.
            e.loadCase(r);
            // Level II starts from the loaded row, hence the order. If no free position gives a
            // table, levelTwoPosition stays 0.
            e.startLevelTwo();
            for (int p2 : e.freePositions(k)) {
              e.state().pozitiealeasa = p2;
              if (e.search() > 0 && (e.buildTable(), e.state().randuri.nrranduri > 0)) {
                s.levelTwoPosition = p2;
                break;
              }
            }
            program->files.closeAll();
            return s;
          }
        }
      }
  }
  throw std::runtime_error("no case of the sample keeps the phases' promises");
}

}  // namespace

std::vector<std::string> ResolveSession::answersTo(std::initializer_list<std::string> then) const {
  // With instructor 12, class 2, position 8 and row 1, then {"A", "N", "N"}, the answers are 12,
  // 2, 8, N, 1, A, N, N.
  std::vector<std::string> out{std::to_string(instructor), std::to_string(schoolClass), std::to_string(position), "N",
                               std::to_string(row)};
  out.insert(out.end(), then.begin(), then.end());
  return out;
}

ResultRules phaseRules() {
  ResultRules rules;
  rules.optionsStay = false;
  rules.optionDays = false;
  rules.workingCounts = false;
  return rules;
}

const ResolveSession& mediumSession() {
  // If the search throws, the static stays uninitialised and the next call searches again.
  static const ResolveSession session = find();
  return session;
}

void copySessionFolder(const fs::path& to) { copyPhase2Folder("medium", kVersion, to); }

}  // namespace kv::test
