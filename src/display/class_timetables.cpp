// The class timetable of one shift, read from V.txt (morning) or W.txt (afternoon), drawn in
// bands of classes as wide as the line allows, one page per day of a band.

#include <algorithm>
#include <cmath>

#include "display/timetable_display.h"

namespace kv {

// The case number picks the output: 9 and up go to the printer, and 5, 6, 9 and 10 show codes, of
// which only 5 and 6 use the narrow columns. programafisat_ picks the shift, whose hours and
// classes are left in oreprogram_ and nrcolectivedg_.
TimetableDisplay::Next TimetableDisplay::classTimetable(DisplayCase c) {
  const int n = static_cast<int>(c);
  const bool afternoon = programafisat_ == "da";
  const bool onPrinter = n >= 9;
  const bool byCodes = n == 5 || n == 6 || n == 9 || n == 10;
  const bool codesOnScreen = n == 5 || n == 6;
  const Target t = onPrinter ? Target::Printer : Target::Window;

  if (!afternoon) {
    oreprogram_ = oredi_;
  } else {
    oreprogram_ = oreda_;
    if (oreda_ == 0) {
      screen_.setCurrentX(0);
      screen_.setCurrentY(4000);
      screen_.print({"         There is no schedule in the afternoon"});
      screen_.print({"         For –DISPLAY MENU - press Enter"});
      answer("Press Enter", "", 9500);
      return Next::End;
    }
  }

  if (codesOnScreen) {
    latimepagina_ = display::kScreenWidth;
    latimecoloana_ = 7;
    screen_.print();
    screen_.print();
  } else if (!onPrinter) {
    latimepagina_ = display::kScreenWidth;
    latimecoloana_ = 24;
  } else {
    latimecoloana_ = 24;
    // The width test holds from 41 up, since (41 - 17) / 24 = 1. With no room for one column
    // perBand would be 0, last would stay 0 and the loop over bands would not end.
    bool go =
        printerPageDialogue("MAXIMUM NUMBER OF CHARACTERS (CAPITAL LETTERS)\nON A LINE\n PRINT PREVIEW :", oreprogram_,
                            [&](double width) { return std::floor((width - 17) / latimecoloana_) >= 1; });
    if (!go) return Next::End;
    latimepagina_ = latimeimprimanta_;
    printer_.print();
    printer_.print();
  }

  nrcolectivedg_ = afternoon ? colectiveda_ : colectivedi_;
  const WorkingFile file = afternoon ? WorkingFile::W : WorkingFile::V;
  const int nb = blocksForColumns(nrcolectivedg_);
  // Held to the shift's classes before it is made whole: a line of any width is one band.
  const int perBand = static_cast<int>(
      std::min(std::floor((latimepagina_ - 17) / latimecoloana_), static_cast<double>(std::max(nrcolectivedg_, 1))));
  // Afternoon classes follow the morning ones in the whole list: with 12 morning classes, the
  // afternoon's class 3 has whole number 15. The cell files count from 1 within the shift, so k
  // itself is used for them.
  const int firstWhole = afternoon ? colectivedi_ : 0;  // whole-list number of the shift's class 0

  int band = 1;
  int first = 1;
  int last = std::min(perBand, nrcolectivedg_);
  for (;;) {
    for (int day = 1; day <= zile_; ++day) {
      if (onPrinter) newSheetCheck();
      screen_.cls();
      print(t);
      screen_.print({afternoon ? "   THE TIMETABLE OF THE CLASSES IN THE AFTERNOON"
                               : "   THE TIMETABLE OF THE CLASSES IN THE MORNING"});
      if (codesOnScreen) {
        screen_.print({"   DAY", day});
        screen_.print({"   Classes codees :"});
      } else if (!onPrinter) {
        printDayHead(t, day);
        screen_.print({"   The code and name of the class :"});
      } else {
        printDayHead(t, day);
      }

      for (int k = first, j = 1; k <= last; ++k, ++j) {
        int p = j * latimecoloana_;
        int wholeNumber = firstWhole + k;
        const std::string& name = nameRecord(wholeNumber).className;
        if (codesOnScreen)
          printOn(t, {tab(p + 6), std::to_string(wholeNumber)});
        else if (!onPrinter)
          printOn(t, {tab(p), std::to_string(wholeNumber), " - ", name});
        else
          printOn(t, {tab(p), name});
      }
      print(t);

      for (int hour = 1; hour <= oreprogram_; ++hour) {
        if (!onPrinter) {
          print(t);
          printOn(t, {"  hour ", hour});
        } else if (hour == 1) {
          print(t);
          printOn(t, {"  hour ", 1});
        } else {
          print(t);
          print(t);
          printOn(t, {"        ", hour});
        }
        // The row's records, read once for all the classes of the band.
        long row = static_cast<long>((day - 1) * oreprogram_ + (hour - 1)) * nb;
        // No block has number -1, so the first class of the row loads its record; later classes
        // reuse it until k passes into the next block of 20.
        int loaded = -1;
        tipcelule block;
        for (int k = first, j = 1; k <= last; ++k, ++j) {
          // Class 20 is cell 20 of block 0 and class 21 is cell 1 of block 1. Records count from
          // 1: on day 2, hour 3, with 6 hours a day and 2 blocks, row is (6 + 2) * 2 = 16, so
          // block 0 is record 17.
          int b = (k - 1) / 20;
          if (b != loaded) {
            block = cellRecord(file, row + b + 1);
            loaded = b;
          }
          afisarecelula(block.number(k - 20 * b), j * latimecoloana_, t, !byCodes, codesOnScreen);
        }
      }

      print(t);
      // Only window pages ask whether to go on; a false answer leaves the whole timetable, not
      // just this band.
      if (!onPrinter && !pageDoneOnScreen()) return Next::End;
    }
    print(t);
    // Tested after the pages are drawn, so a shift without classes still gets its headings and
    // hours once.
    if (last >= nrcolectivedg_) break;
    ++band;
    first = last + 1;
    // The last band may be narrower: 10 classes at 4 a band give 1-4, 5-8 and 9-10.
    last = std::min(band * perBand, nrcolectivedg_);
  }

  // Names on the window lead to the print question, codes do not; only the printer cases go on to
  // name and close the document.
  if (codesOnScreen) return Next::TableOnWindow;
  screen_.print();
  if (!onPrinter) return Next::AskForPrint;
  printer_.setDocName(std::string(afternoon ? "timetable-afternoon-classes" : "timetable-morning-classes") +
                      (byCodes ? "-by-codes" : "-by-names"));
  printer_.endDoc();
  return Next::End;
}

}  // namespace kv
