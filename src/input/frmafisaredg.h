#pragma once
// The editor of the general data "date generale", with the picture of one day's timetable
// matrix that explains the hour rows of the two shifts and their extensions.

#include "input/frmtableeditor.h"

namespace kv {

class frmafisaredg : public TableEditorForm {
 public:
  explicit frmafisaredg(Forms& forms) : TableEditorForm(forms, "frmafisaredg") {}
  void load() override;
};

}  // namespace kv
