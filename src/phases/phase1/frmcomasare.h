#pragma once
// The unification sequencer: on every activation it decides which run of phases I, II and III
// comes next and re-enters the loading chain for it. The runs of phases II and III end by showing
// this window again; while it is already running its loop, such a show only asks the loop for
// one more round, so a whole unification runs as a loop instead of ever deeper nesting of windows.

#include "platform/qt/form.h"

namespace kv {

class frmcomasare : public Form {
 public:
  explicit frmcomasare(Forms& forms) : Form(forms, "frmcomasare") {}
  void load() override;
  void activate() override;

 private:
  bool running_ = false;
  bool again_ = false;
};

}  // namespace kv
