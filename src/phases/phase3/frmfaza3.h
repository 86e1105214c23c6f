#pragma once
// The phase III window: each activation runs a pass on the shift of modferestre and keeps its
// drawing (overview grid, counts) until the planner goes back to the shift menu.

#include "phases/phase3/phase3.h"
#include "platform/qt/form.h"

namespace kv {

class frmfaza3 : public Form {
 public:
  explicit frmfaza3(Forms& forms) : Form(forms, "frmfaza3") {}
  void load() override;
  void activate() override;

  void Command1_Click();

  // How the last activation's pass ended (tests read it).
  const Phase3Outcome& lastOutcome() const { return last_; }

 private:
  bool running_ = false;
  Phase3Outcome last_;
};

}  // namespace kv
