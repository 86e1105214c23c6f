#include "options/frmfaza0.h"

#include "app/frmalgoritmd.h"
#include "app/frmmenu.h"

namespace kv {

void frmfaza0::load() {
  setCaption(" ");
  setClientTwips(6000, 3000);
  addLabel("Label1", "F A Z A   - 0 -", {0, 150, 6000, 375}, {})->setAlignment(Qt::AlignCenter);
  QPushButton* Command1 = addButton("Command1", "Complectare cuplaje si optionale in optiuni", {300, 750, 2600, 750});
  connect(Command1, &QPushButton::clicked, this, [this] {
    program().control.comasarefaze = 0;
    program().control.stare = starecupsiop;
    applyContinuationRule(program().control);
    frmalgoritmd::show(forms());
  });
  QPushButton* Command3 = addButton("Command3", "Complectare optiuni cu cod instructori", {3100, 750, 2600, 750});
  connect(Command3, &QPushButton::clicked, this, [this] {
    program().control.comasarefaze = 0;
    program().control.stare = starecodidincupsiop;
    applyContinuationRule(program().control);
    frmalgoritmd::show(forms());
  });
  QPushButton* Command4 = addButton("Command4", "M E N U", {1875, 1800, 2250, 600});
  connect(Command4, &QPushButton::clicked, this, [this] { forms().show<frmmenu>(); });
}

}  // namespace kv
