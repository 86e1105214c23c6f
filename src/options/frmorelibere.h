#pragma once
// Stand-in for the free-hours window (step 6-5), until its part of the program is built: its
// caption and the button that returns to the options menu through the relay.

#include "platform/qt/form.h"

namespace kv {

class frmorelibere : public Form {
 public:
  explicit frmorelibere(Forms& forms) : Form(forms, "frmorelibere") {}
  void load() override;
};

}  // namespace kv
