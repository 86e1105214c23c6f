#pragma once
// The least that a window of a part not built yet shows: its caption and a button back to the
// main menu. Each such window derives from this until its part replaces it.

#include "platform/qt/form.h"

namespace kv {

class frmstandin : public Form {
 public:
  frmstandin(Forms& forms, const char* name, const char* caption, const char* menuCaption = "M E N U")
      : Form(forms, name), caption_(caption), menuCaption_(menuCaption) {}
  void load() override;

 private:
  const char* caption_;
  const char* menuCaption_;
};

}  // namespace kv
