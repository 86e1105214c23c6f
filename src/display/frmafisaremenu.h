#pragma once
// The display menu: one button per way of showing the saved timetable (instructors or the
// classes of a shift, window or printer, codes or names), the individual pages and the way back.

#include "platform/qt/form.h"

namespace kv {

class frmafisaremenu : public Form {
 public:
  explicit frmafisaremenu(Forms& forms) : Form(forms, "frmafisaremenu") {}

  // Where the note of a timetable just printed stands: below the last row of labels, left of
  // the menu button.
  static constexpr TwipsRect kPrintNote{240, 8520, 7680, 720};

  void load() override;

  // The buttons' work, also called by the tests.
  void showCase(int modafisare);
  void showIndividualMenu();
  void showMainMenu();
};

}  // namespace kv
