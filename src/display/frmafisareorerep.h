#pragma once
// The printed hours assignment: opened at the end of the loading chain, its activation prints the
// listing from the school data in memory, waits for Enter, then shows the main menu and closes.

#include "platform/qt/form.h"

namespace kv {

class frmafisareorerep : public Form {
 public:
  explicit frmafisareorerep(Forms& forms) : Form(forms, "frmafisareorerep") {}
  void load() override;
  void activate() override;
  // The way out, shared by the end of the activation and the button.
  void leave();
};

}  // namespace kv
