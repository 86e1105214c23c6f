#pragma once
// Stand-in for the phase 0 window, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "platform/qt/form.h"

namespace kv {

class frmfaza0 : public Form {
 public:
  explicit frmfaza0(Forms& forms) : Form(forms, "frmfaza0") {}
  void load() override;
};

}  // namespace kv
