#pragma once
// Stand-in for the menu of the reduction of gaps and singular hours, until its part of the program is built: only its
// caption, the values it stores and the window it hands on to.

#include "platform/qt/form.h"

namespace kv {

class frmredfermenu : public Form {
 public:
  explicit frmredfermenu(Forms& forms) : Form(forms, "frmredfermenu") {}
  void load() override;
};

}  // namespace kv
