#include "records/inventory.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/print_item.h"
#include "records/working_files_step.h"

namespace kv {

namespace {

bool isInventoryField(int b) { return b >= 1 && b <= kInventoryFields; }

std::string sumText(const std::string& a, const std::string& b) {
  return fieldNumberText(fieldValue(a) + fieldValue(b));
}

}  // namespace

VariantTable makeVariantTable() { return VariantTable("tabelvariante", {{{0, 12}, {0, 11}}}); }

void citire(const tipc& recc, VariantTable& tabelvariante, int aaa111, int bbb111) {
  if (!isInventoryField(bbb111)) return;
  tabelvariante(aaa111, bbb111) = fieldNumberText(recc.number(bbb111));
}

void scrierec(tipc& recc, const VariantTable& tabelvariante, int vrsir, int bbb111) {
  if (!isInventoryField(bbb111)) return;
  recc.setText(bbb111, tabelvariante(vrsir, bbb111));
}

void scrierec(tipc& recc, int /*vrsir*/, int bbb111) {
  if (!isInventoryField(bbb111)) return;
  recc.setText(bbb111, "0");
}

void readInventory(WorkingFiles& wf, VariantTable& tabelvariante, int firstField) {
  for (int a = 1; a <= kInventoryVariants; ++a) {
    wf.get(WorkingFile::c, a);
    for (int b = firstField; b <= kInventoryFields; ++b) citire(wf.recc, tabelvariante, a, b);
  }
}

std::string emptyInventory(WorkingFiles& wf, const WorkingFileRead& shown) {
  WorkingFilesStep step(wf.program().folder);
  if (const std::optional<std::string> refused = shown.openToStore(wf))
    throw WorkingFileError((step.undone().empty() ? "" : step.undone() + " ") +
                           "The inventory of variants was not emptied: " + *refused +
                           "; nothing was written. Open the inventory again to see it as it is now.");
  try {
    for (int a = 1; a <= kInventoryVariants; ++a) {
      for (int b = 1; b <= kInventoryFields; ++b) scrierec(wf.recc, a, b);
      wf.put(WorkingFile::c, a);
    }
  } catch (const WorkingFileError&) {
    wf.close(WorkingFile::c);  // before the step puts the file back
    throw;
  }
  wf.close(WorkingFile::c);
  step.commit();
  return step.undone();
}

int recordVariant(WorkingFiles& wf, VariantTable& t, const VariantOutcome& o, std::string& undone) {
  const double number = fieldValue(o.varianta);
  const long long v = roundHalfEven(number);
  if (v < 1 || v > 12)
    throw RecordsError("The version of execution \"" + o.varianta + "\" has no row in the inventory of variants.");
  const int row = static_cast<int>(v);
  t(row, 1) = fieldNumberText(static_cast<double>(v));
  t(row, 2) = fieldNumberText(static_cast<double>(o.neprogramaridi));
  t(row, 3) = fieldNumberText(static_cast<double>(o.neprogramarida));
  t(row, 4) = sumText(t(row, 3), t(row, 2));
  t(row, 5) = o.individualHours ? fieldNumberText(static_cast<double>(*o.individualHours)) : "";
  t(row, 6) = sumText(t(row, 4), t(row, 5));
  t(row, 7) = o.gaps ? fieldNumberText(static_cast<double>(*o.gaps)) : "";
  t(row, 8) = sumText(t(row, 6), t(row, 7));
  t(row, 9) = fieldNumberText(fieldValue(o.orezifaza1));
  t(row, 10) = fieldNumberText(static_cast<double>(o.maxorezi));
  t(row, 11) = o.date;

  {
    // Opening c.txt makes it when it is missing: that is part of the step too.
    WorkingFilesStep step(wf.program().folder);
    undone = step.undone();
    wf.open(WorkingFile::c);
    // Field 1 carries the variant too, so the inventory's first column names it.
    for (int k = 1; k <= kInventoryFields; ++k) scrierec(wf.recc, t, row, k);
    wf.put(WorkingFile::c, row);
    // Read back before the step lets the folder go: the rows of this step, not of another's.
    readInventory(wf, t, 2);
    step.commit();
  }
  return row;
}

void drawInventory(Screen& screen, const VariantTable& t) {
  for (int a = 1; a <= kInventoryVariants; ++a) {
    for (int b = 1; b <= kInventoryFields; ++b) {
      screen.pset(1060.0 * b + 500, 500.0 * a + 1200);
      screen.printOn({t(a, b)});
    }
    screen.print();
  }
  // Printed from x 1510 a row number would run over the first column, which starts only 50
  // twips further right: each number ends where that column starts, so the two stand side by
  // side.
  constexpr double kFirstColumn = 1060.0 + 500;
  for (int a = 1; a <= kInventoryVariants; ++a) {
    const PrintItem number(a);
    screen.pset(std::min(1510.0, kFirstColumn - screen.textWidth(number.printed())), 500.0 * a + 1200);
    screen.print({number});
  }
}

bool runInventory(WorkingFiles& wf, Screen& screen, VariantTable& t) {
  std::string undone;
  WorkingFileRead shown;
  {
    // Read under the folder's lock, taken for reading: one whole file, never half of another
    // step's save.
    const std::filesystem::path& folder = wf.program().folder;
    WorkingFilesReading reading(folder);
    // A data folder that is not there is named by the opening of c.txt below, as every step names it.
    std::error_code ec;
    if (!reading.held() && (reading.busy() || std::filesystem::is_directory(folder, ec)))
      throw RecordsError("The inventory of variants cannot be read: " + reading.refusal());
    undone = reading.undone();
    wf.open(WorkingFile::c);
    readInventory(wf, t, 1);
    // The planner answers over the rows shown: the emptying writes into this file as it was read,
    // or nowhere (a variant that another process filed meanwhile is not erased unseen). No opening
    // is kept while he answers.
    shown = WorkingFileRead(wf, WorkingFile::c, true);
    wf.close(WorkingFile::c);
  }
  drawInventory(screen, t);
  if (!undone.empty()) {
    // What the playback undid, under the table while the question waits.
    screen.pset(600, 7200);
    screen.printWhole({undone});
  }
  const std::string answer = screen.inputBox(" empty inventory of variants? (d/n)", "", "N", 8300, 8300);
  if (answer != "D" && answer != "d") return false;
  if (const std::string undone = emptyInventory(wf, shown); !undone.empty()) {
    // The window goes once emptied: what the playback undid is read first.
    screen.pset(600, 7200);
    screen.printWhole({undone, "The inventory of variants was emptied."});
    screen.inputBox("Press Enter", "", "", 8300, 8300);
  }
  return true;
}

}  // namespace kv
