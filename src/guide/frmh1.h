#pragma once
// Stand-in for the first guide page, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "platform/qt/form.h"

namespace kv {

class frmh1 : public Form {
 public:
  explicit frmh1(Forms& forms) : Form(forms, "frmh1") {}
  void load() override;
};

}  // namespace kv
