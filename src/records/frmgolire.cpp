#include "records/frmgolire.h"

#include "app/frmmenu.h"
#include "platform/qt/wrapped_caption.h"
#include "records/inventory.h"
#include "records/working_files.h"

namespace kv {

namespace {
constexpr Rgb kBack{0, 255, 255};
constexpr Rgb kInk{0, 0, 0};
constexpr Rgb kWarningRed{250, 0, 0};
}  // namespace

void frmgolire::load() {
  // No caption; one blank keeps the desktop from putting the program's name there.
  setCaption(" ");
  setClientTwips(12000, 9000);
  setBackColor(kBack);
  moveToTopLeft();

  // The column heads, in column order; runs of blanks in a caption break its lines.
  struct Head {
    const char* name;
    const char* caption;
    TwipsRect rect;
  };
  const Head heads[] = {
      {"Label1", "THE VERSION OF EXECUTION", {600, 240, 1300, 700}},
      {"Label2", "   HOURS NO       PROGRAMING     MO           AN", {2400, 240, 1500, 700}},
      {"Label3", "TOTAL   2 + 3", {4440, 240, 800, 700}},
      {"Label4", "INDIVIDUAL     HOURS", {5280, 240, 1200, 700}},
      {"t", "TOTAL  4 + 5", {6600, 240, 700, 700}},
      {"Label6", " BREAKS", {7440, 360, 1000, 500}},
      {"Label7", "TOTAL  6 + 7", {8760, 240, 700, 700}},
      {"Label5", "NO. INSTRUCTOR      HOURS/DAY       IN PHASE I   MAX", {9720, 120, 1600, 840}},
  };
  const ControlStyle head{{}, kInk, {}, true};
  for (const Head& h : heads)
    setWrappedCaption(addLabel(h.name, "", h.rect, head), QString::fromUtf8(h.caption), Qt::AlignLeft | Qt::AlignTop);

  // The column numbers, each over its column of the table.
  constexpr int kNumbersLeft = 1080, kNumbersTop = 1080;
  QLabel* numbers = addLabel("Label8", "", {kNumbersLeft, kNumbersTop, 11640 - kNumbersLeft, 300}, head);
  for (int b = 1; b <= kInventoryFields; ++b) {
    auto* n = new QLabel(QString::number(b), numbers);
    n->setGeometry(twipsToPixels(1060 * b + 500 - kNumbersLeft), 0, twipsToPixels(500), twipsToPixels(300));
  }
  addLine("Line1", 600, 960, 11640, 960, kInk);
  addLine("Line2", 600, 1440, 11640, 1440, kInk);
}

void frmgolire::reportFailure(const std::string& reason) {
  canvas().setForeColor(kWarningRed);
  canvas().pset(600, 7200);
  canvas().printWhole({reason});
  canvas().setForeColor(kInk);
  canvas().inputBox(reason + "\nPress Enter for the menu.", "", "", 8300, 8300);
}

void frmgolire::activate() {
  // The window's copy of the table is read by no other window: phase III reads c.txt itself.
  VariantTable tabelvariante = makeVariantTable();
  WorkingFiles wf(program());
  try {
    runInventory(wf, canvas(), tabelvariante);
  } catch (const RecordsError& e) {
    reportFailure(e.what());
  }
  forms().show<frmmenu>();
  unload();
}

}  // namespace kv
