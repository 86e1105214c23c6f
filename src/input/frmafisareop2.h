#pragma once
// The options table of day 2 in its window (the design is frmafisareop's).

#include "input/frmafisareop.h"

namespace kv {

class frmafisareop2 : public frmafisareop {
 public:
  explicit frmafisareop2(Forms& forms);
};

}  // namespace kv
