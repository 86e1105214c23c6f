#pragma once
// Stand-in for phase II, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "platform/qt/form.h"

namespace kv {

class frmneprogramari : public Form {
 public:
  explicit frmneprogramari(Forms& forms) : Form(forms, "frmneprogramari") {}
  void load() override;
};

}  // namespace kv
