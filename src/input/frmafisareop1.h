#pragma once
// The options table of day 1 in its window (the design is frmafisareop's).

#include "input/frmafisareop.h"

namespace kv {

class frmafisareop1 : public frmafisareop {
 public:
  explicit frmafisareop1(Forms& forms);
};

}  // namespace kv
