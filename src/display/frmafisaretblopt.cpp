/*
 * Prints the optional subjects listing when the window is activated, then goes to the options menu
 * through leave(), which the button uses as well.
 */
#include "display/frmafisaretblopt.h"

#include "display/listings.h"
#include "input/frmoptiuni.h"
#include "platform/qt/print_note.h"

namespace kv {

void frmafisaretblopt::load() {
  setCaption("Form1");
  setClientTwips(7200, 2400);
  moveToTopLeft();
  addLabel("Label1", "TO PRINTER OPTIONAL SUBJECT TABLE", {240, 240, 6600, 735},
           {{}, {}, Font{"MS Sans Serif", 9.75, true}, true});
  connect(addButton("cmdmenuoptiuni", "MENU  OPTIONS", {2520, 1320, 2055, 495}), &QPushButton::clicked, this,
          [this] { leave(); });
}

void frmafisaretblopt::activate() {
  // The wait for Enter comes only after printWithNote() reports success; otherwise the window
  // leaves at once.
  if (printWithNote(*this, "optional-subjects", [&](Printer& p) { printOptionalSubjectsTable(program().data, p); },
                    {240, 1830, 6720, 570}))
    waitForEnter(canvas());
  leave();
}

void frmafisaretblopt::leave() {
  forms().show<frmoptiuni>();
  unload();
}

}  // namespace kv
