#pragma once
// The cover: the program's picture with its short name in seven letters whose colours rotate,
// the button to the main menu and the one to the information window.

#include <QTimer>

#include "app/title_colours.h"
#include "platform/qt/form.h"

namespace kv {

class coperta : public Form {
 public:
  explicit coperta(Forms& forms) : Form(forms, "coperta") {}

  void load() override;
  // Losing the activation closes every open file of the program.
  void deactivate() override;

  // Recolours the title letters from the tick counter.
  void CLIPIRE();

  QTimer& Timer1() { return timer_; }
  const TitleRotation& rotation() const { return rotation_; }
  // One tick of Timer1: the counter goes on by one, then CLIPIRE.
  void tick();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void paintLetters(const TitleColours& colours);
  QTimer timer_;
  TitleRotation rotation_;
};

}  // namespace kv
