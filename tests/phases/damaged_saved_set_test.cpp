// A damaged saved timetable (a working file cut short or emptied, a field that no longer reads as
// the program writes it, a number beyond its range, a cell code of no instructor, V.txt or W.txt
// disagreeing with L.txt, counts of DI.txt and B.txt that disagree) is refused by every step that
// reads it, phases II, III and IV, the display, both repair windows and the direct changes, with
// the file, record and field named (both files where two disagree), and nothing is written.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/direct_changes.h"
#include "display/timetable_display.h"
#include "phases/phase1/search_state.h"
#include "phases/phase2/phase2.h"
#include "phases/phase3/phase3.h"
#include "phases/phase4/phase4.h"
#include "platform/file_journal.h"
#include "platform/printer.h"
#include "platform/scripted_screen.h"
#include "records/saved_set_check.h"
#include "records/working_files.h"
#include "repair/repair_engine.h"
#include "support/file_digests.h"
#include "support/saved_timetable.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Opening the stream without append truncates the file, so the bytes given become its whole
// content. The binary mode keeps line ends and control bytes such as \x17 exactly as passed.
void writeBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Puts `text` into the field of record r (from 1) at the offset, of the width.
void setField(const fs::path& file, int recordLength, long r, int offset, int width, const std::string& text) {
  // The field is changed by rewriting the whole file with one stretch replaced by another of the
  // same width. A field that lies inside the file therefore leaves its length as it was, and the
  // check meets a wrong value instead of a file cut short.
  std::string bytes = test::bytesOfFile(file);
  std::string field = text;
  // The resize works both ways: a short text is filled with blanks to the field's width, and a
  // longer one loses its end. The text has to fit the field, or the case would write another value
  // than the one its expected message quotes.
  field.resize(static_cast<std::size_t>(width), ' ');
  // Records count from 1 and the offset from the start of the record, so record 1 begins at byte 0
  // and record 7 at six record lengths. A position beyond the end of the file makes replace throw
  // std::out_of_range, so a wrong record number does not pass unseen.
  bytes.replace(static_cast<std::size_t>((r - 1) * recordLength + offset), static_cast<std::size_t>(width), field);
  writeBytes(file, bytes);
}
// L, V, W, X and Y.txt share this one record layout. The sizes in the cases below give its length:
// 30 records of V.txt take 2400 bytes, 80 a record.
void setCell(const fs::path& file, long r, int cell, const std::string& text) {
  setField(file, tipcelule::length, r, tipcelule::offset(cell), tipcelule::width(cell), text);
}
// The record length follows from the size cases: 77 records call for 4004 bytes, which is 52 each.
// Record 1 holds the sizes of the school, and the free days of instructor i stand in record 50 +
// i, so record 53 is the third instructor's.
void setDI(const fs::path& folder, long r, int field, const std::string& text) {
  setField(folder / "DI.txt", tipdi::length, r, tipdi::offset(field), tipdi::width(field), text);
}
// A record here is 12 bytes, as 27 records call for 324. The same record serves two lists: its
// field 1 is the fixed options of the instructor of that number, while field 2 of records 2 to 5
// holds the extension flags and class counts of the shifts.
void setB(const fs::path& folder, long r, int field, const std::string& text) {
  setField(folder / "B.txt", tipb::length, r, tipb::offset(field), tipb::width(field), text);
}
// Returns the cell with its filling blanks, so callers can look at its characters one by one. It
// uses the same position as setField, and what setCell wrote is read back from the same place.
std::string cellText(const fs::path& file, long r, int cell) {
  return test::bytesOfFile(file).substr(static_cast<std::size_t>((r - 1) * tipcelule::length + tipcelule::offset(cell)),
                                        static_cast<std::size_t>(tipcelule::width(cell)));
}
// The number is needed where the expected message must quote what the sample happens to hold,
// since the codes of a built timetable are not written down in this test.
int codeOf(const fs::path& file, long r, int cell) { return static_cast<int>(fieldValue(cellText(file, r, cell))); }

// The small sample after phase I: 5 days, 6 morning and 6 afternoon hours, neither extended;
// 8 morning and 4 afternoon classes; 27 instructors. Every file holds one record a row.
constexpr int kMorningClasses = 8, kAfternoonClasses = 4, kRows = 12;

// One case of damage. `make` runs once on a fresh copy of the saved set, and the text it returns
// is compared with the beginning of the check's problem only, so a case may leave out an ending
// that depends on the sample's contents. The name is kept as a bare pointer, so it must be a
// string literal or live as long as the case.
struct Damage {
  const char* name;
  // Damages the folder and returns the start of what the check says.
  std::function<std::string(const fs::path& folder)> make;
  std::vector<std::string> named;  // the files the problem names, the first one first
};

// For cases whose message is known before the file is touched. The returned function holds its own
// copies of the damage and the text, because it is called long after these parameters are gone.
// Where the message depends on what the file held, flippedByte and anotherLesson work it out while
// they damage it.
std::function<std::string(const fs::path&)> fixed(std::function<void(const fs::path&)> make, std::string problem) {
  return [make, problem](const fs::path& f) {
    make(f);
    return problem;
  };
}
// The size must be below the file's present one: resize_file would lengthen a shorter file with
// zero bytes, which is another kind of damage. The file name is captured as a pointer, so callers
// pass a literal.
std::function<void(const fs::path&)> cutTo(const char* file, std::uintmax_t bytes) {
  return [file, bytes](const fs::path& f) { fs::resize_file(f / file, bytes); };
}
// An emptied file is kept apart from one that is cut short because the check words it differently,
// as \"is empty\" instead of a count of bytes held. The file still exists afterwards.
std::function<void(const fs::path&)> emptied(const char* file) {
  return [file](const fs::path& f) { fs::resize_file(f / file, 0); };
}

