#pragma once
// The editor of the couplings' table "Tabel cuplaje".

#include "input/frmtableeditor.h"

namespace kv {

class frmafisarecup : public TableEditorForm {
 public:
  explicit frmafisarecup(Forms& forms) : TableEditorForm(forms, "frmafisarecup") {}
  void load() override;
};

}  // namespace kv
