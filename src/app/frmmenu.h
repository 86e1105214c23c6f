#pragma once
// The main menu: every function of the program starts from one of its buttons, and the windows
// of the other parts return to it by showing it again. It is never closed.

#include "platform/qt/form.h"

namespace kv {

class frmmenu : public Form {
 public:
  explicit frmmenu(Forms& forms) : Form(forms, "frmmenu") {}

  void load() override;
  // Every time the menu becomes the active window: hides the cover, closes every open file.
  void activate() override;
  bool activatesOnReturn() const override { return true; }

 private:
  QPushButton* addMenuButton(const char* name, const char* caption, TwipsRect r, bool visible = true);
  // Whether a step started here leaves the unification's chain (its flag cleared) or keeps it.
  enum class Unification { Kept, Left };
  // Stores the state code and starts a pass of the loading chain.
  void startPass(std::int16_t stare, Unification unification = Unification::Kept);
  void exitProgram();
};

// The end of the program: every file closed, every window hidden, the event loop told to end once
// control is back in it (so a step under way finishes first). The main menu's exit and the answer
// "E" of the resolve window end the program this way.
void exitProgram(Forms& forms);

}  // namespace kv
