#include "display/frmafisareorerep.h"

#include "app/frmmenu.h"
#include "display/listings.h"
#include "platform/qt/print_note.h"

namespace kv {

void frmafisareorerep::load() {
  setCaption("Form1");
  setClientTwips(7200, 2400);
  // No load step of its own: unlike the couplings' and optional subjects' listings, it stays where
  // it opens.
  addLabel("Label1", "TABLE OF HOURS  ASSIGNMENT FOR EACH INSTRUCTOR PER CLASS AND PER WEEK\"", {240, 240, 6600, 735},
           {{}, {}, Font{"MS Sans Serif", 9.75, true}, true});
  connect(addButton("cmdmenu", "M E N U", {2520, 1320, 2055, 495}), &QPushButton::clicked, this, [this] { leave(); });
}

void frmafisareorerep::activate() {
  if (printWithNote(*this, "hours-assignment", [&](Printer& p) { printHoursAssignment(program().data, p); },
                    {240, 1830, 6720, 570}))
    waitForEnter(canvas());
  leave();
}

void frmafisareorerep::leave() {
  forms().show<frmmenu>();
  unload();
}

}  // namespace kv
