#include "phases/phase4/frmfaza4.h"

#include <QCoreApplication>
#include <exception>
#include <memory>

#include "app/frmmenu.h"

namespace kv {

namespace {

constexpr Rgb kBackground{128, 255, 255};
constexpr Rgb kButton{255, 192, 128};
constexpr Rgb kBlack{0, 0, 0};

}  // namespace

void frmfaza4::load() {
  setCaption("realizare orar faza - IV -");
  setClientTwips(10620, 9120);
  setBackColor(kBackground);
  moveToTopLeft();

  Font large;
  large.size = 12;
  large.bold = true;
  Font small;
  small.size = 9.75;
  small.bold = true;
  QPushButton* start = addButton("Command1", "s t a r t", {3120, 7440, 1815, 495}, {kButton, {}, large, true});
  QPushButton* menu = addButton("Command2", "m e n u", {5640, 7440, 1455, 495}, {kButton, {}, large, true});
  addButton("Command3", "ghid", {8640, 7440, 1095, 495}, {kButton, {}, small, true});
  // The frame of the progress bar.
  addLine("Line1", 3050, 4000, 8050, 4000, kBlack);
  addLine("Line2", 8050, 4000, 8050, 4300, kBlack);
  addLine("Line3", 3050, 4300, 8050, 4300, kBlack);
  addLine("Line4", 3050, 4000, 3050, 4300, kBlack);
  // A plain rectangle, for decoration.
  addLine("Shape1.top", 8800, 8280, 9895, 8280, kBlack);
  addLine("Shape1.right", 9895, 8280, 9895, 8895, kBlack);
  addLine("Shape1.bottom", 8800, 8895, 9895, 8895, kBlack);
  addLine("Shape1.left", 8800, 8280, 8800, 8895, kBlack);

  connect(start, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(menu, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void frmfaza4::Command1_Click() {
  // The input boxes of the run wait in a local event loop; a click that gets through must not
  // start a second run inside the first.
  if (running_) return;
  running_ = true;
  auto run = std::make_unique<Phase4Run>();
  auto search = std::make_unique<SearchState>();
  try {
    lastEnd_ = runPhase4(program(), *run, *search, canvas());
  } catch (const std::exception& e) {
    // A fault of the run is told, not hidden: the planner sees it and goes back to the menu.
    canvas().setBusy(false);
    canvas().setForeColor({250, 0, 0});
    canvas().pset(200, 7000);
    canvas().printWhole({std::string("   Faza IV oprita: ") + e.what()});
    canvas().inputBox("Tastati Enter", "", "", 9500, 8300);
    lastEnd_ = Phase4End::Stopped;
  }
  running_ = false;
  if (lastEnd_ == Phase4End::EndProgram) {
    if (endProgram) {
      endProgram();
      return;
    }
    program().files.closeAll();
    for (Form* f : forms().openForms()) f->hide();
    QCoreApplication::exit(0);
    return;
  }
  forms().show<frmmenu>();
  unload();
}

void frmfaza4::Command2_Click() {
  if (running_) return;
  forms().show<frmmenu>();
  unload();
}

}  // namespace kv