// A byte of the first two-digit code of a timetable file changed so that the cell still reads as
// a number: "11" becomes "1\x17", which reads 1.
std::function<std::string(const fs::path&)> flippedByte(const char* file, long records, int columns) {
  // Searches the cells in record order for the first one that suits, as the place of a two-digit
  // code depends on the timetable that was built. The message is made from the record and cell
  // found, so it names the exact place whatever the sample holds.
  return [=](const fs::path& f) -> std::string {
    for (long r = 1; r <= records; ++r)
      for (int c = 1; c <= columns; ++c) {
        const std::string text = cellText(f / file, r, c);
        // The cell must hold a digit 1 to 9, a second digit and then a blank, so codes of one or
        // three digits and empty cells are passed over. With two digits the second can be spoiled
        // while the first still stands as a number: 27 becomes 2 followed by \x17.
        if (text[0] < '1' || text[0] > '9' || text[1] < '0' || text[1] > '9' || text[2] != ' ') continue;
        setCell(f / file, r, c, text.substr(0, 1) + "\x17");
        return std::string(file) + " record " + std::to_string(r) + " cell " + std::to_string(c) + " holds \"" +
               text.substr(0, 1) + "\\x17\", not a number as the program writes one";
      }
    // ADD_FAILURE records the failure but does not leave the function, hence the return after it.
    // The empty text alone would show nothing, since any problem begins with it.
    ADD_FAILURE() << file << " holds no two-digit code";
    return "";
  };
}

// Each file is cut or emptied in turn, and the expected sizes follow from the counts of the
// sample. L.txt needs 5 days of 12 rows at 80 bytes, 4800, and X.txt 27 rows, 2160. DI.txt cut to
// 3000 bytes ends inside record 58, so free days are missing though the sizes in record 1 are
// still there. With the days raised to 6, L.txt would need 5760 bytes and V.txt and W.txt 2880,
// and the blame falls on the count.
std::vector<Damage> sizeDamages() {
  return {
      // The readers read the free days of the 27 instructors, records 51 to 77: the 200 records the
      // save wrote for the conditions table may be cut down to those.
      {"DI.txt cut short",
       fixed(cutTo("DI.txt", 3000),
             "DI.txt holds 3000 bytes, but its record 1 field 2 (27 instructors, whose free days follow record 50) "
             "calls for 4004: the file is cut short"),
       {"DI.txt"}},
      {"DI.txt emptied", fixed(emptied("DI.txt"), "DI.txt is empty while B.txt holds 2400 bytes"), {"DI.txt", "B.txt"}},
      {"B.txt cut short",
       fixed(cutTo("B.txt", 100),
             "B.txt holds 100 bytes, but DI.txt record 1 field 2 (27 instructors, each with fixed options) calls for "
             "324: the file is cut short"),
       {"B.txt", "DI.txt"}},
      {"B.txt emptied",
       fixed(emptied("B.txt"),
             "B.txt is empty, but its records 2 to 5 (the extension flags and class counts of the shifts) call for "
             "60 bytes"),
       {"B.txt"}},
      {"N.txt cut short",
       fixed(cutTo("N.txt", 4800),
             "N.txt holds 4800 bytes, but DI.txt record 1 fields 12 and 1 (200 records of instructors, 12 classes) "
             "call for 9600: the file is cut short"),
       {"N.txt", "DI.txt"}},
      {"N.txt emptied", fixed(emptied("N.txt"), "N.txt is empty, but DI.txt record 1 fields 12 and 1"),
       {"N.txt", "DI.txt"}},
      {"L.txt cut short",
       fixed(cutTo("L.txt", 2400),
             "L.txt holds 2400 bytes, but DI.txt record 1 fields 3, 4 and 1 (5 days of 12 hour rows, 12 classes) "
             "call for 4800: the file is cut short"),
       {"L.txt", "DI.txt"}},
      {"L.txt emptied", fixed(emptied("L.txt"), "L.txt is empty, but DI.txt record 1 fields 3, 4 and 1"),
       {"L.txt", "DI.txt"}},
      {"V.txt cut short",
       fixed(cutTo("V.txt", 1200),
             "V.txt holds 1200 bytes, but DI.txt record 1 fields 3, 8 and 10 and B.txt record 2 field 2 (5 days of 6 "
             "hour rows, 8 classes) call for 2400: the file is cut short"),
       {"V.txt", "DI.txt", "B.txt"}},
      {"V.txt emptied", fixed(emptied("V.txt"), "V.txt is empty, but DI.txt record 1 fields 3, 8 and 10"),
       {"V.txt", "DI.txt"}},
      {"W.txt cut short",
       fixed(cutTo("W.txt", 1200),
             "W.txt holds 1200 bytes, but DI.txt record 1 fields 3, 9 and 11 and B.txt record 3 field 2 (5 days of 6 "
             "hour rows, 4 classes) call for 2400: the file is cut short"),
       {"W.txt", "DI.txt", "B.txt"}},
      {"W.txt emptied", fixed(emptied("W.txt"), "W.txt is empty, but DI.txt record 1 fields 3, 9 and 11"),
       {"W.txt", "DI.txt"}},
      {"X.txt cut short",
       fixed(cutTo("X.txt", 1080),
             "X.txt holds 1080 bytes, but DI.txt record 1 field 2 and B.txt record 4 field 2 (27 instructors, 8 "
             "classes) call for 2160: the file is cut short"),
       {"X.txt", "DI.txt", "B.txt"}},
      {"X.txt emptied", fixed(emptied("X.txt"), "X.txt is empty, but DI.txt record 1 field 2 and B.txt record 4"),
       {"X.txt", "DI.txt", "B.txt"}},
      {"Y.txt cut short", fixed(cutTo("Y.txt", 1080), "Y.txt holds 1080 bytes, but DI.txt record 1 field 2 and B.txt"),
       {"Y.txt", "DI.txt", "B.txt"}},
      {"Y.txt emptied", fixed(emptied("Y.txt"), "Y.txt is empty, but DI.txt record 1 field 2 and B.txt record 5"),
       {"Y.txt", "DI.txt", "B.txt"}},
      // A size raised: every file it measures falls short together, and the size is named.
      {"DI.txt days raised",
       fixed([](const fs::path& f) { setDI(f, 1, 3, "6"); },
             "DI.txt record 1 field 3 (days) holds 6, but L.txt, V.txt, W.txt hold the timetable of 5 days"),
       {"DI.txt", "L.txt", "V.txt", "W.txt"}},
      {"DI.txt instructors raised",
       fixed([](const fs::path& f) { setDI(f, 1, 2, "30"); },
             "DI.txt record 1 field 2 (instructors) holds 30, but X.txt and Y.txt hold the rows of 27 instructors"),
       {"DI.txt", "X.txt", "Y.txt"}},
      // An extension flag set: the shift's file falls short, and agrees with L.txt without it.
      {"B.txt morning extension set",
       fixed([](const fs::path& f) { setB(f, 2, 2, "1"); },
             "B.txt record 2 field 2 (morning extension) holds 1, but V.txt agrees with L.txt as the morning without "
             "an extension row"),
       {"B.txt", "V.txt", "L.txt"}},
      {"B.txt afternoon extension set",
       fixed([](const fs::path& f) { setB(f, 3, 2, "1"); },
             "B.txt record 3 field 2 (afternoon extension) holds 1, but W.txt agrees with L.txt as the afternoon "
             "without an extension row"),
       {"B.txt", "W.txt", "L.txt"}},
  };
}

