#pragma once
// Stand-in for the unification sequencer; it always begins with phase I, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "platform/qt/form.h"

namespace kv {

class frmcomasare : public Form {
 public:
  explicit frmcomasare(Forms& forms) : Form(forms, "frmcomasare") {}
  void load() override;
  void activate() override;
};

}  // namespace kv
