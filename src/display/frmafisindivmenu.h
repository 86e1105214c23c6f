#pragma once
// The individual display menu: eight ways of showing the saved timetable one instructor or one
// class per page, the two table grids, and the ways back.

#include <string>

#include "platform/qt/form.h"

namespace kv {

class frmafisindivmenu : public Form {
 public:
  explicit frmafisindivmenu(Forms& forms) : Form(forms, "frmafisindivmenu") {}

  void load() override;

  // The case chosen last, "1".."8"; the individual display window reads it when it opens.
  const std::string& modindividual() const { return modindividual_; }

  // The buttons' work, also called by the tests.
  void showPages(int mode);
  void showDisplayMenu();
  void showInstructorsGrid();
  void showClassesGrid();
  void showMainMenu();

 private:
  std::string modindividual_;
};

}  // namespace kv
