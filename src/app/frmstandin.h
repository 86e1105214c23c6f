#pragma once
// The least that a window of a part not built yet shows: its caption, a start button that does
// nothing yet where the window has one, and the button that hands back to the window it came
// from. Each such window derives from this until its part replaces it.

#include "platform/qt/form.h"

namespace kv {

class frmstandin : public Form {
 public:
  frmstandin(Forms& forms, const char* name, const char* caption, const char* menuCaption = "M E N U",
             const char* startCaption = nullptr)
      : Form(forms, name), caption_(caption), menuCaption_(menuCaption), startCaption_(startCaption) {}
  void load() override;

 protected:
  // Where the menu button hands on to: the main menu unless the window says otherwise.
  virtual void back();

 private:
  const char* caption_;
  const char* menuCaption_;
  const char* startCaption_;
};

}  // namespace kv
