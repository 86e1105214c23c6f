#pragma once
// Stand-in for the phase III menu, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "app/frmstandin.h"

namespace kv {

class frmfaza3menu : public frmstandin {
 public:
  explicit frmfaza3menu(Forms& forms) : frmstandin(forms, "frmfaza3menu", "Phase III menu", "M  E  N  U") {}
};

}  // namespace kv
