#pragma once
// The direct changes window: its activation asks for cells of the saved class timetable and their
// new codes, saves them on request, then returns to the main menu and closes.

#include "platform/qt/form.h"

namespace kv {

class frmmodif : public Form {
 public:
  explicit frmmodif(Forms& forms) : Form(forms, "frmmodif") {}
  void load() override;
  void activate() override;
};

}  // namespace kv
