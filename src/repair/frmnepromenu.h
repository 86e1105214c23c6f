#pragma once
// Stand-in for the menu of the resolution of non-programmed hours, until its part of the program is built: only its
// caption, the values it stores and the window it hands on to.

#include "app/frmstandin.h"

namespace kv {

class frmnepromenu : public frmstandin {
 public:
  explicit frmnepromenu(Forms& forms) : frmstandin(forms, "frmnepromenu", "Resolve the non programmed hours") {}
};

}  // namespace kv
