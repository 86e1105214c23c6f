#pragma once
// The recommended working path: the order of the menu choices, from data entry to the display,
// on one page; its only button returns to the main menu.

#include "platform/qt/form.h"

namespace kv {

class frmh30 : public Form {
 public:
  explicit frmh30(Forms& forms) : Form(forms, "frmh30") {}
  void load() override;
};

}  // namespace kv
