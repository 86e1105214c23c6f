#pragma once
// The window of the continuation of a saved timetable: the start button runs the whole
// continuation (reload, question, checks, version, construction, result, save) and goes back to
// the main menu, or ends the program when the planner asked for it; the menu button goes back
// without running anything. The guide button has nothing behind it.

#include "phases/phase4/phase4.h"
#include "platform/qt/form.h"

namespace kv {

class frmfaza4 : public Form {
 public:
  explicit frmfaza4(Forms& forms) : Form(forms, "frmfaza4") {}
  void load() override;

  void Command1_Click();
  void Command2_Click();

  // How the last run of the start button ended (tests read it).
  Phase4End lastEnd() const { return lastEnd_; }
  // Ends the program; the tests replace it.
  std::function<void()> endProgram;

 private:
  bool running_ = false;
  Phase4End lastEnd_ = Phase4End::Stopped;
};

}  // namespace kv
