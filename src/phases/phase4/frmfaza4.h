#pragma once
// Stand-in for the phase IV window, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "app/frmstandin.h"

namespace kv {

class frmfaza4 : public frmstandin {
 public:
  explicit frmfaza4(Forms& forms) : frmstandin(forms, "frmfaza4", "Phase IV", "m e n u", "s t a r t") {}
};

}  // namespace kv
