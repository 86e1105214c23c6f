#pragma once
// The editor of the optional subjects' table "Tabel optionale".

#include "input/frmtableeditor.h"

namespace kv {

class frmafisareopt : public TableEditorForm {
 public:
  explicit frmafisareopt(Forms& forms) : TableEditorForm(forms, "frmafisareopt") {}
  void load() override;
};

}  // namespace kv
