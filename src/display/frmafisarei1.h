#pragma once
// The instructors' table in a grid, editable, with the selection of the instructors by subject;
// its buttons print the table, lead to the individual display menu and to the main menu.

#include "platform/qt/bound_table.h"

namespace kv {

class frmafisarei1 : public GridForm {
 public:
  explicit frmafisarei1(Forms& forms) : GridForm(forms, "frmafisarei1") {}

  void load() override;

  // The buttons' work, also called by the tests.
  void cmdafisareselectata();
  void showIndividualMenu();
  void printTable();
  void showMainMenu();
};

}  // namespace kv
