#pragma once
// The classes' table in a grid, editable; its buttons print the table, lead to the individual
// display menu and to the main menu.

#include "platform/qt/bound_table.h"

namespace kv {

class frmafisarec2 : public GridForm {
 public:
  explicit frmafisarec2(Forms& forms) : GridForm(forms, "frmafisarec2") {}

  void load() override;

  // The buttons' work, also called by the tests.
  void showIndividualMenu();
  void printTable();
  void showMainMenu();
};

}  // namespace kv
