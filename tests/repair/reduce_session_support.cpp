#include "reduce_session_support.h"

#include <memory>
#include <stdexcept>

#include "repair/repair_engine.h"
#include "session_trial_support.h"
#include "support/route_loader.h"
#include "support/sample_runs.h"
#include "support/temp_folder.h"

namespace kv::test {

namespace {

constexpr int kVersion = 5;

// A's hour at P taken out and its level I table built; false when it has no row to walk.
bool table(RepairEngine& e, int instructor, int position) {
  RepairState& s = e.state();
  s.instructoranaliza = instructor;
  s.pozitiealeasa = position;
  // Read before takeOut(), which empties the cell.
  s.colectivcautare = e.classAt(position, instructor);
  e.takeOut();
  if (e.search() == 0) return false;
  if (e.buildTable() != TableOutcome::Walk) {
    e.putBack();
    return false;
  }
  // The hour is still out here; find() puts it back after the last row.
  return true;
}

ReduceSession find() {
  TempFolder base, trial;
  copyReduceSessionFolder(base.path());
  const std::unique_ptr<Program> program = loadRoute(base.path(), stareferestre, "frmredfermenu");
  const SchoolData& school = sampleSchool("medium");
  int trials = 0;
  for (int caseValue : {1, 2}) {
    WorkingFiles wf(*program);
    RepairEngine e(RepairMode::Reduce, *program, wf);
    if (e.start(caseValue) != RepairEngine::Start::Ready) throw std::runtime_error(e.problem());
    const GapCount before = e.shiftGaps();
    for (int i = 1; i <= e.geometry().instructors(); ++i) {
      if (e.countGaps(i).gaps == 0) continue;
      for (int p = 1; p <= e.geometry().positions(); ++p) {
        if (e.classAt(p, i) == 0 || !table(e, i, p)) continue;
        const PartnerTable& t = e.state().randuri;
        for (int r = 1; r <= t.nrranduri; ++r) {
          if (t.rows[static_cast<std::size_t>(r)].mark != 0) continue;
          // The count runs across both case values, so the 401st trial ends the search.
          if (++trials > 400) throw std::runtime_error("no case of the sample removes a gap");
          // The save tried on a copy: its result checked, its gaps counted.
          copyReduceSessionFolder(trial.path());
          const std::unique_ptr<Program> trialProgram = loadRoute(trial.path(), stareferestre, "frmredfermenu");
          GapCount after;
          // The trial engine repeats table() on an equal folder, so that r names the same row
          // there.
          const bool kept = saveOnCopy(
              *trialProgram, RepairMode::Reduce, caseValue, [&](RepairEngine& te) { table(te, i, p); }, r,
              [&](const RepairEngine& te) { after = te.shiftGaps(); });
          if (!kept || after.gaps >= before.gaps) continue;
          if (!keepsPhasePromises(school, trial.path())) continue;
          program->files.closeAll();
          return {caseValue,    caseValue == 1 ? Shift::Morning : Shift::Afternoon,
                  i,            p,
                  r,            before.gaps,
                  before.singles, after.gaps,
                  after.singles};
        }
        e.putBack();
      }
    }
  }
  throw std::runtime_error("no case of the sample removes a gap");
}

}  // namespace

// For instructor 7, position 13 and row 2, saveAnswers() gives 7, N, 13, N, 2, A, N, N.
std::vector<std::string> ReduceSession::answersTo(std::initializer_list<std::string> then) const {
  std::vector<std::string> out{std::to_string(instructor), "N", std::to_string(position), "N", std::to_string(row)};
  out.insert(out.end(), then.begin(), then.end());
  return out;
}

// If find() throws, the static stays uninitialised and the next call searches again.
const ReduceSession& mediumReduceSession() {
  static const ReduceSession session = find();
  return session;
}

void copyReduceSessionFolder(const std::filesystem::path& to) { copyUnifiedFolder("medium", kVersion, to); }

}  // namespace kv::test
