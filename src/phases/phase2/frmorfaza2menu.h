#pragma once
// Stand-in for the phase II menu, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "app/frmstandin.h"

namespace kv {

class frmorfaza2menu : public frmstandin {
 public:
  explicit frmorfaza2menu(Forms& forms) : frmstandin(forms, "frmorfaza2menu", "Phase II menu") {}
};

}  // namespace kv