// Counts that contradict their range or one another while the files keep their lengths. Hour rows
// of 11 fail against 6 morning and 6 afternoon hours, and 13 classes against 8 and 4. A zero lies
// inside the range of the days, 0 to 6, and is refused only because L.txt still holds a timetable.
std::vector<Damage> countDamages() {
  // The text stops before the record number, which depends on where the check finds a lesson in
  // L.txt. It can, since the problem is compared by its beginning.
  const std::string timetable = ", but L.txt holds a timetable: L.txt record ";
  return {
      {"DI.txt days beyond six", fixed([](const fs::path& f) { setDI(f, 1, 3, "9"); },
                                       "DI.txt record 1 field 3 (days) holds 9, outside 0..6"),
       {"DI.txt"}},
      {"DI.txt no days", fixed([](const fs::path& f) { setDI(f, 1, 3, "0"); },
                               "DI.txt record 1 field 3 (days) holds 0" + timetable),
       {"DI.txt", "L.txt"}},
      {"DI.txt no instructors", fixed([](const fs::path& f) { setDI(f, 1, 2, "0"); },
                                      "DI.txt record 1 field 2 (instructors) holds 0" + timetable),
       {"DI.txt", "L.txt"}},
      {"DI.txt no hour rows", fixed([](const fs::path& f) { setDI(f, 1, 4, "0"); },
                                    "DI.txt record 1 field 4 (hour rows a day) holds 0" + timetable),
       {"DI.txt", "L.txt"}},
      {"DI.txt no classes", fixed([](const fs::path& f) { setDI(f, 1, 1, "0"); },
                                  "DI.txt record 1 field 1 (classes) holds 0" + timetable),
       {"DI.txt", "L.txt"}},
      {"DI.txt hour rows", fixed([](const fs::path& f) { setDI(f, 1, 4, "11"); },
                                 "DI.txt record 1: field 4 (hour rows a day) holds 11, but fields 8 and 9 (morning "
                                 "and afternoon hours) add up to 12"),
       {"DI.txt"}},
      {"DI.txt classes", fixed([](const fs::path& f) { setDI(f, 1, 1, "13"); },
                               "DI.txt record 1: field 1 (classes) holds 13, but fields 10 and 11 (morning and "
                               "afternoon classes) add up to 12"),
       {"DI.txt"}},
      {"DI.txt records of the instructors table", fixed([](const fs::path& f) { setDI(f, 1, 12, "777"); },
                                                        "DI.txt record 1 field 12 (records of the instructors "
                                                        "table) holds 777, outside 0..200"),
       {"DI.txt"}},
      {"DI.txt morning hours no longer as written", fixed([](const fs::path& f) { setDI(f, 1, 8, "6\x01"); },
                                                          "DI.txt record 1 field 8 (morning hours) holds \"6\\x01\", "
                                                          "not a number as the program writes one"),
       {"DI.txt"}},
      {"DI.txt free day beyond six", fixed([](const fs::path& f) { setDI(f, 53, 8, "9"); },
                                           "DI.txt record 53 field 8 (free day) holds 9, outside 0..6"),
       {"DI.txt"}},
      {"DI.txt free day no longer as written", fixed([](const fs::path& f) { setDI(f, 53, 8, "2\x17"); },
                                                     "DI.txt record 53 field 8 (free day) holds \"2\\x17\", not a "
                                                     "number as the program writes one"),
       {"DI.txt"}},
      {"B.txt extension flag", fixed([](const fs::path& f) { setB(f, 2, 2, "7"); },
                                     "B.txt record 2 field 2 (morning extension) holds 7, outside 0..1"),
       {"B.txt"}},
      // Once named as DI.txt's morning hours, whose range the flag narrows.
      {"B.txt extension flag far out", fixed([](const fs::path& f) { setB(f, 2, 2, "777"); },
                                             "B.txt record 2 field 2 (morning extension) holds 777, outside 0..1"),
       {"B.txt"}},
      {"B.txt morning classes", fixed([](const fs::path& f) { setB(f, 4, 2, "7"); },
                                      "B.txt record 4 field 2 (morning classes) holds 7, but DI.txt record 1 field 10 "
                                      "holds 8"),
       {"B.txt", "DI.txt"}},
      {"B.txt afternoon classes above DI.txt's", fixed([](const fs::path& f) { setB(f, 5, 2, "5"); },
                                                       "B.txt record 5 field 2 (afternoon classes) holds 5, more "
                                                       "than the 4 of DI.txt record 1 field 11"),
       {"B.txt", "DI.txt"}},
      {"B.txt no afternoon classes", fixed([](const fs::path& f) { setB(f, 5, 2, "0"); },
                                           "B.txt record 5 field 2 (afternoon classes) holds 0, but DI.txt record 1 "
                                           "field 9 gives the afternoon 6 hours"),
       {"B.txt", "DI.txt"}},
      {"B.txt fixed options", fixed([](const fs::path& f) { setB(f, 3, 1, "2"); },
                                    "B.txt record 3 field 1 (fixed options) holds 2, outside 0..1"),
       {"B.txt"}},
  };
}

