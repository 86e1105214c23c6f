#pragma once
// The phase I window: the start button runs the whole of phase I (checks, questions,
// construction, result lines, save) and hands over to the main menu or, during the unification,
// to the sequencer; the menu button goes back without running anything.

#include <string>

#include "phases/phase1/phase1_start.h"
#include "phases/phase1/unification_step.h"
#include "platform/qt/form.h"

namespace kv {

class frmalgoritmf5 : public Form, private Phase1Exits {
 public:
  explicit frmalgoritmf5(Forms& forms) : Form(forms, "frmalgoritmf5") {}
  void load() override;
  void activate() override;

  void Command1_Click();
  void Command2_Click();

  // How the last run of the start button ended (tests read it).
  Phase1End lastEnd() const { return lastEnd_; }

 private:
  void showMenu() override;
  void showSequencer() override;
  // Tells in red why the run stopped, waits for Enter and goes back to the menu.
  void tellStop(const std::string& why);
  void endUnification(UnificationStep& unification);

  bool running_ = false;
  Phase1End lastEnd_ = Phase1End::Stopped;
};

}  // namespace kv
