// The instructor pages of the individual display window: each instructor's week derived from the
// whole-day class timetable L.txt, drawn on the window or on the printer.

#include "display/answer_numbers.h"
#include "display/individual_pages.h"
#include "records/timetable_files.h"

namespace kv {

using namespace individual;

namespace {
std::string rule(int blankCount, int underscores) {
  return std::string(static_cast<std::size_t>(blankCount), ' ') +
         std::string(static_cast<std::size_t>(underscores), '_');
}
}  // namespace

// Turns the class timetable around: the class a code teaches goes to that code's column at the
// slot of the hour. Classes come in ascending order, so of two classes at one hour the higher
// stays, and a class replaces a coupling's name placed at the same hour.
void IndividualPages::inversarel() {
  const int rows = oreprogram_;
  forEachGridCell(files_, WorkingFile::L, GridShape{zile_, rows, nrcolectivedg_},
                  [&](int day, int row, int column, double v) {
                    if (v == 0) return;
                    const int code = clampedWhole(v);
                    const int slot = (day - 1) * rows + row;
                    // A value that is no cell code has no column to go to.
                    if (matriceinstructori_.inBounds(slot, code))
                      matriceinstructori_(slot, code) = Variant::fromNumber(column);
                  });
}

void IndividualPages::instructorPageOnWindow() {
  ++pages_;
  constexpr Target w = Target::Window;
  screen_.cls();
  for (int i = 0; i < 4; ++i) print(w);
  printOn(w, {std::string(56, ' ') + "INSTRUCTOR  TIMETABLE  ", "    "});
  printCode(w);
  print(w, {"   ", data_.numeinstructori(codafisat_), "   ", data_.prenumeinstructori(codafisat_)});
  print(w, {rule(55, 53)});
  print(w);
  for (int d = 1; d <= zile_; ++d) printOn(w, {tab(15 * d + 14 + (d == 4 ? 1 : 0)), dayName(d)});
  print(w);
  print(w, {rule(42, 73)});
  print(w);
  print(w, {rule(13, 89)});
  print(w);
  instructorRows(w, 15, 15, 13, 89);
}

void IndividualPages::instructorPageOnPrinter() {
  ++pages_;
  constexpr Target p = Target::Printer;
  screen_.cls();
  for (int i = 0; i < 3; ++i) screen_.print();
  screen_.printOn({"          DISPLAY  TIMETABLE  FOR  INSTRUCTOR  -- "});
  printCode(Target::Window);
  screen_.print({" --  TO  PRINTER"});
  for (int i = 0; i < 3; ++i) print(p);
  screen_.print();
  print(p, {std::string(56, ' ') + "INSTRUCTOR  TIMETABLE ", "    ", data_.numeinstructori(codafisat_), "   ",
            data_.prenumeinstructori(codafisat_)});
  print(p, {rule(55, 43)});
  print(p);
  print(p);
  for (int d = 1; d <= zile_; ++d) printOn(p, {tab(18 * d + 10 + (d == 4 ? 1 : 0)), dayName(d)});
  print(p);
  print(p, {rule(42, 80)});
  print(p);
  print(p, {rule(13, 95)});
  print(p);
  instructorRows(p, 18, 10, 13, 95);
  printer_.setDocName("timetable-instructor-" + std::to_string(codafisat_) + case_.fileSuffix());
  printer_.endDoc();
}

// The hour rows of an instructor's page: the cell of day d at column step x d + offset.
void IndividualPages::instructorRows(Target t, int step, int offset, int ruleBlanks, int ruleLength) {
  for (int h = 1; h <= orezi_; ++h) {
    printOn(t, {"              HOUR ", h, "  "});
    for (int d = 1; d <= zile_; ++d)
      afisarecelulainstructor(t, matriceinstructori_((d - 1) * orezi_ + h, codafisat_), step * d + offset);
    print(t);
    print(t, {rule(ruleBlanks, ruleLength)});
    print(t);
  }
}

void IndividualPages::afisarecelulainstructor(Target t, const Variant& v, int column) {
  if (v.isEmpty() || (v.isNumber() && v.toDouble() == 0)) {
    redStar(t, column);
    return;
  }
  if (v.isText()) {
    printOn(t, {tab(column), v.toText()});
    return;
  }
  const double classNumber = v.toDouble();
  if (case_.byNames() && classNumber >= 1 && classNumber <= data_.nrcolective)
    printOn(t, {tab(column), data_.numecolective(clampedWhole(classNumber))});
  else
    printOn(t, {tab(column), classNumber});
}

}  // namespace kv
