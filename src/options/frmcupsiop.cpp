/*
 * Runs one step on the options grids from a window, and holds the window of step 6-4 that uses it.
 * A press first checks for waiting edits, restores the hours assignment, takes the hold, runs the
 * step and stores its cells; the red mark appears only after all of that succeeded. Other step
 * windows call runOptionsStep with their own step and LoadedAssignment.
 */
#include "options/frmcupsiop.h"

#include "data/ways_back.h"
#include "input/frmafisareop.h"
#include "input/frmafisareop1.h"
#include "options/couplings_step.h"
#include "options/frmgolireoptiuni.h"
#include "platform/qt/bound_table.h"
#include "platform/qt/wrapped_caption.h"

namespace kv {

namespace {
constexpr Rgb kBack{192, 255, 192};
constexpr Rgb kButton{255, 192, 128};
const Font kFont{"Arial", 9.75, true};
}  // namespace

// Tells by the pass number whether the tables were loaded anew. With pass_ at -1 and loadingPasses
// at 3, the first press notes the assignment; a second press still at 3 puts that copy back over
// what the first run changed; at 4 a new copy replaces the old one.
void LoadedAssignment::restore(SchoolData& data, const ControlState& control) {
  if (!loaded_ || pass_ != control.loadingPasses) {
    loaded_ = data.repartizareore;
    pass_ = control.loadingPasses;
  } else {
    data.repartizareore = *loaded_;
  }
}

bool runOptionsStep(Form& window, LoadedAssignment& loaded,
                    const std::function<Skipped(SchoolData&, OptionsCells&)>& step, double x, double y) {
  // The step would compute without an edit that waits: it does nothing, and its window keeps what
  // it shows.
  if (!pendingEditsStoredForStep(window.forms())) return false;
  // This happens before the hold is asked for, so a press refused by the hold has already put the
  // assignment back.
  loaded.restore(window.program().data, window.program().control);
  Skipped skipped;
  window.withdrawNotices();
  {
    // Both windows that run one go back to the options menu by the same button.
    const OptionsStepHold hold(window.program().folder, window.program().tablesRead,
                               optionsWayBack(back::kOptionsStep));
    if (!hold.refusal().empty()) {
      window.printNotice(kNoticeLeft, y, hold.refusal());
      return false;
    }
    SchoolData& data = window.program().data;
    // Copied after the restore, so a failed store returns the data to the assignment as loaded and
    // not to what an earlier press left.
    const SchoolData before = data;
    WindowOptionsCells cells(window.forms());
    skipped = hold.withUndone(step(data, cells));
    if (!cells.store()) {
      data = before;
      window.printNotice(kNoticeLeft, y, hold.notChanged(cells.message()));
      return false;
    }
  }
  QtScreen& screen = window.canvas();
  screen.setForeColor(rgb(250, 0, 0));
  screen.pset(x, y);
  screen.print({"SOLVED"});
  listSkipped(screen, skipped);
  return true;
}

void frmcupsiop::load() {
  setCaption(" OPTIONS ");
  setClientTwips(7530, 5715);
  setBackColor(kBack);
  moveToTopLeft();
  setWrappedCaption(addLabel("Label1", "", {2280, 720, 3255, 735}, {kBack, {}, kFont}),
                    "        ADDING  COUPLINGS           AND  OPTIONAL  SUBJECTS                 TO  OPTIONS");
  QPushButton* cmdstart = addButton("cmdstart", "", {1680, 2640, 1695, 735}, {kButton, {}, kFont});
  setWrappedCaption(cmdstart, "  S T A R T");
  connect(cmdstart, &QPushButton::clicked, this,
          [this] { runOptionsStep(*this, loaded_, addCouplingsAndOptionals, 2000, 1950); });
  QPushButton* cmdmenu = addButton("cmdmenu", "", {4560, 3720, 1695, 735}, {kButton, {}, kFont});
  setWrappedCaption(cmdmenu, back::kOptionsStep);
  connect(cmdmenu, &QPushButton::clicked, this, [this] {
    program().control.stare = stareinapoicupsiop;
    forms().show<frmafisareop1>();
    unload();
  });
  // Created hidden; nothing shows it.
  QPushButton* cmdgolire = addButton("cmdgolire", "", {720, 4080, 1815, 735}, {kButton, {}, kFont, false});
  setWrappedCaption(cmdgolire, "GOLIRE OPTIUNI");
  connect(cmdgolire, &QPushButton::clicked, this, [this] { emptyOptionsAndRelay(*this, 900, back::kOptionsStep); });
}

void frmcupsiop::activate() {
  // Only the return from a finished emptying prints here. Resetting stare keeps later activations
  // from repeating the mark, which stands at 900, the same height cmdgolire passes for its
  // notices.
  if (program().control.stare != staregolirerezolvata) return;
  program().control.stare = starerepaus;
  canvas().setForeColor(rgb(250, 0, 0));
  canvas().pset(1000, 900);
  canvas().print({"SOLVED"});
}

}  // namespace kv
