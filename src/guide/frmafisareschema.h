#pragma once
// Stand-in for the chart of the program's steps, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "platform/qt/form.h"

namespace kv {

class frmafisareschema : public Form {
 public:
  explicit frmafisareschema(Forms& forms) : Form(forms, "frmafisareschema") {}
  void load() override;
};

}  // namespace kv
