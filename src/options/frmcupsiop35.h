#pragma once
// Stand-in for a link of the chain of options steps; it runs no step yet and hands on to the next link, until its part
// of the program is built: only its caption, the values it stores and the window it hands on to.

#include "platform/qt/form.h"

namespace kv {

class frmcupsiop35 : public Form {
 public:
  explicit frmcupsiop35(Forms& forms) : Form(forms, "frmcupsiop35") {}
  void load() override;
  void activate() override;
};

}  // namespace kv
