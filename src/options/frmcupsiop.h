#pragma once
// Stand-in for step 6-4, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "app/frmstandin.h"

namespace kv {

class frmcupsiop : public frmstandin {
 public:
  explicit frmcupsiop(Forms& forms)
      : frmstandin(forms, "frmcupsiop", "Couplings and optional subjects into the options", "OPTIONS MENU", "START") {}
  void activate() override;

 protected:
  void back() override;
};

}  // namespace kv
