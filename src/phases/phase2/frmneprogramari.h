#pragma once
// The phase II window: its activation runs the whole of phase II on the route stored in
// modfaza2 and prints the run in the window; in the unification it then hands over to the next
// run. "MENU  PHASE  II" goes back to the route menu.

#include "phases/phase2/phase2.h"
#include "platform/qt/form.h"

namespace kv {

class frmneprogramari : public Form {
 public:
  explicit frmneprogramari(Forms& forms) : Form(forms, "frmneprogramari") {}
  void load() override;
  void activate() override;

  void Command1_Click();
  // The result of the last run (tests read it).
  const Phase2Result& lastResult() const { return lastResult_; }
  bool lastRunFailed() const { return failed_; }

 private:
  bool running_ = false;
  bool failed_ = false;
  Phase2Result lastResult_;
};

}  // namespace kv