// Two limits are tried on the timetable cells. 999, 501 and -4 lie outside 0..500. 150, 28 and 200
// lie inside it but name nobody in a school of 27, and 28 is the first such code. Lowering the
// instructors to 20 turns this round: the cells are good and the count is blamed. The hours in
// X.txt and Y.txt have their own range, 0..9999.
std::vector<Damage> codeDamages() {
  // A cell damaged this way involves two files, the one that holds the code and DI.txt, which
  // gives the number of instructors. That is why those cases name both.
  const std::string noInstructor = ", but DI.txt record 1 field 2 gives the school 27 instructors: no cell code names it";
  return {
      {"L.txt code", fixed([](const fs::path& f) { setCell(f / "L.txt", 7, 3, "999"); },
                           "L.txt record 7 cell 3 holds 999, outside 0..500"),
       {"L.txt"}},
      {"V.txt code", fixed([](const fs::path& f) { setCell(f / "V.txt", 2, 8, "-4"); },
                           "V.txt record 2 cell 8 holds -4, outside 0..500"),
       {"V.txt"}},
      {"W.txt code", fixed([](const fs::path& f) { setCell(f / "W.txt", 30, 4, "501"); },
                           "W.txt record 30 cell 4 holds 501, outside 0..500"),
       {"W.txt"}},
      {"L.txt code of no instructor", fixed([](const fs::path& f) { setCell(f / "L.txt", 7, 3, "150"); },
                                            "L.txt record 7 cell 3 holds 150" + noInstructor),
       {"L.txt", "DI.txt"}},
      {"V.txt code of no instructor", fixed([](const fs::path& f) { setCell(f / "V.txt", 4, 5, "28"); },
                                            "V.txt record 4 cell 5 holds 28" + noInstructor),
       {"V.txt", "DI.txt"}},
      {"W.txt code of no instructor", fixed([](const fs::path& f) { setCell(f / "W.txt", 9, 1, "200"); },
                                            "W.txt record 9 cell 1 holds 200" + noInstructor),
       {"W.txt", "DI.txt"}},
      // Instructors 21 to 27 teach in many cells: the count is what is out of place.
      {"DI.txt instructors lowered", fixed([](const fs::path& f) { setDI(f, 1, 2, "20"); },
                                           "DI.txt record 1 field 2 (instructors) holds 20, but L.txt names "),
       {"DI.txt", "L.txt"}},
      {"X.txt count", fixed([](const fs::path& f) { setCell(f / "X.txt", 3, 1, "-1"); },
                            "X.txt record 3 cell 1 holds -1, outside 0..9999"),
       {"X.txt"}},
      {"X.txt count no longer as written", fixed([](const fs::path& f) { setCell(f / "X.txt", 3, 1, "1x"); },
                                                 "X.txt record 3 cell 1 holds \"1x\", not a number as the program "
                                                 "writes one"),
       {"X.txt"}},
      {"Y.txt count", fixed([](const fs::path& f) { setCell(f / "Y.txt", 27, 4, "-2"); },
                            "Y.txt record 27 cell 4 holds -2, outside 0..9999"),
       {"Y.txt"}},
      {"Y.txt count with a leading zero", fixed([](const fs::path& f) { setCell(f / "Y.txt", 2, 1, "01"); },
                                                "Y.txt record 2 cell 1 holds \"01\", not a number as the program "
                                                "writes one"),
       {"Y.txt"}},
  };
}

