#pragma once
// The editor of "zona extinsa": which instructors accept hours in the extended hour row.

#include "input/frmtableeditor.h"

namespace kv {

class frmafisarezonext : public TableEditorForm {
 public:
  explicit frmafisarezonext(Forms& forms) : TableEditorForm(forms, "frmafisarezonext") {}
  void load() override;
};

}  // namespace kv
