/*
 * Lays out the couplings editor in one pass of load: the window first, then the heading, the grid
 * under the key "tbcup", the rules to its right and the buttons below them. The print button hands
 * staretabelcuplaje to startPrint, the state that tells this table's print from the other
 * editors'.
 */
#include "input/frmafisarecup.h"

#include "input/frmoptiuni.h"

namespace kv {

void frmafisarecup::load() {
  openEditor("OPTIONS ", 12000, 8400);
  addHeading("Label1", "COUPLINGS' TABLE", {240, 120, 11520, 420});
  bindEditorGrid("DBGrid1", "tbcup", {240, 720, 7200, 7200});
  addRule("Label2",
          "couplings = at certain hours, some classes are divided into       two groups, each having separate "
          "instructor",
          {7680, 720, 4080, 720});
  addRule("Label3",
          "< couplings name > shall consist of maximum three characters with the recommendation that the first "
          "character be \"c\"",
          {7680, 1560, 4080, 720});
  addRule("Label4", "The other columns shall be filled in with codes for classes, instructors, days and hours",
          {7680, 2400, 4080, 720});
  addRule("Label5", "For < couplings code > the numbers 201 to 400 are reserved ", {7680, 3240, 4080, 480});
  const std::string print = std::string(18, ' ') + "TO  PRINTER" + std::string(20, ' ') + "couplings' table";
  QPushButton* cmdafistblcup = addEditorButton("cmdafistblcup", print.c_str(), {7680, 6000, 1920, 900});
  // With this as the context object, Qt drops the connection when the window is destroyed, so the
  // captured pointer is not used afterwards.
  connect(cmdafistblcup, &QPushButton::clicked, this, [this] { startPrint(staretabelcuplaje); });
  addGuideButton({7680, 7080, 1200, 600});
  addMenuButton<frmoptiuni>("Command1", "MENU OPTIONS", {9840, 6000, 1920, 900});
}

}  // namespace kv
