#pragma once
// Stand-in for the inventory of variants; it goes straight back to the menu, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "platform/qt/form.h"

namespace kv {

class frmgolire : public Form {
 public:
  explicit frmgolire(Forms& forms) : Form(forms, "frmgolire") {}
  void load() override;
  void activate() override;
};

}  // namespace kv
