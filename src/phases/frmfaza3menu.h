#pragma once
// Stand-in for the phase III menu, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "platform/qt/form.h"

namespace kv {

class frmfaza3menu : public Form {
 public:
  explicit frmfaza3menu(Forms& forms) : Form(forms, "frmfaza3menu") {}
  void load() override;
};

}  // namespace kv
