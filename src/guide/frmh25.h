#pragma once
// Stand-in for the presentation page, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "app/frmstandin.h"

namespace kv {

class frmh25 : public frmstandin {
 public:
  explicit frmh25(Forms& forms) : frmstandin(forms, "frmh25", "Presentation") {}
};

}  // namespace kv
