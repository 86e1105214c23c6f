#pragma once
// The inventory of variants: shows what each execution variant reached in the unattended runs of
// phases I, II and III (c.txt), offers to empty it, and returns to the main menu, all within its
// activation.

#include <string>

#include "platform/qt/form.h"

namespace kv {

class frmgolire : public Form {
 public:
  explicit frmgolire(Forms& forms) : Form(forms, "frmgolire") {}

  void load() override;
  void activate() override;

 private:
  // Says in the window, and in a box the planner must close, that c.txt could not be used.
  void reportFailure(const std::string& reason);
};

}  // namespace kv
