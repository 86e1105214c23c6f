#pragma once
// Step 6-3: START empties the six options tables and hands them to the relay, which brings this
// window back with 65 once they are stored; the activation then prints the mark.

#include "platform/qt/form.h"

namespace kv {

class frmgolireoptiuni : public Form {
 public:
  explicit frmgolireoptiuni(Forms& forms) : Form(forms, "frmgolireoptiuni") {}
  void load() override;
  void activate() override;
};

// The emptying with its relay, as START and the hidden button of the couplings step run it; when
// the tables cannot be emptied, the window that ran it says so at the height y. `menuButton`: the
// window's button back to the options menu.
void emptyOptionsAndRelay(Form& window, double y, const char* menuButton);

}  // namespace kv
