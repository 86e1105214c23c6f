#include "repair/frmdialogueview.h"

#include <QLabel>

namespace kv {

void FormDialogueView::setLevelCaption(const std::string& caption, Rgb fore, Rgb back) {
  QLabel* l = form_.label(controls_.levelLabel);
  l->setText(QString::fromStdString(caption));
  l->setStyleSheet(QString("color: %1; background-color: %2;").arg(toQColor(fore).name(), toQColor(back).name()));
}

void FormDialogueView::showLabels(DialogueLabel which, bool visible) {
  if (which == DialogueLabel::PositionNote) {
    if (controls_.positionNote) form_.label(controls_.positionNote)->setVisible(visible);
    return;
  }
  for (const char* name : controls_.legend) form_.label(name)->setVisible(visible);
}

void FormDialogueView::showGuideFrame(bool visible) {
  for (const char* name : controls_.guideLines) form_.setLineVisible(name, visible);
}

std::optional<DialogueEnd> runDialogueOnce(Form& form, const DialogueControls& controls, RepairMode mode,
                                           int caseValue, bool& running) {
  if (running) return std::nullopt;
  struct Running {
    bool& flag;
    ~Running() { flag = false; }
  } guard{running = true};
  FormDialogueView view(form, controls);
  ExchangeDialogue dialogue(mode, form.program(), view);
  return dialogue.run(caseValue);
}

}  // namespace kv
