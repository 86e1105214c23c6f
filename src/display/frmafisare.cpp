#include "display/frmafisare.h"

#include "display/frmafisaremenu.h"
#include "display/timetable_display.h"
#include "platform/qt/pdf_printer.h"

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
  forms().show<frmafisaremenu>();
  unload();
}

}  // namespace kv
