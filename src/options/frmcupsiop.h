#pragma once
// Step 6-4 in its window: START writes the couplings and optional subjects into the options
// grids; OPTIONS MENU stores them through the relay and returns to the options menu.

#include <functional>
#include <optional>

#include "options/options_work.h"
#include "platform/qt/form.h"

namespace kv {

// What START of an options step keeps between presses: the hours assignment as the loading chain
// left it, so that every press starts from it and no hour is counted twice.
class LoadedAssignment {
 public:
  // Before a run: the assignment is noted at the first press after a loading pass, and put back
  // at every later one.
  void restore(SchoolData& data, const ControlState& control);

 private:
  std::optional<Array2<Integer>> loaded_;
  std::int32_t pass_ = -1;  // the loading pass it was noted after
};

// Where a step's window prints that nothing was changed: from the left, at the height of its mark.
inline constexpr double kNoticeLeft = 240;

// Runs a step on the options grids as they stand, from the assignment `loaded` keeps, and stores
// its cells; then the mark at (x, y) in red and the records the step left out. False, with the
// reason printed at the mark's height, when the cells could not be stored (no table is changed
// then, and there is no mark); false, with nothing done, while an edit of a grid waits to be
// stored (the planner is told).
bool runOptionsStep(Form& window, LoadedAssignment& loaded,
                    const std::function<Skipped(SchoolData&, OptionsCells&)>& step, double x, double y);

class frmcupsiop : public Form {
 public:
  explicit frmcupsiop(Forms& forms) : Form(forms, "frmcupsiop") {}
  void load() override;
  void activate() override;

 private:
  LoadedAssignment loaded_;
};

}  // namespace kv
