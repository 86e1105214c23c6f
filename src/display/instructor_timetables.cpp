// The instructors' timetable of a range of codes: derived from the whole-day class timetable
// L.txt turned around, over the couplings and optional subjects of the set-up, drawn in bands of
// instructors, one page per day of a band.

#include <algorithm>
#include <cmath>

#include "display/timetable_display.h"

namespace kv {

namespace {
// An unset cell, the number 0 and a text without characters all count as empty; a text made of
// blanks does not, and is printed as it stands.
bool emptyCell(const Variant& v) {
  if (v.isEmpty()) return true;
  if (v.isNumber()) return v.toDouble() == 0;
  return v.toText().empty();
}
}  // namespace

// Cases 1 and 2 draw on the window, 3 and 4 on the printer; the even ones show names. The code
// range is asked for first, then the page width, because the number of bands depends on both. A
// finished window display returns AskForPrint, while a finished printer run or a display the
// planner leaves returns End.
TimetableDisplay::Next TimetableDisplay::instructorTimetable(DisplayCase c) {
  const int n = static_cast<int>(c);
  const bool onPrinter = n >= 3;
  const bool byNames = n == 2 || n == 4;
  const Target t = onPrinter ? Target::Printer : Target::Window;
  const std::string count = std::to_string(nrinstructoridg_);

  std::string fromAnswer;
  double fromValue = 0;
  for (;;) {
    fromAnswer = answer(
        "DISPLAY INSTRUCTORS' TIMETABLE\n\n                        FROM CODE   :\n\n"
        "                   ( values between 1 si " +
            count + " )",
        "1");
    fromValue = fieldValue(fromAnswer);
    // The bounds are tested on the unrounded value, so 0.7 is refused and asked again although it
    // would round to 1.
    if (fromValue >= 1 && fromValue <= 200) break;
    screen_.print({"ATTENTION TO CODE !"});
  }
  double toValue = 0;
  for (;;) {
    toValue =
        fieldValue(answer("DISPLAY INSTRUCTORS' TIMETABLE\n\n                            TO CODE   :\n\n"
                          "                     ( values between " +
                              fromAnswer + " si " + count + " )",
                          count));
    if (toValue <= 200 && toValue >= fromValue) break;
    screen_.print({"ATTENTION TO CODE !"});
  }
  // An answer such as "12abc" or "7.4" stands for the whole code it begins with.
  const int from = static_cast<int>(roundHalfEven(fromValue));
  // Since the second answer is never below the first, rounding keeps that order and the range
  // holds at least one code; 3 to 7 gives 5 codes.
  const int to = static_cast<int>(roundHalfEven(toValue));
  const int codes = to - from + 1;

  // turnAroundClassTimetable works out the number of records per hour from this sum, so it must be
  // set before that call.
  nrcolectivedg_ = colectivedi_ + colectiveda_;
  latimecoloana_ = byNames ? 20 : 7;
  if (!onPrinter) {
    latimepagina_ = display::kScreenWidth;
    if (byNames) {
      screen_.print();
      screen_.print();
    }
  } else {
    // The width is accepted only when a band keeps at least one column. With 30 codes by names,
    // width 100 gives 7 bands of 4; width 15 gives 41 bands and 30 / 41 is below 1, so it is
    // refused.
    bool go = printerPageDialogue("MAXIMUM NUMBER OF CHARACTERS (CAPITAL LETTERS)\nON A LINE\nPRINT PREVIEW:", orezi_,
                                  [&](double width) {
                                    double bands = 1 + std::floor(latimecoloana_ * codes / width);
                                    return width > 0 && bands >= 1 && std::floor(codes / bands) >= 1;
                                  });
    if (!go) return Next::End;
    latimepagina_ = latimeimprimanta_;
    printer_.print();
    printer_.print();
    pageDays_ = 0;
  }
  oreprogram_ = orezi_;

  print(t, {"               "});
  print(t);
  if (n != 1) print(t);

  // Class numbers are written over what set-up placed in the matrix, so this has to precede the
  // drawing.
  turnAroundClassTimetable();

  // On the window with codes 1 to 30 shown by code, 7 * 30 / 90 is 2.33, so 3 bands of 10. By
  // names it is 6.67, so 7 bands of 4, and the 2 codes left over make an eighth.
  const int bands = 1 + static_cast<int>(std::floor(latimecoloana_ * codes / latimepagina_));
  const int perBand = codes / bands;
  const char* dayIndent = "                       ";

  int first = from;
  int last = from + perBand - 1;
  for (;;) {
    for (int day = 1; day <= zile_; ++day) {
      if (onPrinter) newSheetCheck();
      screen_.cls();
      screen_.print({"    INSTRUCTORS' TIMETABLE"});
      if (onPrinter) printer_.printOn({dayIndent});
      printDayHead(t, day);

      // Headings; a heading row that begins left of where the line stands goes on the next line.
      const int step = latimecoloana_;
      // On the printer the columns move one step right, which leaves room for the hour label; by
      // codes the first then stands at 7 * 2 = 14.
      const int shift = onPrinter ? 1 : 0;
      if (!onPrinter) screen_.printOn({"   The code of the instructors' :"});
      if (!byNames || !onPrinter) {
        for (int i = first, k = 1; i <= last; ++i, ++k)
          printOn(t, {tab(byNames ? step * k : step * (k + shift) + (onPrinter ? 0 : 6)), std::to_string(i)});
      }
      if (byNames) {
        for (int i = first, k = 1; i <= last; ++i, ++k)
          printOn(t, {tab(step * (k + shift)), nameRecord(i).instructorName});
        for (int i = first, k = 1; i <= last; ++i, ++k)
          printOn(t, {tab(step * (k + shift)), nameRecord(i).instructorSurname});
      }
      print(t);
      print(t);

      for (int hour = 1; hour <= orezi_; ++hour) {
        // The slot formula must stay the one turnAroundClassTimetable uses: with 14 hour rows, day
        // 2 hour 3 is slot 17 in both.
        const int slot = hour + orezi_ * (day - 1);
        if (!onPrinter) {
          screen_.print();
          if (hour == oredibaza_ + 1) screen_.print();
          screen_.printOn({" hour ", hour});
        } else {
          if (hour == oredibaza_ + 1) {
            printer_.print();
            printer_.print();
          }
          // A printed row is left open after its cells and is closed by the start of the next one,
          // so hour 1 needs no line break first; the last row is closed after the loop.
          if (hour == 1) {
            printer_.printOn({" hour ", 1});
          } else {
            printer_.print();
            printer_.printOn({"        ", hour});
          }
        }
        for (int i = first, k = 1; i <= last; ++i, ++k) {
          const Variant& v = matrix_(slot, i);
          // The extra 6 repeats the offset of the code headings on the window, so cells stay under
          // their codes.
          const int column = step * (k + shift) + (!onPrinter && !byNames ? 6 : 0);
          if (emptyCell(v)) {
            if (!onPrinter) screen_.setForeColor(display::kRed);
            printOn(t, {tab(column + 1), "*"});
            if (!onPrinter) screen_.setForeColor(display::kBlue);
          } else if (v.isNumber()) {
            int cls = static_cast<int>(v.toDouble());
            printOn(t, {tab(column), byNames ? data_.numecolective(cls) : std::to_string(cls)});
          } else {
            // A coupling or optional-subject name shows as it is, even when it begins with digits.
            printOn(t, {tab(column), v.toText()});
          }
        }
      }

      print(t);
      print(t);
      // A false answer ends the whole display at once, dropping the remaining days and bands as
      // well as the print question.
      if (!onPrinter && !pageDoneOnScreen()) return Next::End;
    }
    if (onPrinter) {
      printer_.print();
      printer_.print();
      printer_.print();
    } else {
      screen_.print();
    }
    if (last >= to) break;
    first = last + 1;
    // The last band is cut at the end of the range, so 1 to 30 in fours finishes with 29 to 30 and
    // the loop meets its exit test.
    last = std::min(last + perBand, to);
  }

  if (!onPrinter) return Next::AskForPrint;
  printer_.setDocName(byNames ? "timetable-instructors-by-names" : "timetable-instructors-by-codes");
  printer_.endDoc();
  return Next::End;
}

// Which class each instructor teaches at each slot, from the whole-day class timetable.
void TimetableDisplay::turnAroundClassTimetable() {
  const int nb = blocksForColumns(nrcolectivedg_);
  // Records are read strictly in sequence, by day, hour and block of 20 classes, so the loops must
  // keep this nesting. With 14 hours and 2 blocks, day 2 hour 1 starts at record 29.
  long record = 0;
  for (int day = 1; day <= zile_; ++day) {
    for (int hour = 1; hour <= orezi_; ++hour) {
      const int slot = hour + orezi_ * (day - 1);
      for (int b = 0; b < nb; ++b) {
        const tipcelule& cells = cellRecord(WorkingFile::L, ++record);
        // The class number comes from the position in the record: block 1, cell 3 is class 23.
        for (int k = 1; k <= 20; ++k) {
          double v = cells.number(k);
          if (v == 0) continue;
          // Clamping keeps the conversion to int within range, and both limits lie outside the
          // columns 0 to 501, so a wild value still fails the bounds test.
          int code = static_cast<int>(roundHalfEven(std::clamp(v, -1.0, 1000.0)));
          // A cell beyond the codes cannot name an instructor column.
          if (matrix_.inBounds(slot, code)) matrix_(slot, code) = Variant::fromNumber(20 * b + k);
        }
      }
    }
  }
}

}  // namespace kv
