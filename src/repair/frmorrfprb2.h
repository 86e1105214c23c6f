#pragma once
// The resolve window: its activation runs the dialogue of the interactive resolution of unplaced
// hours for the case the menu stored, and returns when the planner leaves: to the resolve menu,
// or out of the program.

#include "platform/qt/form.h"
#include "repair/exchange_dialogue.h"

namespace kv {

class frmorrfprb2 : public Form {
 public:
  explicit frmorrfprb2(Forms& forms) : Form(forms, "frmorrfprb2") {}
  void load() override;
  void activate() override;

  // How the last activation ended (tests read it).
  DialogueEnd lastEnd() const { return last_; }

 private:
  bool running_ = false;
  DialogueEnd last_ = DialogueEnd::Menu;
};

}  // namespace kv