// A cell of `file` given another instructor's code; `problem` says what the check then says,
// from the code the cell held (`was`) and holds (`now`).
Damage anotherLesson(const char* name, const char* file, long r, int cell, std::vector<std::string> named,
                     std::function<std::string(int was, int now)> problem) {
  // Makes a disagreement that no range check can catch: the new code is a valid instructor's in
  // the sample, so only the comparison of the shift's file with L.txt finds it.
  return {name,
          [=](const fs::path& f) {
            // The old code is read before the cell is overwritten, as the message quotes both and
            // the file no longer holds it afterwards.
            const int was = codeOf(f / file, r, cell);
            // The new code must differ from the old or there would be no damage. A cell holding 1
            // gets 2, and any other, an empty one included, gets 1.
            const int now = was == 1 ? 2 : 1;
            setCell(f / file, r, cell, std::to_string(now));
            return problem(was, now);
          },
          named};
}

std::vector<Damage> agreementDamages() {
  auto n = [](int v) { return std::to_string(v); };
  return {
      // Day 1, hour 2 of class 3: V.txt and L.txt record 2.
      anotherLesson("V.txt cell differs from L.txt", "V.txt", 2, 3, {"V.txt", "L.txt"},
                    [n](int was, int now) {
                      // V.txt was changed here, so it holds the new code and L.txt the old one.
                      return "V.txt record 2 cell 3 holds " + n(now) +
                             ", but L.txt record 2 cell 3, the same hour (day 1, hour row 2, class 3), holds " + n(was);
                    }),
      // Day 1, afternoon hour 1 of class 10: W.txt record 1 cell 2, L.txt record 7 cell 10.
      anotherLesson("W.txt cell differs from L.txt", "W.txt", 1, 2, {"W.txt", "L.txt"},
                    [n](int was, int now) {
                      return "W.txt record 1 cell 2 holds " + n(now) +
                             ", but L.txt record 7 cell 10, the same hour (day 1, hour row 7, class 10), holds " +
                             n(was);
                    }),
      anotherLesson("L.txt cell of a morning class differs", "L.txt", 3, 4, {"V.txt", "L.txt"},
                    [n](int was, int now) {
                      // Here L.txt was changed, so the codes change places: V.txt still holds the
                      // old one. The check cannot tell which file is wrong and begins with the
                      // shift's file either way, which is why V.txt is the first name in this case
                      // as well.
                      return "V.txt record 3 cell 4 holds " + n(was) +
                             ", but L.txt record 3 cell 4, the same hour (day 1, hour row 3, class 4), holds " + n(now);
                    }),
      // Day 2, hour 10 of class 11: L.txt record 22, W.txt record 10 (day 2, afternoon hour 4).
      anotherLesson("L.txt cell of an afternoon class differs", "L.txt", 22, 11, {"W.txt", "L.txt"},
                    [n](int was, int now) {
                      // The same exchange for the afternoon: the changed cell is in L.txt, yet the
                      // message begins with the place in W.txt that corresponds to it.
                      return "W.txt record 10 cell 3 holds " + n(was) +
                             ", but L.txt record 22 cell 11, the same hour (day 2, hour row 10, class 11), holds " +
                             n(now);
                    }),
      {"V.txt byte that still reads as a number", flippedByte("V.txt", 30, kMorningClasses), {"V.txt"}},
      {"W.txt byte that still reads as a number", flippedByte("W.txt", 30, kAfternoonClasses), {"W.txt"}},
      {"L.txt byte that still reads as a number", flippedByte("L.txt", 5 * kRows, kMorningClasses + kAfternoonClasses),
       {"L.txt"}},
  };
}

