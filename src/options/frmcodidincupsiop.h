#pragma once
// Stand-in for step 6-6, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "platform/qt/form.h"

namespace kv {

class frmcodidincupsiop : public Form {
 public:
  explicit frmcodidincupsiop(Forms& forms) : Form(forms, "frmcodidincupsiop") {}
  void load() override;
};

}  // namespace kv
