/*
 * Computes and shows the free hours of the classes, then lets the user fill the extended zone,
 * place those hours in the options grids, or print them. activate computes free_, and the filling,
 * placing and printing all work from that one result until the next activation. Filling and
 * placing follow the same path: check for waiting edits, take a hold, compute into
 * WindowOptionsCells, store, and only then print the mark. zonextgata_ limits the filling to one
 * completed run per activation.
 */
#include "options/frmorelibere.h"

#include <stdexcept>

#include "data/ways_back.h"
#include "input/frmafisareop.h"
#include "input/frmafisareop1.h"
#include "options/extended_zone.h"
#include "options/extended_zone_marks.h"
#include "options/frmcupsiop.h"
#include "platform/qt/bound_table.h"
#include "platform/qt/pdf_printer.h"
#include "platform/qt/print_note.h"
#include "platform/qt/wrapped_caption.h"

namespace kv {

namespace {
constexpr Rgb kBack{192, 255, 192};
constexpr Rgb kButton{255, 192, 128};
const Font kWindowFont{"Arial", 8.25, true};
const Font kButtonFont{"MS Sans Serif", 8.25, false};
const Font kLabelFont{"Arial", 9.75, true};
}  // namespace

void frmorelibere::load() {
  setCaption("OPTIONS");
  setClientTwips(10920, 10215);
  setBackColor(kBack);
  canvas().setFont(kWindowFont);
  moveToTopLeft();
  auto button = [this](const char* name, const char* caption, TwipsRect r) {
    QPushButton* b = addButton(name, "", r, {kButton, {}, kButtonFont});
    setWrappedCaption(b, caption);
    return b;
  };
  connect(button("cmdprecizare", "INDICATION INSTRUCTORS             PLACEMENT                IN EXTENDED AREA",
                 {6600, 2520, 2295, 1095}),
          &QPushButton::clicked, this, [this] { markExtendedZoneInstructors(program(), canvas()); });
  connect(button("cmdzonaextinsa", "           COMPLETING          EXTENDED AREA", {6600, 3720, 2295, 855}),
          &QPushButton::clicked, this, [this] { fillZone(); });
  connect(button("cmdamplasare", "    PLACING FREE HOURS    IN TABLES WITH OPTION", {6600, 4680, 2295, 735}),
          &QPushButton::clicked, this, [this] { placeFree(); });
  connect(button("cmdimprimare", "TO PRINTER", {6600, 5520, 2295, 615}), &QPushButton::clicked, this, [this] {
    PdfPrinter printer(program().folder, "free-hours");
    // The exception ends here, so the note below still appears after a failed print, with whatever
    // the printer reports as written.
    try {
      printFreeHoursTable(printer, program().data, free_);
    } catch (const std::runtime_error& e) {
      showPrintFailure(*this, e.what());  // the table stays in the window
    }
    // Below the buttons and the table's first page.
    showPrintNote(*this, printer.written(), {240, 9480, 10440, 600});
  });
  connect(button("cmdorel", back::kFreeHours, {6600, 6240, 2295, 615}), &QPushButton::clicked, this, [this] {
    // Set before the relay opens, so that it finds this step's code in stare.
    program().control.stare = stareinapoiorelibere;
    forms().show<frmafisareop1>();
    unload();
  });
  // A narrow label: its leading blanks count in its first line, but only the number is shown.
  setWrappedCaption(addLabel("Label1", "", {6240, 2640, 255, 495}, {kBack, {}, kWindowFont}), "   12",
                    Qt::AlignLeft | Qt::AlignTop);
  addLabel("Label2", "6 - 5 - 1", {5760, 3840, 855, 375}, {kBack, {}, kLabelFont});
  addLabel("Label3", "6 - 5 - 2", {5760, 4800, 855, 255}, {kBack, {}, kLabelFont});
}

void frmorelibere::activate() {
  // Clearing the flag lets fillZone run again, and free_ is computed anew because the data may
  // have changed since the last activation.
  zonextgata_ = 0;
  free_ = computeFreeHours(program().data);
  showFreeHoursTable(canvas(), program().data, free_);
}

// The pen goes back to black, so that red is not left on for what is drawn next.
void frmorelibere::mark(double x, double y) {
  canvas().setForeColor(rgb(250, 0, 0));
  canvas().pset(x, y);
  canvas().print({"SOLVED"});
  canvas().setForeColor(rgb(0, 0, 0));
}

void frmorelibere::fillZone() {
  // A press after a completed filling does nothing at all, not even clearing the window. Runs that
  // were refused or could not be stored leave the flag at 0 and may be tried again.
  if (zonextgata_ == 1) return;
  // Not while an edit of a grid waits to be stored (the planner is told): the table of free hours
  // stays in the window.
  if (!pendingEditsStoredForStep(forms())) return;
  SchoolData& d = program().data;
  // Wipes the table from the window, but free_ keeps its content for the run and for printing.
  canvas().cls();
  const OptionsStepHold hold(program().folder, program().tablesRead, optionsWayBack(back::kFreeHours));
  if (!hold.refusal().empty()) {
    printNotice(kNoticeLeft, 7700, hold.refusal());
    return;
  }
  std::string message;
  const auto answers = readExtendedZoneAnswers(program().folder, message);
  // The assignment is read only when the answers were, so an empty assignment stands for either
  // failure and message holds the reason of the one that failed. Past the check below, both values
  // are present.
  const auto assignment = answers ? readHoursAssignment(d, program().folder, message) : std::nullopt;
  if (!assignment) {
    printNotice(kNoticeLeft, 7700, hold.notChanged(message));
    return;
  }
  ExtendedZoneRun run;
  {
    // Copied ahead of both calls, since the hours left are worked out before the zone is filled. A
    // failed store then takes back what either of them changed in the data.
    const SchoolData before = d;
    WindowOptionsCells cells(forms());
    hoursLeftAfterOptions(d, *assignment, cells);
    run = fillExtendedZone(d, free_, *answers, cells);
    if (!cells.store()) {
      d = before;
      printNotice(kNoticeLeft, 7700, hold.notChanged(cells.message()));
      return;
    }
  }
  // Set as soon as the cells are stored and before the look at noDays, so a run that found no
  // working days also counts as the one run of this activation.
  zonextgata_ = 1;
  if (run.noDays) {
    showNoWorkingDays(canvas());
    // This path returns before the mark and the list of notes, so what the hold has to tell is
    // printed separately.
    if (!hold.undone().empty()) printNotice(kNoticeLeft, 7700, {hold.undone()});
    return;
  }
  mark(7000, 7700);
  listSkipped(canvas(), hold.withUndone(run.notes));
}

void frmorelibere::placeFree() {
  if (!pendingEditsStoredForStep(forms())) return;
  Skipped shortOf;
  // Only the notices go, not the whole canvas as in fillZone, so the table of free hours stays
  // beside the new mark.
  withdrawNotices();
  {
    const OptionsStepHold hold(program().folder, program().tablesRead, optionsWayBack(back::kFreeHours));
    if (!hold.refusal().empty()) {
      printNotice(7000, 8900, hold.refusal());
      return;
    }
    WindowOptionsCells cells(forms());
    // The hours come from free_ as the last activation computed it; they are not worked out again
    // after the extended zone is filled.
    shortOf = hold.withUndone(placeFreeHours(program().data, free_, cells));
    if (!cells.store()) {
      // Beside the table of free hours, where the mark would stand.
      printNotice(7000, 8900, hold.notChanged(cells.message()));
      return;
    }
  }
  // Reached only after a successful store; the hours that found no place are listed after the
  // mark.
  mark(7000, 8900);
  listSkipped(canvas(), shortOf);
}

}  // namespace kv
