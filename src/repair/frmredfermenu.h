#pragma once
// The reduce menu: the eight cases of the interactive reduction of gaps and singular hours (shift,
// compliance with the conditions, automatic or typed choice of the instructor). The captions
// number the buttons row by row; the value each stores is the reduce window's own case number.
// A case button stores its value and opens the reduce window, whose activation runs the whole
// dialogue; when the planner leaves that window it shows this menu again.

#include "repair/frmrepairmenu.h"

namespace kv {

class frmredfermenu : public RepairMenu {
 public:
  explicit frmredfermenu(Forms& forms) : RepairMenu(forms, "frmredfermenu") {}
  void load() override;

  void chooseCase(int modferestre);
};

}  // namespace kv
