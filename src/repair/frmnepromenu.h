#pragma once
// The resolve menu: the eight cases of the interactive resolution of unplaced hours (shift,
// compliance with the conditions, typed or automatic choice of the instructor). A case button
// stores its number and opens the resolve window, whose activation runs the whole dialogue.
// When the planner leaves that window with M it shows this menu again, for another case.

#include "platform/qt/form.h"

namespace kv {

class frmnepromenu : public Form {
 public:
  explicit frmnepromenu(Forms& forms) : Form(forms, "frmnepromenu") {}
  void load() override;
  void activate() override { shownAgain_ = true; }

  // Command1 .. Command8: the case is the button's number.
  void chooseCase(int modneprogramari);
  void cmdmenu_Click();

 private:
  bool shownAgain_ = false;
};

}  // namespace kv
