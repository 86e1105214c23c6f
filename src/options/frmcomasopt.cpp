/*
 * Holds the end screen of the options chain and the function that its link windows share.
 * runChainLink runs the chain, closes the link and opens this screen, which then shows success,
 * success with notes, or the reasons for a stop.
 */
#include "options/frmcomasopt.h"

#include "input/frmafisareop1.h"
#include "options/comasareop.h"
#include "platform/qt/wrapped_caption.h"

namespace kv {

namespace {
constexpr Rgb kBack{255, 224, 192};
constexpr Rgb kButton{255, 192, 128};
const Font kTitleFont{"MS Sans Serif", 12, true};
const Font kButtonFont{"MS Sans Serif", 9.75, true};
}  // namespace

void frmcomasopt::load() {
  setCaption(" ");
  setClientTwips(9480, 7140);
  setBackColor(kBack);
  addLabel("Label1", "C O M A S A R E", {3600, 840, 2175, 615}, {kBack, {}, kTitleFont});
  addLabel("Label2", "REZOLVAT", {3600, 3840, 2295, 375}, {kBack, rgb(255, 0, 0), kTitleFont})
      ->setAlignment(Qt::AlignCenter);
  QPushButton* Command1 = addButton("Command1", "", {2640, 4680, 4215, 615}, {kButton, {}, kButtonFont});
  setWrappedCaption(Command1, "M E N U   O P T I U N I");
  connect(Command1, &QPushButton::clicked, this, [this] {
    program().control.stare = stareinapoicomasopt;
    forms().show<frmafisareop1>();
    unload();
  });
}

void frmcomasopt::showFailure(const Skipped& notes) {
  label("Label2")->hide();
  printNotice(240, 3840, notes);  // in place of "REZOLVAT"
}

void runChainLink(Form& link, std::int16_t linkState) {
  // Both references are taken before the link unloads, because the code after that works through
  // them and no longer touches the link.
  Forms& forms = link.forms();
  Program& program = forms.program();
  program.control.stare = linkState;
  Skipped notes;
  RunEnd end;
  {
    // The host lives only for the run and is gone before the windows change.
    WindowRunHost host(forms);
    end = runOptionsChain(program.data, program.control, host, notes);
  }
  // Handed on: no leftover link can run its step again.
  link.unload();
  frmcomasopt& last = forms.show<frmcomasopt>();
  if (end != RunEnd::Solved) {
    // A chain that stopped leaves no step code behind in stare.
    program.control.stare = starerepaus;
    last.showFailure(notes);
  } else if (!notes.empty()) {
    // The screen keeps "REZOLVAT" here, and the notes start at 5520, below the button that ends at
    // 5295.
    last.canvas().pset(240, 5520);
    listSkipped(last.canvas(), notes);
  }
}

}  // namespace kv
