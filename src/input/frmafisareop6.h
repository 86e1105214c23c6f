#pragma once
// The options table of day 6 in its window (the design is frmafisareop's).

#include "input/frmafisareop.h"

namespace kv {

class frmafisareop6 : public frmafisareop {
 public:
  explicit frmafisareop6(Forms& forms);
};

}  // namespace kv