// The medium sample after phase I: 5 days, 6 morning and 6 afternoon hours; 20 morning and 10
// afternoon classes, so that V.txt and X.txt fill their records to the last cell and L.txt holds
// each row in two records; 57 instructors, some with free days; a group of three instructors. A
// damage in the first and in the last field of every list the check walks.
std::vector<Damage> firstAndLastDamages() {
  // With 30 classes and 20 cells to a record, each hour row of L.txt takes two records, the second
  // for classes 21 to 30. Day 5, row 6 is the 54th row, so its records are 107 and 108, and class
  // 20 is the last cell of 107. Day 5, row 12 is the 60th, records 119 and 120, and class 30 is
  // cell 10 of 120. The expected places below rest on this count.
  auto n = [](int v) { return std::to_string(v); };
  return {
      // The fixed options of each instructor, B.txt records 1 to 57.
      {"B.txt fixed options of the first instructor", fixed([](const fs::path& f) { setB(f, 1, 1, "2"); },
                                                            "B.txt record 1 field 1 (fixed options) holds 2, outside "
                                                            "0..1"),
       {"B.txt"}},
      {"B.txt fixed options of the last instructor", fixed([](const fs::path& f) { setB(f, 57, 1, "2"); },
                                                           "B.txt record 57 field 1 (fixed options) holds 2, outside "
                                                           "0..1"),
       {"B.txt"}},
      // The six free-day fields of each instructor, DI.txt records 51 to 107, fields 7 to 12.
      {"DI.txt first free-day field of the first instructor", fixed([](const fs::path& f) { setDI(f, 51, 7, "9"); },
                                                                    "DI.txt record 51 field 7 (free day) holds 9, "
                                                                    "outside 0..6"),
       {"DI.txt"}},
      {"DI.txt sixth free-day field of the last instructor", fixed([](const fs::path& f) { setDI(f, 107, 12, "9"); },
                                                                   "DI.txt record 107 field 12 (free day) holds 9, "
                                                                   "outside 0..6"),
       {"DI.txt"}},
      // The groups, DI.txt records 2 to 49 (a save writes all 48, the school's group first): the
      // ten member fields of each, fields 2 to 11, and its limit.
      {"DI.txt first member field of the first group", fixed([](const fs::path& f) { setDI(f, 2, 2, "201"); },
                                                             "DI.txt record 2 field 2 (group member) holds 201, "
                                                             "outside 0..200"),
       {"DI.txt"}},
      {"DI.txt tenth member field of the last group", fixed([](const fs::path& f) { setDI(f, 49, 11, "201"); },
                                                            "DI.txt record 49 field 11 (group member) holds 201, "
                                                            "outside 0..200"),
       {"DI.txt"}},
      {"DI.txt limit of the last group no longer as written",
       fixed([](const fs::path& f) { setDI(f, 49, 12, "2\x17"); },
             "DI.txt record 49 field 12 (group limit) holds \"2\\x17\", not a number as the program writes one"),
       {"DI.txt"}},
      // The cells of the timetable and hours files: the first, the last of a full record, the
      // last of the file.
      {"L.txt first cell", fixed([](const fs::path& f) { setCell(f / "L.txt", 1, 1, "999"); },
                                 "L.txt record 1 cell 1 holds 999, outside 0..500"),
       {"L.txt"}},
      {"L.txt last cell of a full record", fixed([](const fs::path& f) { setCell(f / "L.txt", 119, 20, "999"); },
                                                 "L.txt record 119 cell 20 holds 999, outside 0..500"),
       {"L.txt"}},
      {"L.txt last cell", fixed([](const fs::path& f) { setCell(f / "L.txt", 120, 10, "999"); },
                                "L.txt record 120 cell 10 holds 999, outside 0..500"),
       {"L.txt"}},
      {"V.txt last cell", fixed([](const fs::path& f) { setCell(f / "V.txt", 30, 20, "-4"); },
                                "V.txt record 30 cell 20 holds -4, outside 0..500"),
       {"V.txt"}},
      {"W.txt last cell", fixed([](const fs::path& f) { setCell(f / "W.txt", 30, 10, "501"); },
                                "W.txt record 30 cell 10 holds 501, outside 0..500"),
       {"W.txt"}},
      {"X.txt first cell", fixed([](const fs::path& f) { setCell(f / "X.txt", 1, 1, "-1"); },
                                 "X.txt record 1 cell 1 holds -1, outside 0..9999"),
       {"X.txt"}},
      {"X.txt last cell", fixed([](const fs::path& f) { setCell(f / "X.txt", 57, 20, "-1"); },
                                "X.txt record 57 cell 20 holds -1, outside 0..9999"),
       {"X.txt"}},
      {"Y.txt last cell", fixed([](const fs::path& f) { setCell(f / "Y.txt", 57, 10, "-2"); },
                                "Y.txt record 57 cell 10 holds -2, outside 0..9999"),
       {"Y.txt"}},
      // The last hour of each shift against L.txt: day 5, the shift's hour 6, its last class.
      anotherLesson("V.txt last cell differs from L.txt", "V.txt", 30, 20, {"V.txt", "L.txt"},
                    [n](int was, int now) {
                      return "V.txt record 30 cell 20 holds " + n(now) +
                             ", but L.txt record 107 cell 20, the same hour (day 5, hour row 6, class 20), holds " +
                             n(was);
                    }),
      anotherLesson("W.txt last cell differs from L.txt", "W.txt", 30, 10, {"W.txt", "L.txt"},
                    [n](int was, int now) {
                      // Class 30 is the tenth afternoon class, after 20 of the morning, so cell 10
                      // of W.txt and cell 10 of the row's second record in L.txt are the same
                      // lesson.
                      return "W.txt record 30 cell 10 holds " + n(now) +
                             ", but L.txt record 120 cell 10, the same hour (day 5, hour row 12, class 30), holds " +
                             n(was);
                    }),
      // The first hour: day 1, hour 1 of class 1.
      anotherLesson("V.txt first cell differs from L.txt", "V.txt", 1, 1, {"V.txt", "L.txt"},
                    [n](int was, int now) {
                      return "V.txt record 1 cell 1 holds " + n(now) +
                             ", but L.txt record 1 cell 1, the same hour (day 1, hour row 1, class 1), holds " + n(was);
                    }),
  };
}

