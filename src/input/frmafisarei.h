#pragma once
// The editor of the instructors' table "instructori", with the filter by subject.

#include "input/frmtableeditor.h"

namespace kv {

class frmafisarei : public TableEditorForm {
 public:
  explicit frmafisarei(Forms& forms) : TableEditorForm(forms, "frmafisarei") {}
  void load() override;

 private:
  void cmdafisareselectata_Click();
};

}  // namespace kv
