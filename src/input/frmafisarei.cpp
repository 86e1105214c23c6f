/*
 * Builds the instructors editor and its filter by subject. load places the text box and the button
 * above the grid and connects the button to cmdafisareselectata_Click. That handler reads the box
 * by its control name, runs the selection on the table behind the grid and writes the number of
 * rows found into the grid's caption.
 */
#include "input/frmafisarei.h"

#include <QLineEdit>

#include "app/frmmenu.h"
#include "data/input_tables.h"

namespace kv {

void frmafisarei::load() {
  openEditor(" 2 - Instructor's table", 12960, 8700);
  addLabel("Label8", "subject :", {240, 360, 900, 300}, {{}, editor::ruleInk, editor::ruleFont, true});
  // The click handler looks this box up by the same name and casts it to QLineEdit without a check
  // at run time, so the name and the kind of control must stay as they are.
  addTextBox("txtdisciplina", "", {1200, 300, 2400, 360});
  addLabel("Label9", "for", {3720, 360, 420, 300}, {{}, editor::ruleInk, editor::ruleFont, true});
  QPushButton* filter = addEditorButton("cmdafisareselectata", "selected display", {4200, 240, 1800, 480});
  connect(filter, &QPushButton::clicked, this, [this] { cmdafisareselectata_Click(); });

  bindEditorGrid("dbafisaretabel", "inst", {240, 1200, 8040, 6720});

  addRule("Label1", "Name - maximum 12 charaters", {8520, 1200, 4200, 300});
  addRule("Label2", "Surnames - maximum 12 characters", {8520, 1560, 4200, 300});
  addRule("Label3", "Subject - maximum 15 characters", {8520, 1920, 4200, 300});
  addRule("Label4",
          "The number of instructors listed in the table represent < total number of instructors > from < general "
          "info >",
          {8520, 2400, 4200, 720});
  addRule("Label5",
          "If an instructor teaches several subjects, the secondary subjects hours too are included in < number of "
          "instructor hours per week >",
          {8520, 3240, 4200, 960});
  addRule("Label6", "Further on a code is reserved for \"homeroom class\" and for secondary subjects",
          {8520, 4320, 4200, 720});
  addRule("Label7", "Code for \"FREE\" is reserved and it equals 500", {8520, 5160, 4200, 480});
  addGuideButton({8520, 7800, 1200, 600});
  addMenuButton<frmmenu>("cmdmenu", "menu", {10920, 7800, 1800, 600});
}

// Exactly one blank in the box shows every instructor again; any other text (the empty box
// included) selects the instructors of that subject. The typed text goes to the database only
// as a bound value.
void frmafisarei::cmdafisareselectata_Click() {
  const QString typed = static_cast<QLineEdit*>(control("txtdisciplina"))->text();
  // A blank is added to the typed text before the comparison: "abc" is looked up as "abc ", and
  // the empty box as a single blank.
  const bool selected = typed == " " ? table()->selectAll() : table()->selectEqual(fld::disciplina, typed + " ");
  // When the read does not succeed the caption keeps its former text; the row count is taken only
  // after a selection that did.
  if (!readTold(selected)) return;
  setGridCaption(QString::number(table()->rowCount()) + " registrations satisfyng the condition");
}

}  // namespace kv
