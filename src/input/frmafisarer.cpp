/*
 * Builds the editor of the hours each instructor has per class, with a column of row labels that
 * stand outside the grid. load binds the grid, sizes it to kRowLabels rows and sets one label
 * beside each. Command1_Click later changes only the texts of these labels, found by name, to
 * number the rows from another instructor code.
 */
#include "input/frmafisarer.h"

#include <QHeaderView>
#include <QScrollBar>

#include "app/frmmenu.h"
#include "input/row_labels.h"

namespace kv {

namespace {
constexpr int kGridTop = 960;
// Shared by the grid's rows and the labels' spacing; with two different values the labels would
// drift away from their rows.
constexpr int kRowHeight = 300;
}  // namespace

void frmafisarer::load() {
  openEditor(" Table of hours assignment for each instructor per class and per week", 14400, 9000);
  addHeading("Label21", "C  L  A  S  S  E  S", {840, 480, 10200, 420});

  GridStyle style;
  style.columnWidth = 600;
  style.rowHeight = kRowHeight;
  BoundGrid* grid = bindEditorGrid("dbrepartizare", "rep", {840, kGridTop, 10200, 7200}, style);
  fitGridToRows(kRowLabels);

  // One label beside each visible line of the grid.
  const int firstRow = kGridTop + (grid->frameWidth() + grid->horizontalHeader()->height()) * 15;
  const auto labels = initialRowLabels();
  for (int i = 0; i < kRowLabels; ++i) {
    // Command1_Click builds the same names to find the labels again. They must stop before
    // Label21, the name of the heading.
    const std::string name = "Label" + std::to_string(i + 1);
    // The grid measures in pixels and the layout in twips, 15 to a pixel. With a frame of 1 and a
    // header of 24 pixels firstRow is 960 + 25 * 15 = 1335, and the third label stands at 1335 + 2
    // * 300 = 1935.
    QLabel* l =
        addLabel(name.c_str(), QString::fromStdString(labels[i]), {120, firstRow + i * kRowHeight, 660, kRowHeight},
                 {{}, editor::ruleInk, editor::ruleFont, true});
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }

  QPushButton* renumber = addEditorButton("Command1", "Instructor code", {11280, 960, 2880, 600});
  connect(renumber, &QPushButton::clicked, this, [this] { Command1_Click(); });
  const std::string print = std::string(42, ' ') + "TO  PRINT" + std::string(41, ' ') +
                            "table of hours assignment for each instructor per class";
  QPushButton* cmdafisrepore = addEditorButton("cmdafisrepore", print.c_str(), {11280, 1800, 2880, 1080});
  connect(cmdafisrepore, &QPushButton::clicked, this, [this] { startPrint(staretabelrepartizare); });

  addRule("Label22",
          "Total number of hours in each column represent < number of class hours per week > from < classes table >",
          {11280, 3240, 2880, 1080});
  addRule("Label23",
          "Total number of hours in each row represent < number of instructor hours per week > from < instructors "
          "table >",
          {11280, 4440, 2880, 1080});
  addRule("Label24", "Hours included in couplings are not found in this table", {11280, 5640, 2880, 720});
  addGuideButton({11280, 7440, 1200, 600});
  addMenuButton<frmmenu>("cmdmenu", "MENU", {11280, 8160, 2880, 600});
}

// The question returns until the answer reads as a number other than 0.
void frmafisarer::Command1_Click() {
  // The return after the labels are set is the only way out of the loop.
  for (;;) {
    const std::string answer =
        canvas().inputBox("Insert the code of the instructor on the first line", "", "", 9300, 8000);
    // A refused answer gives no labels, so the old texts stay in place while the question is asked
    // again.
    if (auto labels = rowLabels(answer)) {
      for (int i = 0; i < kRowLabels; ++i)
        label(("Label" + std::to_string(i + 1)).c_str())->setText(QString::fromStdString((*labels)[i]));
      return;
    }
  }
}

}  // namespace kv
