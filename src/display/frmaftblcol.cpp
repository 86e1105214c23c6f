/*
 * Prints the classes table on activation, waits for Enter only if printWithNote() reports success,
 * and in either case shows the classes' grid before unloading itself.
 */
#include "display/frmaftblcol.h"

#include "display/frmafisarec2.h"
#include "display/listings.h"
#include "platform/qt/print_note.h"

namespace kv {

void frmaftblcol::load() {
  setCaption("Form1");
  setClientTwips(6000, 1500);
  setBackColor(rgb(192, 255, 255));
  moveToTopLeft();
  addLabel("Label1", "AFISARE TABEL CLASE LA IMPRIMANTA", {480, 240, 5400, 495});
}

void frmaftblcol::activate() {
  if (printWithNote(*this, "classes", [&](Printer& p) { printClassesTable(program().data, p); }, {480, 840, 5400, 600}))
    waitForEnter(canvas());
  forms().show<frmafisarec2>();
  unload();
}

}  // namespace kv
