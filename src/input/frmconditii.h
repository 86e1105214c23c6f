#pragma once
// The conditions menu: the editors of the junctions, fixed options and free days, of the groups
// of instructors, of the extended zone and of the free hours requested for each day.

#include "platform/qt/form.h"

namespace kv {

class frmconditii : public Form {
 public:
  explicit frmconditii(Forms& forms) : Form(forms, "frmconditii") {}
  void load() override;

 private:
  QPushButton* addMenuButton(const char* name, const char* caption, TwipsRect r, bool visible = true);
};

}  // namespace kv
