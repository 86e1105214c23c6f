#include "display/frmafisare.h"

#include "display/frmafisaremenu.h"
#include "display/timetable_display.h"
#include "platform/qt/pdf_printer.h"
#include "platform/qt/print_note.h"

namespace kv {

void frmafisare::load() {
  setCaption("display timetable ");
  setClientTwips(12000, 9000);
  setBackColor(rgb(255, 255, 255));
  moveToTopLeft();
}

void frmafisare::activate() {
  // Each printed timetable becomes a document of its own in print/ of the data folder.
  PdfPrinter printer(program().folder, "timetable");
  runStep([&] { TimetableDisplay(program(), canvas(), printer).run(program().control.modafisare); });
  // The display ends in the display menu, so that is where the planner reads where a print went.
  frmafisaremenu& menu = forms().show<frmafisaremenu>();
  showPrintNote(menu, printer.written(), frmafisaremenu::kPrintNote);
  unload();
}

}  // namespace kv
