#pragma once
// The printed couplings table: opened at the end of the loading chain, its activation prints the
// listing from the school data in memory, waits for Enter, then shows the options menu and closes.

#include "platform/qt/form.h"

namespace kv {

class frmafisaretblcup : public Form {
 public:
  explicit frmafisaretblcup(Forms& forms) : Form(forms, "frmafisaretblcup") {}
  void load() override;
  void activate() override;
  // The way out, shared by the end of the activation and the button.
  void leave();
};

}  // namespace kv
