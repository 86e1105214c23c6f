#pragma once
// Stand-in for the emptying of the options tables (step 6-3), until its part of the program is
// built: its controls, the mark it prints when the relay brings it back with 65, and its menu
// button. START does no work yet.

#include "platform/qt/form.h"

namespace kv {

class frmgolireoptiuni : public Form {
 public:
  explicit frmgolireoptiuni(Forms& forms) : Form(forms, "frmgolireoptiuni") {}
  void load() override;
  void activate() override;
};

}  // namespace kv
