#include "repair/frmorrfprb32.h"

#include "repair/frmdialogueview.h"
#include "repair/frmredfermenu.h"

namespace kv {

namespace {

const DialogueControls kControls{"Label1", nullptr, {}, {"Line1", "Line2", "Line3", "Line4"}};

}  // namespace

frmorrfprb32::frmorrfprb32(Forms& forms) : RepairWindow(forms, "frmorrfprb32", RepairMode::Reduce, kControls) {}

void frmorrfprb32::load() {
  setCaption("  reduce breaks and individual hours");
  setClientTwips(18000, 10500);
  setBackColor(dialogue::kLevelOne);
  moveToTopLeft();
  canvas().setFont(Font{"MS Sans Serif", 8.25});

  // Label1 carries the level's caption and is seen from the start.
  const Font caption{"MS Sans Serif", 13.5, true};
  addLabel("Label1", "- I -", {360, 7800, 1335, 615}, {dialogue::kLevelOne, dialogue::kRed, caption, true});
  // The frame of a guide, in the default border colour.
  constexpr Rgb kBorder{0, 0, 0};
  addLine("Line2", 9360, 1040, 15240, 1040, kBorder);
  addLine("Line4", 9360, 4680, 15240, 4680, kBorder);
  addLine("Line1", 9360, 1040, 9360, 4680, kBorder);
  addLine("Line3", 15240, 1040, 15240, 4680, kBorder);
  for (const char* name : kControls.guideLines) setLineVisible(name, false);
}

void frmorrfprb32::showMenu() { forms().show<frmredfermenu>(); }

}  // namespace kv
