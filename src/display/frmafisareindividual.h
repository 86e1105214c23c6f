#pragma once
// The individual display window: its activation shows or prints the pages of the case the
// individual display menu chose, then returns to that menu and closes.

#include "platform/qt/form.h"

namespace kv {

class frmafisareindividual : public Form {
 public:
  explicit frmafisareindividual(Forms& forms) : Form(forms, "frmafisareindividual") {}

  void load() override;
  void activate() override;
};

}  // namespace kv
