#pragma once
// The printed optional subjects table: opened at the end of the loading chain, its activation prints the
// listing from the school data in memory, waits for Enter, then shows the options menu and closes.

#include "platform/qt/form.h"

namespace kv {

class frmafisaretblopt : public Form {
 public:
  explicit frmafisaretblopt(Forms& forms) : Form(forms, "frmafisaretblopt") {}
  void load() override;
  void activate() override;
  // The way out, shared by the end of the activation and the button.
  void leave();
};

}  // namespace kv
