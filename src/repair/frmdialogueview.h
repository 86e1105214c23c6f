#pragma once
// The controls of a repair window as its exchange dialogue sees them (the level caption, the
// labels it shows and hides, the frame of a guide), named per window, and the activation that
// runs the dialogue in the window.

#include <vector>

#include "platform/qt/form.h"
#include "repair/dialogue_view.h"
#include "repair/exchange_dialogue.h"

namespace kv {

struct DialogueControls {
  const char* levelLabel = "Label1";
  const char* positionNote = nullptr;  // none in the reduce window
  std::vector<const char*> legend;     // none in the reduce window
  std::vector<const char*> guideLines;
};

class FormDialogueView : public DialogueView {
 public:
  FormDialogueView(Form& form, const DialogueControls& controls) : form_(form), controls_(controls) {}
  Screen& canvas() override { return form_.canvas(); }
  void setBackColor(Rgb back) override { form_.setBackColor(back); }
  void setLevelCaption(const std::string& caption, Rgb fore, Rgb back) override;
  void showLabels(DialogueLabel which, bool visible) override;
  void showGuideFrame(bool visible) override;

 private:
  Form& form_;
  const DialogueControls& controls_;
};

// A repair window: its activation runs the dialogue of the case its menu stored, then shows the
// menu again and closes, or ends the program.
class RepairWindow : public Form {
 public:
  RepairWindow(Forms& forms, const char* name, RepairMode mode, const DialogueControls& controls)
      : Form(forms, name), mode_(mode), controls_(controls) {}
  void activate() override;

  // How the last activation ended (tests read it).
  DialogueEnd lastEnd() const { return last_; }

 protected:
  // The case the menu stored.
  virtual int caseValue() = 0;
  virtual void showMenu() = 0;

 private:
  RepairMode mode_;
  const DialogueControls& controls_;
  bool running_ = false;
  DialogueEnd last_ = DialogueEnd::Menu;
};

}  // namespace kv
