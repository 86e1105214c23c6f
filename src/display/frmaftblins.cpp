/*
 * Prints the instructors table on activation, pausing for Enter only when printWithNote() reports
 * success; either way the instructors' grid is shown and this window then unloads.
 */
#include "display/frmaftblins.h"

#include "display/frmafisarei1.h"
#include "display/listings.h"
#include "platform/qt/print_note.h"

namespace kv {

void frmaftblins::load() {
  setCaption(" ");
  setClientTwips(6000, 1500);
  setBackColor(rgb(192, 255, 255));
  moveToTopLeft();
  addLabel("Label1", "AFISARE TABEL INSTRUCTORI LA IMPRIMANTA", {120, 360, 5400, 495});
}

void frmaftblins::activate() {
  if (printWithNote(*this, "instructors", [&](Printer& p) { printInstructorsTable(program().data, p); },
                    {120, 900, 5760, 600}))
    waitForEnter(canvas());
  forms().show<frmafisarei1>();
  unload();
}

}  // namespace kv
