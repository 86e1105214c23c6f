#pragma once
// The resolve menu: the eight cases of the interactive resolution of unplaced hours (shift,
// compliance with the conditions, typed or automatic choice of the instructor). A case button
// stores its number and opens the resolve window, whose activation runs the whole dialogue.
// When the planner leaves that window with M it shows this menu again, for another case.

#include "repair/frmrepairmenu.h"

namespace kv {

class frmnepromenu : public RepairMenu {
 public:
  explicit frmnepromenu(Forms& forms) : RepairMenu(forms, "frmnepromenu") {}
  void load() override;

  // Command1 .. Command8: the case is the button's number.
  void chooseCase(int modneprogramari);
};

}  // namespace kv
