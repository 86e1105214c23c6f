#pragma once
// The reduce window: its activation runs the dialogue of the interactive reduction of gaps and
// singular hours for the case the reduce menu stored, and returns when the planner leaves: to
// the reduce menu, or out of the program.

#include "platform/qt/form.h"
#include "repair/exchange_dialogue.h"

namespace kv {

class frmorrfprb32 : public Form {
 public:
  explicit frmorrfprb32(Forms& forms) : Form(forms, "frmorrfprb32") {}
  void load() override;
  void activate() override;

  // How the last activation ended (tests read it).
  DialogueEnd lastEnd() const { return last_; }

 private:
  bool running_ = false;
  DialogueEnd last_ = DialogueEnd::Menu;
};

}  // namespace kv
