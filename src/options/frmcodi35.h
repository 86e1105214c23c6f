#pragma once
// Stand-in for the last link of the chain of options steps; it runs no step yet, until its part of the program is
// built: only its caption, the values it stores and the window it hands on to.

#include "platform/qt/form.h"

namespace kv {

class frmcodi35 : public Form {
 public:
  explicit frmcodi35(Forms& forms) : Form(forms, "frmcodi35") {}
  void load() override;
  void activate() override;
};

}  // namespace kv
