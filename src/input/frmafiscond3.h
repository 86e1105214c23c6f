#pragma once
// The editor of "conditii3": groups of instructors of whom only a limited number may teach at
// the same hour.

#include "input/frmtableeditor.h"

namespace kv {

class frmafiscond3 : public TableEditorForm {
 public:
  explicit frmafiscond3(Forms& forms) : TableEditorForm(forms, "frmafiscond3") {}
  void load() override;
};

}  // namespace kv
