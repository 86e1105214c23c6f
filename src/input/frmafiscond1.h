#pragma once
// The editor of "conditii1": junctions, fixed options and free days of each instructor.

#include "input/frmtableeditor.h"

namespace kv {

class frmafiscond1 : public TableEditorForm {
 public:
  explicit frmafiscond1(Forms& forms) : TableEditorForm(forms, "frmafiscond1") {}
  void load() override;
};

}  // namespace kv
