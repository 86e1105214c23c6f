#pragma once
// The start window of the merged options run: START runs it, and the window shows its mark, or
// the warning when the general data are missing.

#include "platform/qt/form.h"

namespace kv {

class frmcomasareop : public Form {
 public:
  explicit frmcomasareop(Forms& forms) : Form(forms, "frmcomasareop") {}
  void load() override;
  void activate() override;
};

}  // namespace kv
