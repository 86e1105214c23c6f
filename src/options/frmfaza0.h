#pragma once
// The phase 0 menu: three of the options steps under one heading, reached only through a hidden
// button of the main menu. It holds nothing and does nothing when shown.

#include "platform/qt/form.h"

namespace kv {

class frmfaza0 : public Form {
 public:
  explicit frmfaza0(Forms& forms) : Form(forms, "frmfaza0") {}
  void load() override;
};

}  // namespace kv
