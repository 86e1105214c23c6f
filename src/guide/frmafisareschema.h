#pragma once
// Stand-in for the chart of the program's steps, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "app/frmstandin.h"

namespace kv {

class frmafisareschema : public frmstandin {
 public:
  explicit frmafisareschema(Forms& forms) : frmstandin(forms, "frmafisareschema", "Diagram of the program") {}
};

}  // namespace kv
