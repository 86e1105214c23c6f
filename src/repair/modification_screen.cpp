// The reduce window's position screen: the instructor's week with the shift positions numbered
// above his hours, from which the planner picks the hour to move.

#include <string>

#include "repair/case_drawing.h"

namespace kv {

using namespace dialogue;

namespace {

constexpr Rgb kTaught{250, 0, 250};  // an hour the instructor teaches, under its number

}  // namespace

void drawModificationWeek(DialogueView& view, const RepairEngine& e, const SchoolData& data, bool numbered) {
  Screen& c = view.canvas();
  const ExchangeGeometry& g = e.geometry();
  const int a = e.state().instructoranaliza;
  const int rows = g.wholeDayRows();

  c.setForeColor(kRed);
  c.pset(300, 300);
  c.printOn({"THE TIMETABLE OF INSTRUCTOR ", a});
  c.setForeColor(kNames);
  c.print({"       ", data.numeinstructori(a), " ", data.prenumeinstructori(a), "  -  ", data.disciplineinstructori(a)});
  c.pset(0, 950);
  c.print({" hour"});
  for (int k = 1; k <= rows; ++k) {
    c.pset(600.0 * k - 70, 950);
    c.print({k});
  }
  c.setForeColor(kRed);
  if (!numbered) return;

  // Every position of the shift gets its number, over the whole-day row it stands on.
  for (int p = 1; p <= g.positions(); ++p) {
    const DayHour dh = g.dayHour(p);
    c.setForeColor(kFreeCell);
    c.pset(600.0 * g.wholeDayRow(dh.hour), 350.0 * (4 + 3 * (dh.day - 1)));
    c.printOn({std::to_string(p)});
    c.setForeColor(kText);
  }
  // One band lower, what he teaches at each hour of the whole day: a class, a coupling's or an
  // optional subject's name, or 0.
  c.setForeColor(kText);
  for (int q = 1; q <= g.wholeDayPositions(); ++q) {
    const int day = (q - 1) / rows + 1;
    const int row = q - (day - 1) * rows;
    const Integer cell = e.colectivcodzi(q, a);
    if (isBusy(cell)) c.setForeColor(kTaught);
    c.pset(600.0 * row, 350.0 * (5 + 3 * (day - 1)));
    c.print({firstCharacters(cellText(data, cell), 3)});
    c.setForeColor(kText);
  }
}

}  // namespace kv
