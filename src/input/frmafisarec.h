#pragma once
// The editor of the classes' table "colective".

#include "input/frmtableeditor.h"

namespace kv {

class frmafisarec : public TableEditorForm {
 public:
  explicit frmafisarec(Forms& forms) : TableEditorForm(forms, "frmafisarec") {}
  void load() override;
};

}  // namespace kv
