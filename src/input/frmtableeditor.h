#pragma once
// The template every table editor window follows: a window at the top-left corner of the
// screen, one grid bound to one input table, labels stating the input rules, a menu button back
// to the menu it came from, and in some windows a hidden guide button and one action of its own.

#include <cstdint>
#include <string_view>

#include "input/editor_style.h"
#include "platform/qt/bound_table.h"

namespace kv {

class TableEditorForm : public GridForm {
 public:
  using GridForm::GridForm;

 protected:
  // Caption, size of the inner area, background; moved to the top-left corner unless told not.
  void openEditor(const char* caption, int width, int height, bool moveToCorner = true);
  // The grid, bound to the table of the input file with that base name ("inst", "oz3").
  BoundGrid* bindEditorGrid(const char* name, std::string_view baseName, TwipsRect r, GridStyle style = {});
  QLabel* addRule(const char* name, const char* text, TwipsRect r);
  QLabel* addHeading(const char* name, const char* text, TwipsRect r);
  QPushButton* addEditorButton(const char* name, const char* caption, TwipsRect r, bool visible = true);
  // The guide button: created hidden, and nothing shows it.
  void addGuideButton(TwipsRect r);
  // The menu button: shows the menu F, then closes the editor.
  template <class F>
  QPushButton* addMenuButton(const char* name, const char* caption, TwipsRect r) {
    QPushButton* b = addEditorButton(name, caption, r);
    connect(b, &QPushButton::clicked, this, [this] { leaveTo<F>(); });
    return b;
  }
  // A print button's work: the editor's changes stored, the state stored, the loading chain run
  // (it ends in the printed listing), and the editor closed once that has returned.
  void startPrint(std::int16_t stare);
};

}  // namespace kv
