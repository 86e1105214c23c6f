/*
 * Carries the dialogue's drawing requests to the named controls of a form, and runs the dialogue
 * itself when a repair window is activated, leaving afterwards to the menu or out of the program.
 */
#include "repair/frmdialogueview.h"

#include <QLabel>

#include "app/frmmenu.h"

namespace kv {

void FormDialogueView::setLevelCaption(const std::string& caption, Rgb fore, Rgb back) {
  QLabel* l = form_.label(controls_.levelLabel);
  l->setText(QString::fromStdString(caption));
  l->setStyleSheet(QString("color: %1; background-color: %2;").arg(toQColor(fore).name(), toQColor(back).name()));
}

// A window without a position note ignores that request, and one with an empty legend has nothing
// to loop over.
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

void RepairWindow::activate() {
  // Input boxes wait in a local event loop; a show meanwhile must not start a second run.
  if (running_) return;
  {
    // The assignment yields running_ itself, so the destructor clears the member on an exception
    // too.
    struct Running {
      bool& flag;
      ~Running() { flag = false; }
    } guard{running_ = true};
    FormDialogueView view(*this, controls_);
    ExchangeDialogue dialogue(mode_, program(), view);
    last_ = dialogue.run(caseValue());
  }
  if (last_ == DialogueEnd::EndProgram) {
    exitProgram(forms());
    return;
  }
  showMenu();
  unload();
}

}  // namespace kv
