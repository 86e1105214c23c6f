/*
 * Each listing prints a title and column headings, then walks its records from 1 upwards, and
 * finally names the document before ending it. Headings and rows use matching tab stops, so a
 * column moved in one must be moved in the other. The school data is only read, and the record
 * counts pass through countOf before they drive a loop. A listing with no records still yields a
 * document with its headings. The wait for Enter is separate and is left to the caller.
 */
#include "display/listings.h"

#include <algorithm>

#include "display/answer_numbers.h"

namespace kv {

namespace {

// Limits a stored count to what the arrays hold: a negative count gives 0 and so no rows, and one
// above the capacity gives the capacity, which keeps the loops within the arrays.
int countOf(double count, int capacity) { return std::clamp(clampedWhole(count), 0, capacity); }

void emptyLines(Printer& p, int n) {
  for (int i = 0; i < n; ++i) p.print();
}

}  // namespace

// The row number is itself the class code, since the arrays are indexed by code; a blank line
// follows each row.
void printClassesTable(const SchoolData& data, Printer& p) {
  emptyLines(p, 2);
  p.print({"             THE TABLE OF CLASSES"});
  p.print();
  p.print({tab(19), "CLASS", tab(33), "CLASS", tab(51), "NO OF HOURS", tab(72), "CLASS TIMETABLE"});
  p.print({tab(19), "CODE", tab(33), "NAME", tab(51), "CLASS A WEEK", tab(72), "(MO / AN)"});
  p.print();
  const int classes = countOf(data.nrcolective, capacity::classes);
  for (int k = 1; k <= classes; ++k) {
    p.print(
        {tab(19), k, tab(33), data.numecolective(k), tab(51), data.orecolective(k), tab(72), data.programcolective(k)});
    p.print();
  }
  p.setDocName("classes-table");
  p.endDoc();
}

// Rows run up to nrinstructori; the record count that readInstructorsTable sets, nrinregistrari,
// plays no part here.
void printInstructorsTable(const SchoolData& data, Printer& p) {
  emptyLines(p, 2);
  p.print({"             TEACHERS TABLE"});
  p.print();
  p.print({tab(19), "COD", tab(110), "NR OF HOURS"});
  p.print({tab(19), "CODE", tab(40), "NAME", tab(60), "SUMAMES", tab(83), "SUBJECT", tab(110), "INSTRUCTOR A WEEK"});
  p.print();
  const int instructors = countOf(data.nrinstructori, capacity::instructors);
  for (int i = 1; i <= instructors; ++i) {
    p.print({tab(22), i, tab(40), data.numeinstructori(i), tab(60), data.prenumeinstructori(i), tab(83),
             data.disciplineinstructori(i), tab(110), data.oreinstructori(i)});
    p.print();
  }
  p.setDocName("instructors-table");
  p.endDoc();
}

// Ten entries on an instructor's first line (columns 25 to 115), eleven on each further line
// (25 to 125). The numbers of an entry are printed bare: with the blanks of a printed number an
// entry takes eleven columns, one more than the pitch, and every entry would start a new line.
void printHoursAssignment(const SchoolData& data, Printer& p) {
  emptyLines(p, 2);
  p.print({"                           TABLE OF HOURS  ASSIGNMENT FOR EACH INSTRUCTOR PER CLASS AND PER WEEK"});
  emptyLines(p, 2);
  p.print(
      {"                    instr. code                                                                classes  /  "
       "number of hours "});
  p.print();
  const int instructors = countOf(data.nrinstructori, capacity::instructors);
  const int classes = countOf(data.nrcolective, capacity::classes);
  for (int i = 1; i <= instructors; ++i) {
    // The line stays open for the entries that follow, so an instructor without hours still shows
    // a code.
    p.printOn({tab(15), i});
    int n = 0, offset = 0;
    for (int c = 1; c <= classes; ++c) {
      const int hours = data.repartizareore(i, c);
      if (hours <= 0) continue;
      // The first ten entries have n from 1 to 10 and offset 0, so they start at 15 + 10 = 25. The
      // eleventh resets n to 0 with offset 10, which is column 25 again on a new line; from then
      // on n runs from 0 to 10 before the next break.
      if (++n > 10) {
        n = 0;
        offset = 10;
        p.print();
      }
      p.printOn({tab(15 + offset + 10 * n), numberText(c), "/ ", numberText(hours), " - "});
    }
    // The first call closes the open line of entries, the second leaves a blank line between
    // instructors.
    p.print();
    p.print();
  }
  p.setDocName("hours-assignment-table");
  p.endDoc();
}

void printCouplingsTable(const SchoolData& data, Printer& p) {
  emptyLines(p, 2);
  p.print({"                                          COUPLINGS  TABLE"});
  emptyLines(p, 2);
  p.print({tab(15), "No", tab(25), "Code", tab(41), "Name", tab(55), "Class", tab(67), "instr1", tab(81), "instr2",
           tab(96), "day", tab(111), "Hour1", tab(127), "Hour2"});
  p.print();
  const int records = countOf(data.nrcuplaje.toDouble(), capacity::couplings);
  for (int r = 1; r <= records; ++r) {
    // A record with code 0 is passed over but still counted, so the "No" column shows the record's
    // own position and may have gaps.
    if (data.cuplajcod(r).toDouble() == 0) continue;
    p.print({tab(15), r, tab(25), data.cuplajcod(r).toDouble(), tab(41), data.cuplajnume(r).toText(), tab(55),
             data.cuplajcolectiv(r).toDouble(), tab(67), data.cuplajinstr1(r).toDouble(), tab(81),
             data.cuplajinstr2(r).toDouble(), tab(96), data.cuplajzi(r).toDouble(), tab(111),
             data.cuplajora1(r).toDouble(), tab(127), data.cuplajora2(r).toDouble()});
  }
  p.setDocName("couplings-table");
  p.endDoc();
}

void printOptionalSubjectsTable(const SchoolData& data, Printer& p) {
  emptyLines(p, 2);
  p.print({"                                 OPTIONAL  SUBJECTS  TABLE"});
  emptyLines(p, 2);
  p.print({tab(58), "class code", tab(104), "instructors code"});
  p.printOn({tab(15), "No", tab(24), "code", tab(35), "name"});
  // The seven class columns stand at 46 to 82 and the seven instructor columns at 92 to 128, six
  // apart; the rows below use the same formulas.
  for (int j = 1; j <= 7; ++j) p.printOn({tab(40 + 6 * j), "c" + std::to_string(j)});
  for (int j = 1; j <= 7; ++j) p.printOn({tab(86 + 6 * j), "i" + std::to_string(j)});
  p.print({tab(136), "day", tab(144), "hour1", tab(150), "hour2"});
  p.print();
  const int records = countOf(data.nroptionale.toDouble(), capacity::optionals);
  for (int r = 1; r <= records; ++r) {
    if (data.optionalcod(r).toDouble() == 0) continue;
    // The row is built in pieces on one open line, which only the print with the day and hours
    // closes.
    p.printOn({tab(15), r, tab(24), data.optionalcod(r).toDouble(), tab(35), data.optionalnume(r).toText()});
    for (int j = 1; j <= 7; ++j) p.printOn({tab(40 + 6 * j), data.optionalcolectiv(j)(r).toDouble()});
    for (int j = 1; j <= 7; ++j) p.printOn({tab(86 + 6 * j), data.optionalinstr(j)(r).toDouble()});
    p.print({tab(136), data.optionalzi(r).toDouble(), tab(144), data.optionalora1(r).toDouble(), tab(150),
             data.optionalora2(r).toDouble()});
  }
  p.setDocName("optional-subjects-table");
  p.endDoc();
}

// The text typed in the box is discarded; the call serves only as a pause.
void waitForEnter(Screen& screen) { screen.inputBox("Press Enter", "", "", 9000, 8000); }

}  // namespace kv
