#pragma once
// Stand-in for the working-path page, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "platform/qt/form.h"

namespace kv {

class frmh30 : public Form {
 public:
  explicit frmh30(Forms& forms) : Form(forms, "frmh30") {}
  void load() override;
};

}  // namespace kv
