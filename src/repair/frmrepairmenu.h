#pragma once
// What the two repair menus share: a case button stores its case and opens the repair window,
// whose activation runs the whole dialogue. When the planner leaves that window with M it shows
// the menu again, which then stays open for another case; otherwise the menu closes.

#include "platform/qt/form.h"

namespace kv {

class RepairMenu : public Form {
 public:
  using Form::Form;
  void activate() override { shownAgain_ = true; }
  // Back to the main menu.
  void cmdmenu_Click();

 protected:
  // Runs the window's dialogue; the menu closes unless the window showed it again.
  template <class Window>
  void openWindow() {
    shownAgain_ = false;
    forms().show<Window>();
    if (!shownAgain_) unload();
  }

 private:
  bool shownAgain_ = false;
};

}  // namespace kv
