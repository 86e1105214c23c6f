#pragma once
// The editor of the hours assignment "repartizare": the grid scrolls under twenty fixed row
// labels, which the planner renumbers by naming the instructor on the first line.

#include "input/frmtableeditor.h"

namespace kv {

class frmafisarer : public TableEditorForm {
 public:
  explicit frmafisarer(Forms& forms) : TableEditorForm(forms, "frmafisarer") {}
  void load() override;

 private:
  void Command1_Click();
};

}  // namespace kv
