// The table of the hours left unplaced in one shift (X.txt for the morning, Y.txt for the
// afternoon): every instructor and class with hours still to place, two entries a line.

#include "display/timetable_display.h"

namespace kv {

namespace {
constexpr const char* kTableTitle = "  TABLE WITH THE INSTRUCTORS WITH NON-PROGRAMMED HOURS";
// Counted in entries, not lines: at two entries a line, the pause comes after 25 lines.
constexpr int kEntriesPerPause = 50;

bool yes(const std::string& a) { return a == "Y" || a == "y" || a == "D" || a == "d"; }
}  // namespace

// Entered for the window, the table is shown first and printing is offered after it; any other
// entry asks about printing at once and returns on a refusal. The loop therefore runs at most
// twice, since the printer pass returns at its end.
void TimetableDisplay::unplacedHoursTable(Next entry) {
  Target target = Target::Window;
  if (entry == Next::TableOnWindow) {
    screen_.print();
    screen_.print();
    screen_.print({"   IF THERE ARE INSTRUCTORS WITH NON PROGRAMMED HOURS"});
    screen_.print({"   THERE WILL BE DISPLAYED A TABLE WITH"});
    screen_.print({"   THE INSTRUCTOR, THE CLASS AND THE NUMBER OF HOURS"});
    screen_.print({"   WITH NON PROGRAMMED. "});
    answer("Press Enter");
  } else {
    if (!yes(answer("Display table with printing ? (Y/N)", "N"))) return;
    target = Target::Printer;
  }

  const bool afternoon = programafisat_ == "DA" || programafisat_ == "da";
  const WorkingFile file = afternoon ? WorkingFile::Y : WorkingFile::X;
  const int classes = afternoon ? colectiveda_ : colectivedi_;
  const int nb = blocksForColumns(classes);

  for (;;) {
    if (target == Target::Printer) {
      printer_.print();
      printer_.print();
      printer_.print({kTableTitle});
      printer_.print();
    }
    screen_.cls();
    screen_.print();
    screen_.print({kTableTitle});
    screen_.print();

    int entries = 0;
    int onPage = 0;
    long record = 0;
    for (int i = 1; i <= nrinstructoridg_; ++i) {
      for (int b = 0; b < nb; ++b) {
        // The counter must advance for each block of each instructor, whatever the cells hold,
        // because it is the only link to the file: with nb = 3, instructor 2 starts at record 4.
        const tipcelule& cells = cellRecord(file, ++record);
        for (int k = 1; k <= 20; ++k) {
          int c = 20 * b + k;
          // The last block can reach past the class count: with 45 classes, block 2 cell 6 would
          // be class 46.
          if (c > classes) continue;
          double hours = cells.number(k);
          if (hours == 0) continue;

          ++entries;
          // Y.txt counts afternoon classes from 1, but they are shown numbered after the morning
          // ones: with colectivedi_ = 30, class 4 appears as 34.
          auto show = [&](auto& out) {
            if (afternoon)
              out.printOn({"   INSTR.", i, "LA COL.", colectivedi_ + c, " ", hours, "ORE", "  -  "});
            else
              out.printOn({"   INSTR. ", i, " AT CLASS ", c, "  ", hours, " HOURS", "  -  "});
          };
          if (target == Target::Window) {
            show(screen_);
          } else {
            show(printer_);
            if (entries % 2 == 0)
              printer_.print();
            else
              show(screen_);
          }
          if (++onPage == kEntriesPerPause) {
            onPage = 0;
            // Only the window pass waits here; answering 1 leaves the table without the offer to
            // print.
            if (target == Target::Window && answer(" Press Enter") == "1") return;
            screen_.cls();
          }
          if (entries % 2 == 0) screen_.print();
        }
      }
    }
    screen_.print();
    screen_.print();

    if (target == Target::Printer) {
      printer_.setDocName("non-programmed-hours");
      printer_.endDoc();
      return;
    }
    if (!yes(answer("Display table with printing ? (Y/N)", "N"))) return;
    target = Target::Printer;
  }
}

}  // namespace kv
