#pragma once
// Stand-in for the menu of the reduction of gaps and singular hours, until its part of the program is built: only its
// caption, the values it stores and the window it hands on to.

#include "app/frmstandin.h"

namespace kv {

class frmredfermenu : public frmstandin {
 public:
  explicit frmredfermenu(Forms& forms) : frmstandin(forms, "frmredfermenu", "Reduce breaks and individual hours") {}
};

}  // namespace kv
