#pragma once
// The phase II menu: the planner picks the route (shift, compliance with the conditions, single
// hours allowed or not); the route button stores its code and opens the phase II window, whose
// activation runs the whole of phase II.

#include "platform/qt/form.h"

namespace kv {

class frmorfaza2menu : public Form {
 public:
  explicit frmorfaza2menu(Forms& forms) : Form(forms, "frmorfaza2menu") {}
  void load() override;

  // A route button: stores the code, runs phase II, then closes the menu.
  void chooseRoute(int modfaza2);
  void Command17_Click();
};

}  // namespace kv
