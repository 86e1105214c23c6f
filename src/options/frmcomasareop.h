#pragma once
// Stand-in for the start window of the merged execution, until its part of the program is
// built: its menu button back to the options menu. START does no work yet.

#include "platform/qt/form.h"

namespace kv {

class frmcomasareop : public Form {
 public:
  explicit frmcomasareop(Forms& forms) : Form(forms, "frmcomasareop") {}
  void load() override;
};

}  // namespace kv
