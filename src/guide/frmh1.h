#pragma once
// Stand-in for the first guide page, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "app/frmstandin.h"

namespace kv {

class frmh1 : public frmstandin {
 public:
  explicit frmh1(Forms& forms) : frmstandin(forms, "frmh1", "Guide") {}
};

}  // namespace kv
