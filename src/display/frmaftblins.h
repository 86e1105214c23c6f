#pragma once
// Instructors table printed from the instructors' grid: its activation prints the table from the school data in
// memory, waits for Enter, then shows the grid window again and closes.

#include "platform/qt/form.h"

namespace kv {

class frmaftblins : public Form {
 public:
  explicit frmaftblins(Forms& forms) : Form(forms, "frmaftblins") {}
  void load() override;
  void activate() override;
};

}  // namespace kv
