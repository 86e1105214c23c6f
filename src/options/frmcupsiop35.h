#pragma once
// A link of the step-by-step chain of the options steps: a bare title bar whose activation runs
// the chain from its own step to the end screen.

#include "platform/qt/form.h"

namespace kv {

class frmcupsiop35 : public Form {
 public:
  explicit frmcupsiop35(Forms& forms) : Form(forms, "frmcupsiop35") {}
  void load() override;
  void activate() override;
};

}  // namespace kv
