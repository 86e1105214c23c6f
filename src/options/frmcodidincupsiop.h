#pragma once
// Step 6-6 in its window: START places the instructors of couplings and optional subjects next
// to their hours in the options grids; OPTIONS MENU stores them through the relay.

#include "options/frmcupsiop.h"
#include "platform/qt/form.h"

namespace kv {

class frmcodidincupsiop : public Form {
 public:
  explicit frmcodidincupsiop(Forms& forms) : Form(forms, "frmcodidincupsiop") {}
  void load() override;

 private:
  LoadedAssignment loaded_;
};

}  // namespace kv
