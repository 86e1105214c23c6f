#pragma once
// The six editors of the free hours requested, one per day: "tabelorelibere" of oz1.db to
// oz6.db, one row per instructor who asks for hours off that day.

#include "input/frmtableeditor.h"

namespace kv {

class frmafisareoz : public TableEditorForm {
 public:
  frmafisareoz(Forms& forms, const char* name, int day) : TableEditorForm(forms, name), day_(day) {}
  int day() const { return day_; }
  void load() override;

 private:
  int day_;
};

class frmafisareoz1 : public frmafisareoz {
 public:
  explicit frmafisareoz1(Forms& f) : frmafisareoz(f, "frmafisareoz1", 1) {}
};
class frmafisareoz2 : public frmafisareoz {
 public:
  explicit frmafisareoz2(Forms& f) : frmafisareoz(f, "frmafisareoz2", 2) {}
};
class frmafisareoz3 : public frmafisareoz {
 public:
  explicit frmafisareoz3(Forms& f) : frmafisareoz(f, "frmafisareoz3", 3) {}
};
class frmafisareoz4 : public frmafisareoz {
 public:
  explicit frmafisareoz4(Forms& f) : frmafisareoz(f, "frmafisareoz4", 4) {}
};
class frmafisareoz5 : public frmafisareoz {
 public:
  explicit frmafisareoz5(Forms& f) : frmafisareoz(f, "frmafisareoz5", 5) {}
};
class frmafisareoz6 : public frmafisareoz {
 public:
  explicit frmafisareoz6(Forms& f) : frmafisareoz(f, "frmafisareoz6", 6) {}
};

}  // namespace kv
