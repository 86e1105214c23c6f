/*
 * Keeps the list of passes a unification has saved and words it for the planner if the run stops
 * part-way. A step registers itself in the program when constructed, so the free functions reach
 * it through that pointer and do nothing when it is null. Passes gather in the order they are
 * noted, and the stop text follows that order.
 */
#include "phases/phase1/unification_step.h"

namespace kv {

namespace {

const char* romanOf(int phase) { return phase == 1 ? "I" : phase == 2 ? "II" : "III"; }

const char* shiftWord(const std::optional<Shift>& shift) {
  if (!shift) return "neither shift";
  return *shift == Shift::Morning ? "morning" : "afternoon";
}

}  // namespace

SavedPass phase1Pass(const std::string& version) { return {1, version, std::nullopt}; }

SavedPass phase2Pass(Shift shift) { return {2, "", shift}; }

SavedPass phase3Pass(int modferestre) {
  // Any other mode leaves the shift empty, and passWords then says just "phase III".
  if (modferestre != 3 && modferestre != 4) return {3, "", std::nullopt};
  return {3, "", modferestre == 3 ? Shift::Morning : Shift::Afternoon};
}

std::string passWords(const SavedPass& pass) {
  const std::string phase = std::string("phase ") + romanOf(pass.phase);
  if (pass.phase == 1) return phase + " (version " + pass.version + ")";
  if (!pass.shift) return phase;
  return phase + " on the " + shiftWord(pass.shift) + " timetable";
}

UnificationStep::UnificationStep(Program& program)
    : program_(program), outer_(program.unification), lock_(program.folder) {
  program_.unification = this;
}

// Puts back the pointer found at construction, so nested steps must end in reverse order. This
// body runs before lock_ is destroyed.
UnificationStep::~UnificationStep() { program_.unification = outer_; }

std::string savedBeforeStop(const std::vector<SavedPass>& saved) {
  if (saved.empty()) return {};
  std::string text = "Saved before the unification stopped: ";
  for (std::size_t i = 0; i < saved.size();) {
    std::size_t end = i + 1;
    while (end < saved.size() && saved[end].phase == saved[i].phase && saved[i].phase != 1) ++end;
    if (i > 0) text += ", ";
    if (end == i + 1) {
      text += passWords(saved[i]);
    } else {
      text += std::to_string(end - i) + " passes of phase " + romanOf(saved[i].phase) + " (";
      for (std::size_t k = i; k < end; ++k) text += (k == i ? "" : ", ") + std::string(shiftWord(saved[k].shift));
      text += ")";
    }
    i = end;
  }
  return text + ". The timetable stays as the last of these left it; no variant was filed in the inventory.";
}

void unificationPassSaved(Program& program, const SavedPass& pass) {
  if (program.unification) program.unification->passSaved(pass);
}

void tellSavedBeforeStop(Program& program, std::vector<std::string>& lines) {
  if (!program.unification) return;
  // Noted before the list is examined, so a stop with nothing saved also counts as told.
  program.unification->told();
  if (const std::string saved = savedBeforeStop(program.unification->saved()); !saved.empty())
    lines.push_back("   " + saved);
}

}  // namespace kv
