#pragma once
// Stand-in for the phase II menu, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "platform/qt/form.h"

namespace kv {

class frmorfaza2menu : public Form {
 public:
  explicit frmorfaza2menu(Forms& forms) : Form(forms, "frmorfaza2menu") {}
  void load() override;
};

}  // namespace kv
