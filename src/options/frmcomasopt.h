#pragma once
// Stand-in for the end window of the chain of options steps, until its part of the program is built: only its caption,
// the values it stores and the window it hands on to.

#include "platform/qt/form.h"

namespace kv {

class frmcomasopt : public Form {
 public:
  explicit frmcomasopt(Forms& forms) : Form(forms, "frmcomasopt") {}
  void load() override;
};

}  // namespace kv
