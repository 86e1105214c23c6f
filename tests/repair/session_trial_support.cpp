/*
 * Replays one case on a folder with a fresh engine, saves it against a scripted screen, and judges
 * the saved timetable by the phase rules.
 */
#include "session_trial_support.h"

#include "platform/scripted_screen.h"
#include "resolve_session_support.h"
#include "support/result_checker.h"

namespace kv::test {

bool saveOnCopy(Program& program, RepairMode mode, int caseValue, const std::function<void(RepairEngine&)>& choose,
                int row, const std::function<void(const RepairEngine&)>& after) {
  bool saved = false;
  {
    WorkingFiles wf(program);
    RepairEngine e(mode, program, wf);
    e.start(caseValue);
    choose(e);
    e.loadCase(row);
    ScriptedScreen screen;
    saved = e.save(screen) == RepairSave::Saved;
    if (after) after(e);
  }
  // The block above has ended, so the engine and its working files are destroyed before the
  // program's files close.
  program.files.closeAll();
  return saved;
}

bool keepsPhasePromises(const SchoolData& before, const std::filesystem::path& folder) {
  const SavedResult result = readSavedResult(before, folder);
  return checkResult(before, *result.after, *result.run, phaseRules()).empty();
}

}  // namespace kv::test
