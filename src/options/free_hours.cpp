/*
 * Counts the hours a class has free in its shift's week, shows or prints them, and writes them
 * into the options cells. computeFreeHours comes first, as its result feeds both tables and
 * placeFreeHours. The placement works on the cells as they stand, so lessons should be in them
 * before it runs.
 */
#include "options/free_hours.h"

#include <algorithm>
#include <array>

namespace kv {

namespace {

constexpr int kTableRows = 14;  // hour rows of the options tables
constexpr int kClassesPerPage = 20;

// Just these two spellings count; a mixed-case text such as "Di" ends up in unknownShift.
bool isMorning(const std::string& s) { return s == "DI" || s == "di"; }
bool isAfternoon(const std::string& s) { return s == "DA" || s == "da"; }

int classCount(const SchoolData& d) { return std::clamp<int>(d.nrcolective, 0, capacity::classes); }

std::string rule(int hyphens) { return std::string(13, ' ') + std::string(static_cast<std::size_t>(hyphens), '-'); }

const char* const kTitle = "              TABLE WITH FREE HOURS PER CLASS AND PER WEEK";
const char* const kHeader = "              class code                 free hours";

// A template so that the window and the printer get the same line through their own print calls.
template <class Out>
void classLine(Out& out, const SchoolData& d, const FreeHours& free, int c) {
  if (free.unknownShift(c) == 0)
    out.print({std::string(21, ' '), c, std::string(30, ' '), free.orelibere(c)});
  else
    out.print({std::string(21, ' '), c, std::string(30, ' '),
               "no free hours: the shift \"" + d.programcolective(c) + "\" is neither mo nor an"});
}

}  // namespace

bool isExtendedShift(const std::string& flag) { return flag == "D" || flag == "d"; }

// The week's cells of the shift less the busy hours: 5 days of 6 morning hours plus the extended
// one give 35 cells, and 28 weekly hours with 3 taken leave 4.
FreeHours computeFreeHours(const SchoolData& d) {
  FreeHours out;
  std::array<int, capacity::classes + 1> taken{};  // coupling and optional hours by class
  // Class codes out of range are dropped before they can index the array. Each hour above zero
  // counts one, so a record with both hours set takes two.
  auto add = [&taken](long long cls, const Variant& h1, const Variant& h2) {
    if (cls < 1 || cls > capacity::classes) return;
    taken[static_cast<std::size_t>(cls)] += (h1.toWhole() > 0) + (h2.toWhole() > 0);
  };
  // Clamped so that a wrong count in the data cannot lead the loop past the coupling records.
  const auto couplings = std::clamp<long long>(d.nrcuplaje.toWhole(), 0, capacity::couplings);
  for (int k = 1; k <= couplings; ++k) add(d.cuplajcolectiv(k).toWhole(), d.cuplajora1(k), d.cuplajora2(k));
  const auto optionals = std::clamp<long long>(d.nroptionale.toWhole(), 0, capacity::optionals);
  for (int k = 1; k <= optionals; ++k)
    for (int j = 1; j <= 7; ++j) add(d.optionalcolectiv(j)(k).toWhole(), d.optionalora1(k), d.optionalora2(k));

  const int morningCells = d.nrzile * (d.nroredi + (isExtendedShift(d.zonextdi) ? 1 : 0));
  const int afternoonCells = d.nrzile * (d.nroreda + (isExtendedShift(d.zonextda) ? 1 : 0));
  for (int c = 1; c <= classCount(d); ++c) {
    const std::string& shift = d.programcolective(c);
    const int busy = d.orecolective(c) + taken[static_cast<std::size_t>(c)];
    if (isMorning(shift))
      out.orelibere(c) = static_cast<Integer>(morningCells - busy);
    else if (isAfternoon(shift))
      out.orelibere(c) = static_cast<Integer>(afternoonCells - busy);
    else
      out.unknownShift(c) = 1;
  }
  return out;
}

void showFreeHoursTable(Screen& screen, const SchoolData& d, const FreeHours& free) {
  screen.print();
  screen.print();
  screen.print({kTitle});
  screen.print({rule(104)});
  screen.print();
  screen.print({kHeader});
  screen.print({rule(54)});
  for (int c = 1; c <= classCount(d); ++c) {
    classLine(screen, d, free, c);
    screen.print({rule(54)});
    if (c % kClassesPerPage == 0 && c < capacity::classes) {
      screen.inputBox("To display the table below, type enter", "", "", 9000, 8600);
      screen.cls();
      screen.print();
      screen.print({kHeader});
      screen.print({rule(54)});
    }
  }
}

void printFreeHoursTable(Printer& printer, const SchoolData& d, const FreeHours& free) {
  printer.print();
  printer.print();
  printer.print({kTitle});
  printer.print({rule(90)});
  printer.print();
  printer.print({kHeader});
  printer.print({rule(52)});
  for (int c = 1; c <= classCount(d); ++c) {
    classLine(printer, d, free, c);
    printer.print({rule(52)});
  }
  printer.endDoc();
}

Skipped placeFreeHours(const SchoolData& d, const FreeHours& free, OptionsCells& cells) {
  Skipped shortOf;
  const int days = std::clamp<int>(d.nrzile, 0, capacity::days);
  // With no days the walk below would ask for day 0, which lies outside the options grids.
  if (days == 0) return shortOf;
  const bool morningExtended = isExtendedShift(d.zonextdi);
  const bool afternoonExtended = isExtendedShift(d.zonextda);
  const int classes = classCount(d);
  for (int c = 1; c <= classes; ++c) {
    // The shift is told by class number here, but by its text in computeFreeHours; the two agree
    // when the morning classes are numbered first.
    const bool morning = c <= d.nrcolectivedi;
    const int h0 = morning ? d.nroredi + (morningExtended ? 1 : 0) : 0;
    // The hour row of pass r of the walk.
    auto hourOf = [&](int r) {
      if (morning) return h0 - r;
      // With nroredi 6 and nroreda 5, a plain afternoon starts at row 11 and moves down; an
      // extended one takes row 6 first, then 11, 10 and so on.
      if (!afternoonExtended) return d.nroredi + d.nroreda - r;
      return r == 0 ? static_cast<int>(d.nroredi) : d.nroredi + d.nroreda + 1 - r;
    };
    // Starts one past the last day, so the first decrement lands on it: with 5 days a row is
    // walked 5, 4, 3, 2, 1 before r moves on. A zero or negative number of free hours never enters
    // the loop.
    int day = days + 1, r = 0;
    int left = free.orelibere(c);
    while (left > 0) {
      if (--day == 0) {
        day = days;
        ++r;
      }
      const int h = hourOf(r);
      // Past the first row the column has no more cells: the class stays short.
      if (h < 1 && (r > 0 || morning || !afternoonExtended)) {
        shortOf.push_back("class " + std::to_string(c) + " is short of " + std::to_string(left) +
                          " free hours: its column has no more empty cells");
        break;
      }
      // A row below 1 gets here just on the first pass of an extended afternoon, when nroredi is
      // 0; later passes still reach real rows. Rows above 14 are skipped because the walk is
      // moving down towards the table.
      if (h < 1 || h > kTableRows) continue;  // a starting row outside the tables
      const int v = cellValue(cells.text(day, h - 1, c));
      // Counting codes already present keeps a repeated run with the same free hours from adding
      // more.
      if (v == kFreeHourCode) {
        --left;
      } else if (v == 0) {
        cells.setText(day, h - 1, c, cellText(kFreeHourCode));
        --left;
      }
    }
  }
  return shortOf;
}

}  // namespace kv
