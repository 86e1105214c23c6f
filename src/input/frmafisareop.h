#pragma once
// The options table of one working day (opt1.db to opt6.db, table "optiuni1"), one design for
// the six windows frmafisareop1 to frmafisareop6. The planner fixes cells here by hand; the
// options steps reach the same tables through WindowOptionsCells, and the relay shows the six
// windows one after another so that each stores its grid as it closes.

#include <array>

#include "input/frmtableeditor.h"
#include "input/table_options_cells.h"

namespace kv {

class frmafisareop : public TableEditorForm {
 public:
  frmafisareop(Forms& forms, const char* name, int day) : TableEditorForm(forms, name), day_(day) {}
  int day() const { return day_; }
  void load() override;
  // With a relay value of `stare`, passes on to the next window and closes; otherwise nothing.
  void activate() override;

 private:
  int day_;
};

// The options window of day 1..6 when it is loaded, nullptr otherwise.
frmafisareop* findOptionsWindow(Forms& forms, int day);

// The options cells as a step writes and reads them. A day is read as the planner left it (an
// open window's changed row is stored first); the cells are held until store(), which writes
// them in one transaction over all the tables and shows them in the windows that are open.
// Whatever is still held when the object goes is stored then.
class WindowOptionsCells : public OptionsCells, public PendingEdits {
 public:
  explicit WindowOptionsCells(Forms& forms) : PendingEdits(forms), cells_(forms.program().folder) {}
  ~WindowOptionsCells() override;

  void setText(int day, int row, int column, const std::string& text) override;
  std::string text(int day, int row, int column) override;
  bool store() override;
  std::string message() const override { return cells_.message(); }
  bool storePending() override { return store(); }
  QString pendingRefusal() const override { return QString::fromStdString(message()); }

 private:
  void reach(int day);
  TableOptionsCells cells_;
  std::array<bool, 6> reached_{};
};

}  // namespace kv
