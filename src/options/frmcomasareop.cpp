/*
 * Lists the steps of the merged run and starts it by opening comasareop, which does the work in
 * its own window. The outcome comes back through the shared ControlState: activate reads
 * atentiedategenerale and stare, prints one message and clears the value it answered. The menu
 * button goes straight to frmoptiuni.
 */
#include "options/frmcomasareop.h"

#include "data/ways_back.h"
#include "input/frmoptiuni.h"
#include "options/comasareop.h"
#include "platform/qt/bound_table.h"
#include "platform/qt/wrapped_caption.h"

namespace kv {

namespace {
constexpr Rgb kBack{192, 255, 192};
constexpr Rgb kButton{255, 192, 128};
const Font kFont{"MS Sans Serif", 9.75, true};
}  // namespace

void frmcomasareop::load() {
  setCaption("");
  setClientTwips(7980, 5370);
  setBackColor(kBack);
  moveToTopLeft();
  const ControlStyle label{kBack, {}, kFont};
  addLabel("Label1", "MERGING  EXECUTION  FOR :", {1200, 480, 4935, 255}, label);
  addLabel("Label2", "     6-3  empty tables with options", {1200, 840, 4935, 375}, label);
  addLabel("Label3", "     6-4  adding couplings  and optional subjects to options", {1200, 1200, 6615, 375}, label);
  addLabel("Label4", "     6-5   complecting extended area and free hours  in options", {1200, 1560, 6615, 375}, label);
  addLabel("Label5", "     6-6   adding options  with instructors code from couplings  ", {1200, 1920, 6735, 255},
           label);
  // Second line of the 6-6 entry: Label5 ends at 2175, so this label at 2280 stands just below it.
  addLabel("Label7", " and optional subjects", {4440, 2280, 3015, 255}, label);
  QPushButton* cmdstart = addButton("cmdstart", "", {1080, 3240, 2055, 735}, {kButton, {}, kFont});
  setWrappedCaption(cmdstart, "S T A R T");
  connect(cmdstart, &QPushButton::clicked, this, [this] {
    // Refused while an edit of a grid waits to be stored, before the window takes back what the
    // last run told (the run's own window checks again, for the relay that shows it).
    if (!pendingEditsStoredForStep(forms())) return;
    withdrawNotices();
    forms().show<comasareop>();
  });
  QPushButton* cmdmenu = addButton("cmdmenu", "", {5040, 3960, 1695, 735}, {kButton, {}, kFont});
  setWrappedCaption(cmdmenu, back::kMergedRun);
  // Unlike the windows of the single steps, this one leaves stare alone and does not pass through
  // frmafisareop1.
  connect(cmdmenu, &QPushButton::clicked, this, [this] {
    forms().show<frmoptiuni>();
    unload();
  });
}

void frmcomasareop::activate() {
  // Each value is cleared once its message is printed, so a later activation does not print it
  // again. The warning comes first: if both are set, stare keeps starecomasaregata and "SOLVED"
  // waits for the next activation. Both texts start between the last label, ending at 2535, and
  // START at 3240.
  ControlState& control = program().control;
  if (control.atentiedategenerale == 1) {
    canvas().setForeColor(rgb(250, 0, 0));
    canvas().pset(1700, 2700);
    canvas().print({"ATTENTION TO GENERAL DATA !"});
    control.atentiedategenerale = 0;
  } else if (control.stare == starecomasaregata) {
    canvas().setForeColor(rgb(250, 0, 0));
    canvas().pset(1700, 2800);
    canvas().print({"SOLVED"});
    control.stare = starerepaus;
  }
}

}  // namespace kv
