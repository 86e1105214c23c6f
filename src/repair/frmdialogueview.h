#pragma once
// The controls of a repair window as its exchange dialogue sees them (the level caption, the
// labels it shows and hides, the frame of a guide), named per window, and the activation that
// runs the dialogue in the window.

#include <optional>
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

// The activation of a repair window: runs the dialogue of the case and returns how it ended;
// nothing while a run is on (input boxes wait in a local event loop, where a show may come).
std::optional<DialogueEnd> runDialogueOnce(Form& form, const DialogueControls& controls, RepairMode mode,
                                           int caseValue, bool& running);

}  // namespace kv
