#pragma once
// The end screen of the step-by-step chain of the options steps: its button stores the options
// tables through the relay and returns to the options menu.

#include "options/options_work.h"
#include "platform/qt/form.h"

namespace kv {

class frmcomasopt : public Form {
 public:
  explicit frmcomasopt(Forms& forms) : Form(forms, "frmcomasopt") {}
  void load() override;
  // A chain that could not go on: no "REZOLVAT", the reasons instead.
  void showFailure(const Skipped& notes);
};

// The chain from a link's own step (35 to 38), run by that link's activation whatever `stare`
// held: the link closes once it has handed on, and the end screen opens.
void runChainLink(Form& link, std::int16_t linkState);

}  // namespace kv
