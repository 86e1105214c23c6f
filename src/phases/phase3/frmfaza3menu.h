#pragma once
// The phase III shift menu: "1" runs phase III on the morning timetable, "2" on the afternoon
// timetable; the menu stays open behind the phase III window until its first run has returned.

#include "platform/qt/form.h"

namespace kv {

class frmfaza3menu : public Form {
 public:
  explicit frmfaza3menu(Forms& forms) : Form(forms, "frmfaza3menu") {}
  void load() override;

  void Command3_Click();
  void Command4_Click();
  void cmdmenu_Click();

 private:
  void runShift(Integer mode);
};

}  // namespace kv
