#pragma once
// The options table of day 5 in its window (the design is frmafisareop's).

#include "input/frmafisareop.h"

namespace kv {

class frmafisareop5 : public frmafisareop {
 public:
  explicit frmafisareop5(Forms& forms);
};

}  // namespace kv
