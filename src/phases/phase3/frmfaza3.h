#pragma once
// Stand-in for phase III; like the real one it stores 3 in `stare` as it starts, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "platform/qt/form.h"

namespace kv {

class frmfaza3 : public Form {
 public:
  explicit frmfaza3(Forms& forms) : Form(forms, "frmfaza3") {}
  void load() override;
  void activate() override;
};

}  // namespace kv
