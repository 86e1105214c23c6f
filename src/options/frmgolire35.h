#pragma once
// A link of the step-by-step chain of the options steps: a bare title bar whose activation runs
// the chain from its own step to the end screen.

#include "platform/qt/form.h"

namespace kv {

class frmgolire35 : public Form {
 public:
  explicit frmgolire35(Forms& forms) : Form(forms, "frmgolire35") {}
  void load() override;
  void activate() override;
};

}  // namespace kv
