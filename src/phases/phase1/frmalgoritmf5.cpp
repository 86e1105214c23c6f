#include "phases/phase1/frmalgoritmf5.h"

#include <exception>
#include <optional>
#include <string>

#include "app/frmmenu.h"
#include "guide/frmguidepage.h"
#include "phases/phase1/frmcomasare.h"
#include "phases/phase1/unification_step.h"
#include "platform/qt/wrapped_caption.h"

namespace kv {

namespace {

constexpr Rgb kBackground{192, 255, 192};
constexpr Rgb kButton{255, 192, 128};
constexpr Rgb kUnificationText{255, 128, 0};

}  // namespace

void frmalgoritmf5::load() {
  setCaption("execution time table phase - I -");
  setClientTwips(11340, 9420);
  setBackColor(kBackground);
  moveToTopLeft();

  ControlStyle button{kButton, {}, {}, true};
  QPushButton* start = addButton("Command1", "s t a r t", {4800, 7800, 1815, 495}, button);
  QPushButton* menu = addButton("Command2", "m e n u", {8400, 7800, 1575, 495}, button);
  // The guide page of phase I is reached from the guide itself; nothing shows this button.
  connectGuideButton(*this, addButton("ghid", "ghid", {6720, 8520, 1215, 495}, {kButton, {}, {}, false}));

  Font bold;
  bold.bold = true;
  addLabel("Label1", "7 - PHASE  I,  II  AND III  UNIFICATION", {5400, 720, 5415, 375},
           {kBackground, kUnificationText, bold, false});
  addLabel("Label3",
           "       I         i          i          i          i          I          i           i           i    "
           "       i          I",
           {2760, 3840, 5295, 255}, {kBackground, {}, Font{}, true});
  // A scale, not a sentence: it stays on its one line, its last mark at the frame's end.
  setOneLineCaption(label("Label3"), label("Label3")->text());
  addLine("Line1", 3050, 4000, 8050, 4000, {0, 0, 0});
  addLine("Line2", 8050, 4000, 8050, 4300, {0, 0, 0});
  addLine("Line3", 3050, 4300, 8050, 4300, {0, 0, 0});
  addLine("Line4", 3050, 4000, 3050, 4300, {0, 0, 0});

  connect(start, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(menu, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void frmalgoritmf5::activate() {
  if (program().control.comasarefaze == 1) label("Label1")->setVisible(true);
  drawProgressFrame(canvas());
}

void frmalgoritmf5::Command1_Click() {
  // The input boxes of the run wait in a local event loop; a click that gets through must not
  // start a second run inside the first.
  if (running_) return;
  running_ = true;
  // In the unification the whole chain of passes runs inside this click: phase I, then the
  // sequencer's runs of phases II and III to the report. It is one step on the data folder.
  std::optional<UnificationStep> unification;
  if (program().control.comasarefaze == 1) {
    unification.emplace(program());
    if (!unification->held()) {
      tellStop("   The unification did not start: " + unification->refusal());
      lastEnd_ = Phase1End::Stopped;
      program().control.comasarefaze = 0;
      running_ = false;
      unload();
      return;
    }
  }
  try {
    lastEnd_ = runStartButton(program(), canvas(), *this);
  } catch (const std::exception& e) {
    // A fault of the run is told, not hidden: the planner sees it and goes back to the menu.
    tellStop(std::string("   Phase I stopped: ") + e.what());
    lastEnd_ = Phase1End::Stopped;
  }
  if (unification) endUnification(*unification);
  running_ = false;
  unload();
}

void frmalgoritmf5::tellStop(const std::string& why) {
  canvas().setForeColor({250, 0, 0});
  canvas().pset(200, 7000);
  canvas().printWhole({why});
  canvas().inputBox("Tastati Enter", "", "", 9500, 8300);
  showMenu();
}

void frmalgoritmf5::endUnification(UnificationStep& unification) {
  // A stop that no window told with what was saved before it (a table the loading chain could
  // not read, a fault of a window) is told here.
  if (const std::string saved = savedBeforeStop(unification.saved()); !unification.wasTold() && !saved.empty())
    canvas().inputBox(saved + "\nPress Enter", "", "", 9500, 8300);
  // Over, ended or stopped: a pass started afterwards from a phase's own menu is an ordinary one.
  program().control.comasarefaze = 0;
}

void frmalgoritmf5::Command2_Click() {
  if (running_) return;
  forms().show<frmmenu>();
  unload();
}

void frmalgoritmf5::showMenu() { forms().show<frmmenu>(); }

void frmalgoritmf5::showSequencer() { forms().show<frmcomasare>(); }

}  // namespace kv
