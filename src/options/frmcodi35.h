#pragma once
// A link of the step-by-step chain of the options steps: a bare title bar whose activation runs
// the chain from its own step to the end screen.

#include "platform/qt/form.h"

namespace kv {

class frmcodi35 : public Form {
 public:
  explicit frmcodi35(Forms& forms) : Form(forms, "frmcodi35") {}
  void load() override;
  void activate() override;
};

}  // namespace kv
