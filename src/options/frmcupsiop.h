#pragma once
// Stand-in for step 6-4, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "platform/qt/form.h"

namespace kv {

class frmcupsiop : public Form {
 public:
  explicit frmcupsiop(Forms& forms) : Form(forms, "frmcupsiop") {}
  void load() override;
  void activate() override;
};

}  // namespace kv
