/*
 * Builds the window of step 6-6 and wires its two buttons. START hands addInstructorsOfCouplings
 * to the shared runOptionsStep, which does the checking, storing and reporting; the window
 * supplies only the step, its kept assignment and the place of the mark. The menu button sets
 * stare and opens frmafisareop1.
 */
#include "options/frmcodidincupsiop.h"

#include "data/ways_back.h"
#include "input/frmafisareop1.h"
#include "options/instructors_step.h"
#include "platform/qt/wrapped_caption.h"

namespace kv {

namespace {
constexpr Rgb kBack{192, 255, 192};
constexpr Rgb kButton{255, 192, 128};
const Font kFont{"Arial", 9.75, true};
}  // namespace

void frmcodidincupsiop::load() {
  setCaption(" OPTIONS ");
  setClientTwips(7575, 6645);
  setBackColor(kBack);
  moveToTopLeft();
  setWrappedCaption(addLabel("Label1", "", {2160, 720, 3255, 1215}, {kBack, {}, kFont}),
                    "          ADDING  OPTIONS             WITH  INSTRUCTORS CODE            FROM  COUPLINGS      "
                    "      AND  OPTIONAL  SUBJECTS");
  QPushButton* cmdstart = addButton("cmdstart", "", {1200, 3240, 1695, 735}, {kButton, {}, kFont});
  setWrappedCaption(cmdstart, "S T A R T");
  // The mark prints at height 2800, between the label, which ends at 1935, and this button at
  // 3240.
  connect(cmdstart, &QPushButton::clicked, this,
          [this] { runOptionsStep(*this, loaded_, addInstructorsOfCouplings, 1600, 2800); });
  QPushButton* cmdmenu = addButton("cmdmenu", "", {4560, 4200, 1695, 735}, {kButton, {}, kFont});
  setWrappedCaption(cmdmenu, back::kOptionsStep);
  connect(cmdmenu, &QPushButton::clicked, this, [this] {
    program().control.stare = stareinapoicodi;
    forms().show<frmafisareop1>();
    unload();
  });
}

}  // namespace kv
