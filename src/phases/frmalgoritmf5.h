#pragma once
// Stand-in for the phase I window, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "platform/qt/form.h"

namespace kv {

class frmalgoritmf5 : public Form {
 public:
  explicit frmalgoritmf5(Forms& forms) : Form(forms, "frmalgoritmf5") {}
  void load() override;
  void activate() override;
};

}  // namespace kv
