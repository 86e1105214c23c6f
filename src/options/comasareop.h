#pragma once
// Stand-in for the merged execution; it runs no step yet, until its part of the program is built: only its caption, the
// values it stores and the window it hands on to.

#include "platform/qt/form.h"

namespace kv {

class comasareop : public Form {
 public:
  explicit comasareop(Forms& forms) : Form(forms, "comasareop") {}
  void load() override;
  void activate() override;
};

}  // namespace kv
