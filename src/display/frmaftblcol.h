#pragma once
// Classes table printed from the classes' grid: its activation prints the table from the school data in
// memory, waits for Enter, then shows the grid window again and closes.

#include "platform/qt/form.h"

namespace kv {

class frmaftblcol : public Form {
 public:
  explicit frmaftblcol(Forms& forms) : Form(forms, "frmaftblcol") {}
  void load() override;
  void activate() override;
};

}  // namespace kv
