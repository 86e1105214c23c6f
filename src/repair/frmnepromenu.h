#pragma once
// Stand-in for the menu of the resolution of non-programmed hours, until its part of the program is built: only its
// caption, the values it stores and the window it hands on to.

#include "platform/qt/form.h"

namespace kv {

class frmnepromenu : public Form {
 public:
  explicit frmnepromenu(Forms& forms) : Form(forms, "frmnepromenu") {}
  void load() override;
};

}  // namespace kv
