/*
 * Counts the end of a phase III pass when phases run together and, from the fourth count on,
 * replaces the drawing with a report and the inventory of variants. Control goes from the count to
 * the printed figures, then to the filing of the variant's row, and last to the drawing of the
 * same table. The filing has to come before the drawing, or the new row would be missing from it.
 * A message about undone work is printed after both.
 */
#include "phases/phase3/phase3_report.h"

#include <ctime>

#include "records/inventory.h"
#include "records/working_files.h"

namespace kv {
namespace {

constexpr double kReportX = 13500;

void printAt(Screen& screen, double y, std::initializer_list<PrintItem> items) {
  screen.setCurrentX(kReportX);
  screen.setCurrentY(y);
  screen.print(items);
}

// Row a is drawn at y = 2500 + 520 * a, so row 1 stands at 3020 and row 2 at 3540. Field 1 is not
// read from the table: the second loop prints the row number instead.
void drawVariantRows(Screen& screen, const Array2<std::string>& t) {
  constexpr Rgb kButtonText{0, 0, 0};
  constexpr Rgb kDate{0, 192, 192};
  screen.setForeColor(kButtonText);
  for (int a = 1; a <= kInventoryVariants; ++a) {
    const double y = 2500.0 + a * 520;
    for (int b = 2; b <= kInventoryFields; ++b) {
      screen.setCurrentX(1450.0 + b * 1070);
      screen.setCurrentY(y);
      screen.printOn({t(a, b)});
      // The date goes to the left edge in its own colour; the text colour must be put back before
      // the next field.
      screen.setForeColor(kDate);
      screen.setCurrentX(100);
      screen.setCurrentY(y);
      screen.printOn({t(a, 11)});
      screen.setForeColor(kButtonText);
    }
    screen.print();
  }
  for (int a = 1; a <= kInventoryVariants; ++a) {
    screen.setCurrentX(2510);
    screen.setCurrentY(2500.0 + a * 520);
    screen.print({a});
  }
}

}  // namespace

std::string shortDateToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  // strftime returns 0 when the text does not fit and leaves the buffer undefined, so an empty
  // string is returned then.
  return std::strftime(text, sizeof text, "%x", &local) ? text : "";
}

Phase3Next phase3EndOfPass(Program& program, Screen& screen, const Phase3Outcome& outcome, const std::string& today) {
  ControlState& k = program.control;
  if (k.comasarefaze != 1) return Phase3Next::Stay;
  // The count goes up before the outcome is looked at, so a failed pass counts too.
  k.pascomasare = static_cast<std::int16_t>(k.pascomasare + 1);
  if (k.pascomasare <= 3) return Phase3Next::Sequencer;

  const PhaseResults& r = program.results;
  // The last counts the pass made (after its walk, or before it when the afternoon has no hours)
  // print as numbers and are filed; a pass that ended before counting prints and files nothing.
  const bool counted = !outcome.failed && (outcome.end == Phase3End::Walked || outcome.end == Phase3End::NoAfternoon);
  auto countLine = [&](double y, const char* text, int value) {
    if (counted)
      printAt(screen, y, {text, value});
    else
      printAt(screen, y, {text});
  };

  screen.cls();
  printAt(screen, 3200, {"THE VERSION OF EXECUTION : " + r.varianta});
  printAt(screen, 3900, {"no. of instructor hours /day"});
  printAt(screen, 4100, {"                  for phase I : " + r.orezifaza1});
  printAt(screen, 4400, {"maximum number of hours "});
  printAt(screen, 4600, {"  for an instructor a day :", program.data.maxorezi});
  countLine(5000, "number of individual hours  = ", outcome.individualAfter);
  countLine(5400, "number of hour gaps = ", outcome.breaksAfter);
  printAt(screen, 6100, {"NUMBER OF NON PROGRAMMED HOURS :"});
  printAt(screen, 6500, {" the morning timetable =", r.neprogramaridi});
  printAt(screen, 6900, {" the afternoon timetable =", r.neprogramarida});
  printAt(screen, 7300, {"Total =", r.neprogramaridi + r.neprogramarida});

  VariantOutcome o;
  o.varianta = r.varianta;
  o.neprogramaridi = r.neprogramaridi;
  o.neprogramarida = r.neprogramarida;
  // Without counts the two fields keep the defaults of VariantOutcome.
  if (counted) {
    o.individualHours = outcome.individualAfter;
    o.gaps = outcome.breaksAfter;
  }
  o.orezifaza1 = r.orezifaza1;
  o.maxorezi = program.data.maxorezi;
  o.date = today;
  WorkingFiles wf(program);
  std::string undone;
  recordVariant(wf, program.results.tabelvariante, o, undone);
  drawVariantRows(screen, program.results.tabelvariante);
  if (!undone.empty()) {
    // Under the inventory, which stays on screen until the planner leaves.
    screen.setForeColor({250, 0, 0});
    screen.pset(1560, 9720);
    screen.printWhole({undone});
  }
  return Phase3Next::Report;
}

}  // namespace kv
