#pragma once
// Stand-in for the working-path page, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "app/frmstandin.h"

namespace kv {

class frmh30 : public frmstandin {
 public:
  explicit frmh30(Forms& forms) : frmstandin(forms, "frmh30", "Recommended working path") {}
};

}  // namespace kv
