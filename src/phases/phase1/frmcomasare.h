#pragma once
// Stand-in for the unification sequencer until phases II and III are built: its first
// activation of a unification starts phase I; once phase I has run, the unification ends at the
// main menu.

#include "platform/qt/form.h"

namespace kv {

class frmcomasare : public Form {
 public:
  explicit frmcomasare(Forms& forms) : Form(forms, "frmcomasare") {}
  void load() override;
  void activate() override;
};

}  // namespace kv
