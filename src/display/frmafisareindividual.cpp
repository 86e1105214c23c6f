#include "display/frmafisareindividual.h"

#include "display/frmafisindivmenu.h"
#include "display/individual_pages.h"
#include "platform/qt/pdf_printer.h"
#include "platform/qt/print_note.h"

namespace kv {

namespace {
// Below the lines that tell which page goes to the printer.
constexpr TwipsRect kPrintNote{450, 1560, 13800, 600};
}  // namespace

void frmafisareindividual::load() {
  setCaption("display individually");
  setClientTwips(15300, 11400);
  setBackColor(rgb(255, 255, 255));
  moveToTopLeft();
  canvas().setFont({"Arial", 8.25, true});
}

void frmafisareindividual::activate() {
  const frmafisindivmenu* menu = forms().find<frmafisindivmenu>();
  const std::string mode = menu ? menu->modindividual() : std::string();
  // Each printed page becomes a document of its own in print/ of the data folder.
  PdfPrinter printer(program().folder, "individual");
  // Named as soon as it is written, while the navigation question waits.
  printer.whenWritten([this](const std::filesystem::path& file) { showPrintNote(*this, {file}, kPrintNote); });
  runStep([&] { IndividualPages(program(), canvas(), printer).run(mode); });
  forms().show<frmafisindivmenu>();
  unload();
}

}  // namespace kv
