#pragma once
// Stand-in for the phase IV window, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "platform/qt/form.h"

namespace kv {

class frmfaza4 : public Form {
 public:
  explicit frmfaza4(Forms& forms) : Form(forms, "frmfaza4") {}
  void load() override;
};

}  // namespace kv