// The parameter is the name of a group of damages, not a single damage, so a test runs through a
// whole list. The saved samples are shared through a static map and must stay undamaged: the tests
// copy them and damage the copies.
class DamagedSavedSet : public ::testing::TestWithParam<const char*> {
 protected:
  // Destroys the temporary folders when the last test of the suite has run. Otherwise the static
  // map would hold them until the program ends.
  static void TearDownTestSuite() { saved_.clear(); }
  // The sample school saved after phase I, made once for the tests that use it.
  static fs::path saved(const std::string& school) {
    // The subscript adds an empty pointer for a school not asked for before, and the reference
    // lets the new folder be stored in the map itself. A later call for the same school finds it
    // and skips the slow save.
    std::unique_ptr<test::TempFolder>& folder = saved_[school];
    if (!folder) {
      folder = std::make_unique<test::TempFolder>();
      test::makeSavedTimetable(school, folder->path(), "5", "");
    }
    return folder->path();
  }
  // Gives back a maker of programs, not a program, because the readers need their tables loaded by
  // different routes. The tables come from the undamaged set, so a refusal later comes from the
  // reader's own check and not from the loading. The school is captured by value, since the maker
  // outlives this call.
  static std::function<std::unique_ptr<Program>(std::int16_t)> loaded(const std::string& school) {
    return [school](std::int16_t stare) {
      auto p = std::make_unique<Program>();
      p->folder = saved(school);
      test::loadTablesForRoute(*p, stare);
      return p;
    };
  }
  // Inline lets the static member be defined inside the class, with no separate definition after
  // it.
  static inline std::map<std::string, std::unique_ptr<test::TempFolder>> saved_;
};

// Every reader of the saved set on a copy damaged as the case says: refused with the same problem,
// and the folder as it was.
void expectRefusedByEveryReader(const std::vector<Damage>& damages, const fs::path& saved,
                                const std::function<std::unique_ptr<Program>(std::int16_t)>& loaded) {
  // The programs are loaded once and serve all the damages of the group; only their folder is
  // changed from case to case. `display` is used by the display, both repair windows and the
  // direct changes, which share one route.
  const std::unique_ptr<Program> phase2 = loaded(starefaza2), phase3 = loaded(starefaza3), phase4 = loaded(starefaza4),
                                 display = loaded(stareafisare);
  // The sample has to be sound to begin with, or the refusals below would prove nothing about the
  // damage. A failure here leaves the function before any case is run.
  ASSERT_EQ(checkSavedSet(saved).state, SavedSetCheck::State::Sound) << checkSavedSet(saved).problem;

  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    // A new folder for each damage, so that no case sees what an earlier one spoiled.
    test::TempFolder folder;
    fs::copy(saved, folder.path(), fs::copy_options::recursive);
    const std::string problem = d.make(folder.path());
    const SavedSetCheck check = checkSavedSet(folder.path());
    // A damage the check does not notice ends the whole group here, as there would be no problem
    // text to hold the readers to.
    ASSERT_TRUE(check.damaged());
    // rfind with position 0 looks only at the beginning of the text, so this asks whether the
    // problem starts with the expected words. The whole problem is printed if it does not.
    EXPECT_EQ(check.problem.rfind(problem, 0), 0u) << check.problem;
    EXPECT_EQ(check.problem.rfind(d.named.front(), 0), 0u) << "the problem names the file first: " << check.problem;
    for (const std::string& file : d.named) EXPECT_NE(check.problem.find(file), std::string::npos) << file;
    // The phases wrap the check's text in this sentence and its full stop, while the windows show
    // the bare problem under headings of their own. Both forms are built from the same check, so a
    // reader that found another fault first would fail.
    const std::string refusal = "The saved timetable cannot be used: " + check.problem + ".";
    // Taken after the damage, so that what is compared is the readers' doing alone.
    const std::map<std::string, std::string> before = test::bytesOfFiles(folder.path());

    // Each reader on the damaged folder: told why, and the folder as it was.
    auto reader = [&](const char* who, const std::function<void()>& read) {
      SCOPED_TRACE(who);
      read();
      const std::map<std::string, std::string> after = test::bytesOfFiles(folder.path());
      // This loop finds files that were added or altered, a journal included. It cannot see one
      // that was deleted, which is left to the comparison of the counts after it.
      for (const auto& [name, bytes] : after) {
        const auto was = before.find(name);
        EXPECT_TRUE(was != before.end() && was->second == bytes) << name << " written; nothing may be, no journal left";
      }
      EXPECT_EQ(after.size(), before.size()) << "a file went";
    };
    // Phase II refuses by throwing, so a plain return is the failure. The folder is set anew
    // because the program last pointed at the copy of the previous damage, and the files are
    // closed afterwards so that none stays open on this one.
    reader("phase II", [&] {
      phase2->folder = folder.path();
      phase2->results.modfaza2 = 3;
      ScriptedScreen screen;
      try {
        runPhase2(*phase2, screen);
        ADD_FAILURE() << "phase II ran";
      } catch (const WorkingFileError& e) {
        EXPECT_EQ(std::string(e.what()), refusal);
      }
      phase2->files.closeAll();
    });
    // Phase III does not let the error out: it reports failure in its result and prints the
    // refusal after its own opening words, so the screen is searched instead of an exception being
    // caught.
    reader("phase III", [&] {
      phase3->folder = folder.path();
      phase3->results.modferestre = 3;
      ScriptedScreen screen;
      EXPECT_TRUE(runPhase3(*phase3, screen).failed);
      EXPECT_TRUE(screen.printed("   Phase III stopped: " + refusal)) << screen.text();
      phase3->files.closeAll();
    });
    reader("phase IV", [&] {
      phase4->folder = folder.path();
      auto run = std::make_unique<Phase4Run>();
      auto search = std::make_unique<SearchState>();
      ScriptedScreen screen;
      // No answer is queued on the screen, so a phase that went past the check to its first
      // question would raise UnansweredInput. That is not caught here and fails the test as well.
      try {
        buildContinuation(*phase4, *run, *search, screen);
        ADD_FAILURE() << "phase IV reloaded the timetable";
      } catch (const WorkingFileError& e) {
        EXPECT_EQ(std::string(e.what()), refusal);
      }
      phase4->files.closeAll();
    });
    reader("display", [&] {
      display->folder = folder.path();
      ScriptedScreen screen;
      RecordingPrinter printer;
      // The single empty answer is the Enter that closes the notice. A display that went on to ask
      // something more would find no answer left.
      screen.answers({""});
      TimetableDisplay(*display, screen, printer).run(5);
      EXPECT_TRUE(screen.printed("   The saved timetable cannot be shown:")) << screen.text();
      EXPECT_TRUE(screen.printed("   " + check.problem)) << screen.text();
      display->files.closeAll();
    });
    // Both modes are refused by the same check at the start. The engine prints nothing here: it
    // returns Refused and keeps the bare problem, without the sentence the phases put around it.
    for (RepairMode mode : {RepairMode::Resolve, RepairMode::Reduce})
      reader(mode == RepairMode::Resolve ? "resolve window" : "reduce window", [&] {
        display->folder = folder.path();
        WorkingFiles wf(*display);
        RepairEngine engine(mode, *display, wf);
        EXPECT_EQ(engine.start(1), RepairEngine::Start::Refused);
        EXPECT_EQ(engine.problem(), check.problem);
      });
    // The heading says changed where the display says shown, and the problem is looked for without
    // the display's three leading blanks.
    reader("direct changes", [&] {
      display->folder = folder.path();
      ScriptedScreen screen;
      screen.answers({""});
      DirectChanges(*display, screen).run();
      EXPECT_TRUE(screen.printed("The saved timetable cannot be changed:")) << screen.text();
      EXPECT_TRUE(screen.printed(check.problem)) << screen.text();
      display->files.closeAll();
    });
  }
}

