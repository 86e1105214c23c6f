/*
 * Gives the table editors their common parts. An editor's load() calls openEditor for the window,
 * bindEditorGrid for its table, and the add functions for texts and buttons in the shared style.
 * startPrint is the path of a print button, which ends by closing the editor.
 */
#include "input/frmtableeditor.h"

#include "app/frmalgoritmd.h"
#include "data/input_tables.h"
#include "guide/frmguidepage.h"
#include "platform/qt/wrapped_caption.h"
#include "records/working_files_step.h"

namespace kv {

void TableEditorForm::openEditor(const char* caption, int width, int height, bool moveToCorner) {
  setCaption(QString::fromUtf8(caption));
  setClientTwips(width, height);
  setBackColor(editor::windowBack);
  if (moveToCorner) moveToTopLeft();
}

BoundGrid* TableEditorForm::bindEditorGrid(const char* name, std::string_view baseName, TwipsRect r, GridStyle style) {
  // A step that a killed run left unfinished is undone before the editor reads its table, and
  // said under the grid.
  const std::string undone = undoUnfinishedStep(program().folder);
  // The base name selects the input table, which supplies both the file's path in the program's
  // folder and the table's name within it.
  const InputTable& t = inputTable(baseName);
  BoundGrid* grid = bindGrid(name, t.path(program().folder), t.table, r, style);
  // The notice can only be shown once the grid is bound. Whatever bindGrid has reported by then is
  // added on a new line, so that neither text displaces the other.
  if (!undone.empty())
    showMessage(QString::fromStdString(undone) + (gridMessage().isEmpty() ? "" : "\n" + gridMessage()));
  return grid;
}

QLabel* TableEditorForm::addRule(const char* name, const char* text, TwipsRect r) {
  QLabel* l = addLabel(name, "", r, {{}, editor::ruleInk, editor::ruleFont, true});
  setWrappedCaption(l, QString::fromUtf8(text), Qt::AlignLeft | Qt::AlignTop);
  return l;
}

QLabel* TableEditorForm::addHeading(const char* name, const char* text, TwipsRect r) {
  QLabel* l = addLabel(name, "", r, {{}, editor::headingInk, editor::headingFont, true});
  setWrappedCaption(l, QString::fromUtf8(text), Qt::AlignCenter);
  return l;
}

QPushButton* TableEditorForm::addEditorButton(const char* name, const char* caption, TwipsRect r, bool visible) {
  QPushButton* b = addButton(name, "", r, {editor::buttonBack, {}, editor::buttonFont, visible});
  setWrappedCaption(b, QString::fromUtf8(caption));
  return b;
}

void TableEditorForm::addGuideButton(TwipsRect r) {
  connectGuideButton(*this, addEditorButton("ghid", "ghid", r, false));
}

// If the edits cannot be stored, it returns before the state is touched. The earlier state is kept
// in `was` so that a pass that does not start leaves no print state behind.
void TableEditorForm::startPrint(std::int16_t stare) {
  if (!storeBeforeLeaving()) return;
  const std::int16_t was = program().control.stare;
  program().control.stare = stare;
  // A pass that did not start (another window's edit waits to be stored) leaves the editor open.
  if (!frmalgoritmd::show(forms())) {
    program().control.stare = was;
    return;
  }
  unloadStoring();
}

}  // namespace kv
