#include "options/frmgolireoptiuni.h"

#include "data/ways_back.h"
#include "input/frmafisareop.h"
#include "input/frmafisareop1.h"
#include "input/frmoptiuni.h"
#include "options/emptying.h"
#include "options/frmcupsiop.h"
#include "platform/qt/bound_table.h"

namespace kv {

void emptyOptionsAndRelay(Form& window, double y, const char* menuButton) {
  Forms& forms = window.forms();
  // Not while an edit of a grid waits to be stored (the planner is told): nothing is emptied, and
  // the window keeps what it shows.
  if (!pendingEditsStoredForStep(forms)) return;
  window.withdrawNotices();
  {
    const OptionsStepHold hold(forms.program().folder, forms.program().tablesRead, optionsWayBack(menuButton));
    if (!hold.refusal().empty()) {
      window.printNotice(kNoticeLeft, y, hold.refusal());
      return;
    }
    // Said before the relay brings the window back with its mark, on the lines below the mark's.
    if (!hold.undone().empty())
      window.printNotice(kNoticeLeft, y + window.canvas().textHeight(), {hold.undone()});
    WindowOptionsCells cells(forms);
    emptyOptionsTables(forms.program().data, cells);
    // Nothing is reported as emptied that could not be stored.
    if (!cells.store()) {
      window.printNotice(kNoticeLeft, y, {kOptionsUnchanged, cells.message()});
      return;
    }
  }
  forms.program().control.stare = staregolireoptiuni;
  forms.show<frmafisareop1>();
}

void frmgolireoptiuni::load() {
  setCaption(" OPTIONS ");
  setClientTwips(6000, 3600);
  moveToTopLeft();
  addLabel("Label1", "EMPTY  TABLES   WITH  OPTIONS", {240, 240, 5520, 480})->setAlignment(Qt::AlignCenter);
  QPushButton* cmdstart = addButton("cmdstart", "S T A R T", {480, 960, 1920, 600});
  connect(cmdstart, &QPushButton::clicked, this, [this] { emptyOptionsAndRelay(*this, 1600, back::kEmptying); });
  QPushButton* menu = addButton("Command2", back::kEmptying, {3600, 2400, 1920, 600});
  connect(menu, &QPushButton::clicked, this, [this] {
    forms().show<frmoptiuni>();
    unload();
  });
}

void frmgolireoptiuni::activate() {
  if (program().control.stare != staregolirerezolvata) return;
  program().control.stare = starerepaus;
  canvas().setForeColor(rgb(250, 0, 0));
  canvas().pset(1700, 1600);
  canvas().print({"SOLVED"});
}

}  // namespace kv
