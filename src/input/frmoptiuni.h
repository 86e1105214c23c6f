#pragma once
// The options menu: the planner's entry to the couplings and optional subjects, the options
// steps, their merged execution and the six options tables. Every activation recounts the
// morning and the afternoon classes, which the options steps use.

#include "platform/qt/form.h"

namespace kv {

class frmoptiuni : public Form {
 public:
  explicit frmoptiuni(Forms& forms) : Form(forms, "frmoptiuni") {}
  void load() override;
  void activate() override;
  // Also when the planner comes back to the menu from another window.
  bool activatesOnReturn() const override { return true; }

 private:
  QPushButton* addMenuButton(const char* name, const char* caption, TwipsRect r, bool visible = true);
  // Opens F and leaves the menu loaded behind it.
  template <class F>
  void open();
  // Opens F, then closes the menu.
  template <class F>
  void openAndClose();
  // The step-by-step chain of the options steps, from its first reload to its end.
  void startChain();
};

}  // namespace kv
