#pragma once
// Stand-in for the presentation page, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "platform/qt/form.h"

namespace kv {

class frmh25 : public Form {
 public:
  explicit frmh25(Forms& forms) : Form(forms, "frmh25") {}
  void load() override;
};

}  // namespace kv
