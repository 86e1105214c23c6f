/*
 * A repair engine is driven through its state fields the way a planner's choices would drive it. A
 * choice is written into the state, the search and the table follow, and the first row with mark 0
 * is loaded; an attempt without a case is undone before the next. The save wraps this in a program
 * loaded from a folder.
 */
#include "support/repair_cases.h"

#include <stdexcept>

#include "data/control_state.h"
#include "platform/scripted_screen.h"
#include "records/timetable_files.h"
#include "support/route_loader.h"

namespace kv::test {

int unflaggedRow(const RepairEngine& e) {
  // Rows count from 1, which leaves 0 free to mean that none was found.
  const PartnerTable& t = e.state().randuri;
  for (int r = 1; r <= t.nrranduri; ++r)
    if (t.rows[static_cast<std::size_t>(r)].mark == 0) return r;
  return 0;
}

bool showCase(RepairEngine& e, bool chain) {
  const bool reduce = e.mode() == RepairMode::Reduce;
  auto levelOne = [&] { return e.search() > 0 && e.buildTable() == TableOutcome::Walk; };
  if (!levelOne()) return false;
  if (!chain) return e.loadCase(unflaggedRow(e));
  const PartnerTable& t = e.state().randuri;
  for (int r = 1; r <= t.nrranduri; ++r) {
    if (t.rows[static_cast<std::size_t>(r)].mark != 0) continue;
    e.loadCase(r);
    e.startLevelTwo();
    // In reduce mode the hour is taken out at the start of level II, before the search, and again
    // after the return to level I.
    if (reduce) e.takeOut();
    if (e.search() > 0 && e.buildTable() == TableOutcome::Walk && e.loadCase(unflaggedRow(e))) return true;
    e.resumeLevelOne();
    if (reduce) e.takeOut();
    levelOne();
  }
  return false;
}

bool takeOutHour(RepairEngine& e, int i, int p) {
  const int k = e.classAt(p, i);
  if (k == 0) return false;
  // The three choices must be in the state before the call that takes the hour out.
  RepairState& s = e.state();
  s.instructoranaliza = i;
  s.pozitiealeasa = p;
  s.colectivcautare = k;
  e.takeOut();
  return true;
}

namespace {

// Shows the first case a planner would take in the started engine; false when there is none.
bool showFirstCase(RepairEngine& e, WorkingFiles& wf, Shift shift) {
  RepairState& s = e.state();
  const ExchangeGeometry& g = e.geometry();
  for (int i = 1; i <= g.instructors(); ++i) {
    if (e.mode() == RepairMode::Resolve) {
      for (int k = 1; k <= g.shiftClasses(); ++k) {
        // A pair with no unplaced hour has nothing to resolve.
        if (readHoursCell(wf, e.sizes(), shift, i, k) < 1) continue;
        for (int p : e.freePositions(k)) {
          s.instructoranaliza = i;
          s.colectivcautare = k;
          s.pozitiealeasa = p;
          if (showCase(e, false)) return true;
        }
      }
      continue;
    }
    for (int p = 1; p <= g.positions(); ++p) {
      if (!takeOutHour(e, i, p)) continue;
      if (showCase(e, false)) return true;
      // The hour goes back before the next position is tried, so a failed attempt leaves no gap
      // behind.
      e.putBack();
    }
  }
  return false;
}

}  // namespace

bool saveFirstCase(const std::filesystem::path& folder, RepairMode mode, Shift shift) {
  const bool resolve = mode == RepairMode::Resolve;
  const bool morning = shift == Shift::Morning;
  // The two modes need different tables loaded, hence a route and a window name for each.
  std::unique_ptr<Program> program = resolve ? loadRoute(folder, stareneprogramari, "frmnepromenu")
                                             : loadRoute(folder, stareferestre, "frmredfermenu");
  bool saved = false;
  {
    WorkingFiles wf(*program);
    RepairEngine e(mode, *program, wf);
    // The window number carries both choices: 1 and 2 resolve the morning and the afternoon, 5 and
    // 6 reduce them.
    if (e.start(resolve ? (morning ? 1 : 2) : (morning ? 5 : 6)) != RepairEngine::Start::Ready)
      throw std::runtime_error("the repair window did not start: " + e.problem());
    if (showFirstCase(e, wf, shift)) {
      ScriptedScreen screen;
      if (e.save(screen) != RepairSave::Saved) throw std::runtime_error("the repair save failed: " + screen.text());
      saved = true;
    }
  }
  // Placed after the inner block, so the engine and its working files are gone before the
  // program's files are closed.
  program->files.closeAll();
  return saved;
}

}  // namespace kv::test
