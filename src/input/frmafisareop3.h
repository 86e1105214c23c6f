#pragma once
// The options table of day 3 in its window (the design is frmafisareop's).

#include "input/frmafisareop.h"

namespace kv {

class frmafisareop3 : public frmafisareop {
 public:
  explicit frmafisareop3(Forms& forms);
};

}  // namespace kv
