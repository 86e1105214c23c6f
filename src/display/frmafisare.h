#pragma once
// The display window: its activation draws the display case the menu chose on its own canvas or
// prints it, then returns to the display menu and closes.

#include "platform/qt/form.h"

namespace kv {

class frmafisare : public Form {
 public:
  explicit frmafisare(Forms& forms) : Form(forms, "frmafisare") {}

  void load() override;
  void activate() override;
};

}  // namespace kv