// The damages in groups, each group a test of its own, so that they run side by side.
std::vector<Damage> damagesOf(const std::string& group) {
  // The names must match those given to the suite below. Agreement has no line of its own and is
  // what remains, so a new group needs a line here as well as its name there, or it would run the
  // agreement cases a second time.
  if (group == "Sizes") return sizeDamages();
  if (group == "Counts") return countDamages();
  if (group == "Codes") return codeDamages();
  if (group == "FirstAndLast") return firstAndLastDamages();
  return agreementDamages();
}

TEST_P(DamagedSavedSet, IsRefusedByEveryReaderWithTheFileNamedAndNothingWritten) {
  // The parameter is made a string because == on two character pointers would compare addresses.
  // The school has to fit the group, as the records, cells and counts in the expected messages
  // belong to one sample: the first and last cases count on 57 instructors and 30 classes, the
  // others on 27 and 12.
  const std::string school = std::string(GetParam()) == "FirstAndLast" ? "medium" : "small";
  expectRefusedByEveryReader(damagesOf(GetParam()), saved(school), loaded(school));
}

// Each name becomes a separate test that can be run alone or beside the others.
INSTANTIATE_TEST_SUITE_P(Damages, DamagedSavedSet,
                         ::testing::Values("Sizes", "Counts", "Codes", "Agreement", "FirstAndLast"));

// A step that a killed process left unfinished is undone before a reader looks at the set.
TEST(DamagedSavedSetJournal, AJournalLeftBehindIsPlayedBackBeforeTheCheck) {
  // Plays a step that was stopped halfway: the journal holds the old bytes of L.txt, the file is
  // then cut, and nothing ends the step. The set must come back whole through the check that
  // readers use.
  test::TempFolder saved;
  test::makeSavedTimetable("small", saved.path(), "5", "");
  test::TempFolder folder;
  fs::copy(saved.path(), folder.path(), fs::copy_options::recursive);
  const auto before = test::sha256OfFiles(folder.path());
  {
    // The bytes are read and handed to the journal before the file is cut. In the other order the
    // journal would keep the 100 bytes, and playing it back would restore the damage.
    FileJournal journal(folder.path(), {{"L.txt", test::bytesOfFile(folder.path() / "L.txt")}});
    fs::resize_file(folder.path() / "L.txt", 100);
  }
  // The plain check only looks, so it still sees L.txt at 100 bytes where 4800 are called for.
  // This shows that the damage is real before the next line undoes it.
  ASSERT_TRUE(checkSavedSet(folder.path()).damaged());
  // This check plays the journal back first and then judges the set, so the same folder that was
  // damaged a line earlier is now sound.
  EXPECT_EQ(checkSavedSetBeforeReading(folder.path()).state, SavedSetCheck::State::Sound);
  // The digests were taken before the journal was made, so a sound verdict is not enough: the
  // contents must be the same as they were then.
  EXPECT_EQ(test::sha256OfFiles(folder.path()), before);
}

}  // namespace
}  // namespace kv
