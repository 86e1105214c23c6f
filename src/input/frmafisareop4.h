#pragma once
// The options table of day 4 in its window (the design is frmafisareop's).

#include "input/frmafisareop.h"

namespace kv {

class frmafisareop4 : public frmafisareop {
 public:
  explicit frmafisareop4(Forms& forms);
};

}  // namespace kv
