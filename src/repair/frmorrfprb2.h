#pragma once
// The resolve window: its activation runs the dialogue of the interactive resolution of unplaced
// hours for the case the menu stored, and returns when the planner leaves: to the resolve menu,
// or out of the program.

#include "repair/frmdialogueview.h"

namespace kv {

class frmorrfprb2 : public RepairWindow {
 public:
  explicit frmorrfprb2(Forms& forms);
  void load() override;

 protected:
  int caseValue() override { return program().results.modneprogramari; }
  void showMenu() override;
};

}  // namespace kv
