#pragma once
// The reduce window: its activation runs the dialogue of the interactive reduction of gaps and
// singular hours for the case the reduce menu stored, and returns when the planner leaves: to
// the reduce menu, or out of the program.

#include "repair/frmdialogueview.h"

namespace kv {

class frmorrfprb32 : public RepairWindow {
 public:
  explicit frmorrfprb32(Forms& forms);
  void load() override;

 protected:
  int caseValue() override { return program().results.modferestre; }
  void showMenu() override;
};

}  // namespace kv
