#pragma once
// Stand-in for step 6-6, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "app/frmstandin.h"

namespace kv {

class frmcodidincupsiop : public frmstandin {
 public:
  explicit frmcodidincupsiop(Forms& forms)
      : frmstandin(forms, "frmcodidincupsiop", "Instructors of couplings and optional subjects into the options",
                   "OPTIONS MENU", "START") {}

 protected:
  void back() override;
};

}  // namespace kv
