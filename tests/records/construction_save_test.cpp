/*
 * Saves schools built in memory and checks the working files they leave, first record by record
 * and then through the functions that read them back. Each test fills a School, changes the
 * counts, flags or texts it is about, and passes it to the fixture's save, which derives the shift
 * counts and extension flags from the data at that moment; changes must therefore come before the
 * save. The expected cells are computed from the same formulas that filled the school, so a lesson
 * stored under the wrong day, row or class is noticed.
 */
#include "records/construction_save.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "records/general_files.h"
#include "records/timetable_files.h"
#include "records_fixture.h"

namespace kv {
namespace {

// A school built in memory: `morning` classes "DI" then `afternoon` classes "DA", instructors
// with names, hours left unplaced and conditions, and a timetable whose every cell holds a code
// that tells its day, row and class apart.
struct School {
  SchoolData data;
  TimetableMatrix timetable = makeTimetableMatrix();
  // Written to nep.txt only when result() passes a pointer to it, which it does for the letter
  // 'Y'.
  NepValues nep{3, 4, "6"};

  // The record counts start equal to the number of instructors and both shifts start without
  // extension; a test that needs other values overwrites them before saving.
  School(int morning, int afternoon, int days, int morningHours, int afternoonHours, int instructors) {
    data.nrcolective = static_cast<Integer>(morning + afternoon);
    data.nrzile = static_cast<Integer>(days);
    data.nroredi = static_cast<Integer>(morningHours);
    data.nroreda = static_cast<Integer>(afternoonHours);
    data.nrinstructori = static_cast<Integer>(instructors);
    data.nrinregistrari = static_cast<Integer>(instructors);
    data.nrconditii1 = static_cast<Integer>(instructors);
    data.zonextdi = data.zonextda = "N";
    for (int c = 1; c <= data.nrcolective; ++c) {
      data.programcolective(c) = c <= morning ? "DI" : "DA";
      data.numecolective(c) = "C" + std::to_string(c);
    }
    for (int i = 1; i <= instructors; ++i) {
      data.numeinstructori(i) = "Name" + std::to_string(i);
      data.prenumeinstructori(i) = "First" + std::to_string(i);
      data.disciplineinstructori(i) = "Subject" + std::to_string(i);
      data.optiunifixe(i) = "N";
      for (int d = 1; d <= 6; ++d) data.zilelibere(i, d) = "N";
      // Hours run from 0 to 6 and differ between neighbouring classes and neighbouring
      // instructors: instructor 1 has 4 for class 1 and 5 for class 2, instructor 2 has 0 for
      // class 1. A value shifted by one place therefore fails.
      for (int c = 1; c <= data.nrcolective; ++c) data.repartizareore(i, c) = static_cast<Integer>((i * 3 + c) % 7);
    }
    // Filled beyond the size of the school, so a "0" found after the last class must come from the
    // save and not from an empty part of the matrix.
    for (int d = 1; d <= 6; ++d)
      for (int h = 0; h <= 15; ++h)
        for (int c = 0; c <= 83; ++c) timetable(d, h, c) = static_cast<Integer>(code(d, h, c));
  }
  // Gives 1 to 499, so a code fits a cell of four characters and is never mistaken for the "0" of
  // padding. Day 2, row 3, class 20: 262 + 111 + 60 = 433, and the code is 434.
  static int code(int d, int h, int c) { return (d * 131 + h * 37 + c * 3) % 499 + 1; }

  // The result points into this School, which must outlive its use. The class counts and extension
  // flags are worked out on each call. Any letter other than 'Y' leaves nep null.
  ConstructionResult result(char yes = 'Y') const {
    ConstructionResult r;
    r.matricelucru = &timetable;
    r.classes = countShiftClasses(data);
    r.extendedMorning = extendedTimetable(data.zonextdi);
    r.extendedAfternoon = extendedTimetable(data.zonextda);
    r.yesLetter = yes;
    r.nep = yes == 'Y' ? &nep : nullptr;
    return r;
  }
};

class ConstructionSaveTest : public test::RecordsTest {
 protected:
  // The saver and its WorkingFiles are local, so both are destroyed before a test looks at the
  // files.
  void save(School& s, char yes = 'Y') {
    WorkingFiles wf(program);
    ConstructionSaver saver(wf);
    saver.save(s.data, s.result(yes));
  }
  std::string cellText(int value) const {
    std::string t = std::to_string(value);
    t.resize(4, ' ');
    return t;
  }
};

// The record and the cell of a class in the grid files, for schools of 20 to 80 classes.
TEST_F(ConstructionSaveTest, GridRecordsOfWholeBlocksOfTwentyClasses) {
  // A row of the timetable takes one record per block of twenty classes, and rows follow each
  // other day by day. With 45 classes there are 3 blocks, so day 2, row 3 is the sixth row and
  // ends at record 6 * 3 = 18; class 45 is in cell 45 - 40 = 5. In the last case class 45 of day
  // 2, row 5 is in record (5 + 4) * 3 + 3 = 30.
  struct Case {
    int morning, afternoon;
    WorkingFile file;
    int day, row, column;  // a cell of the file
    long record;
    int field;
    long records;  // records of the file
  } cases[] = {
      {20, 0, WorkingFile::L, 2, 3, 20, 6, 20, 6},
      {21, 0, WorkingFile::L, 1, 1, 21, 2, 1, 12},
      {40, 0, WorkingFile::V, 2, 3, 40, 12, 20, 12},
      {45, 0, WorkingFile::L, 2, 3, 45, 18, 5, 18},
      {80, 0, WorkingFile::L, 1, 2, 62, 8, 2, 24},
      {25, 20, WorkingFile::V, 1, 2, 25, 4, 5, 12},  // V: classes 1..25, two records a row
      {25, 20, WorkingFile::W, 2, 1, 20, 3, 20, 4},  // W: classes 26..45, one record a row
      {25, 20, WorkingFile::L, 2, 5, 45, 30, 5, 30},
  };
  for (const Case& c : cases) {
    // A new folder for each case, since records left by a larger school would spoil the count of a
    // smaller one.
    test::TempFolder fresh;
    program.folder = fresh.path();
    auto s = std::make_unique<School>(c.morning, c.afternoon, 2, 3, c.afternoon ? 2 : 0, 4);
    save(*s);
    SCOPED_TRACE(std::string(workingFileInfo(c.file).name) + " of " + std::to_string(c.morning) + "+" +
                 std::to_string(c.afternoon) + " classes");
    EXPECT_EQ(recordsOf(c.file), c.records);
    // W.txt numbers its rows and columns from the start of the afternoon. After 3 morning rows and
    // 25 morning classes, its row 1 and column 20 are row 4 and class 45 of the whole timetable.
    const int wholeRow = c.file == WorkingFile::W ? 3 + c.row : c.row;
    const int cls = c.file == WorkingFile::W ? c.morning + c.column : c.column;
    EXPECT_EQ(cell(c.file, c.record, c.field), cellText(School::code(c.day, wholeRow, cls)));
    // The cells after the last class of the row's last block hold "0".
    const int columns = c.file == WorkingFile::L   ? c.morning + c.afternoon
                        : c.file == WorkingFile::V ? c.morning
                                                   : c.afternoon;
    const int nb = blocksForColumns(columns);
    // For 45 columns nb is 3 and the padding is cells 6 to 20 of record 3. For 20 or 40 columns
    // the loop starts at 21 and checks nothing.
    for (int k = columns - (nb - 1) * 20 + 1; k <= 20; ++k) EXPECT_EQ(cell(c.file, nb, k), "0   ") << k;
  }
}

TEST_F(ConstructionSaveTest, AShiftWithoutClassesKeepsItsTimetableAndGetsZeroHours) {
  // Content that no save would produce, so both a rewrite and a truncation of W.txt would show.
  writeFile(WorkingFile::W, std::string(80, 'w'));
  auto s = std::make_unique<School>(25, 0, 2, 3, 0, 3);
  save(*s);
  EXPECT_EQ(fileBytes(WorkingFile::W), std::string(80, 'w'));
  // A shift without classes still counts one block of hours per instructor, here 3 records of
  // twenty zeros.
  EXPECT_EQ(recordsOf(WorkingFile::Y), 3);
  EXPECT_EQ(fileBytes(WorkingFile::Y), [] {
    std::string r;
    for (int k = 0; k < 60; ++k) r += "0   ";
    return r;
  }());
}

// A last class of neither shift (phase I takes any shift text) counts as no afternoon class, yet
// the afternoon files run on to the last class of the school, with as many records a row as
// DI.txt tells their readers, so its lessons and hours are not lost there.
TEST_F(ConstructionSaveTest, AClassOfNeitherShiftIsKeptInTheAfternoonFiles) {
  // In the second case 20 classes count as afternoon, which would need one record a row, but the
  // columns run to 21 and need two.
  struct Case {
    int morning, afternoon;  // the last of the "afternoon" classes is of neither shift
    long recordsPerRow;
  } cases[] = {{2, 2, 1}, {1, 21, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.afternoon) + " classes after the morning");
    test::TempFolder fresh;
    program.folder = fresh.path();
    auto s = std::make_unique<School>(c.morning, c.afternoon, 1, 2, 2, 3);
    const int last = c.morning + c.afternoon;
    s->data.programcolective(last) = "Mo";
    // Makes sure the school really has the uncounted class; otherwise the checks below would prove
    // nothing.
    ASSERT_EQ(s->result().classes.afternoon, c.afternoon - 1);
    save(*s);
    WorkingFiles wf(program);
    const SavedSizes sizes = readSavedSizes(wf);
    EXPECT_EQ(recordsOf(WorkingFile::W), 2 * c.recordsPerRow);
    // Y.txt keeps the blocks of the afternoon classes, as its readers count them (B.txt), and
    // within them runs on to the last class.
    EXPECT_EQ(recordsOf(WorkingFile::Y), 3);
    for (int k = 1; k <= c.afternoon; ++k)
      for (int row = 1; row <= 2; ++row) {
        // The place comes from the sizes read back from the saved files, so this also checks that
        // the readers look where the saver wrote.
        const CellPlace p = sizes.grid(WorkingFile::W).locate(1, row, k);
        ASSERT_EQ(cell(WorkingFile::W, p.record, p.field), cellText(School::code(1, 2 + row, c.morning + k)))
            << "column " << k << " row " << row;
      }
    // With 21 columns Y.txt has only the one block of the 20 counted classes, so the last class
    // has no cell there.
    if (c.afternoon <= 20)
      for (int i = 1; i <= 3; ++i) {
        const CellPlace p = sizes.hours(Shift::Afternoon).locate(i, c.afternoon);
        EXPECT_EQ(cell(WorkingFile::Y, p.record, p.field), cellText(s->data.repartizareore(i, last)));
      }
  }
}

TEST_F(ConstructionSaveTest, HoursFilesByInstructorAndBlock) {
  // 12 instructors, 30 morning and 12 afternoon classes.
  auto s = std::make_unique<School>(30, 12, 1, 2, 2, 12);
  save(*s);
  // Records are instructors times blocks: 30 morning classes need 2 blocks (24), 12 afternoon
  // classes 1 (12), and all 42 together 3 (36). Block b of instructor i is record (i - 1) * blocks
  // + b, so instructor 7's second block in X.txt is 6 * 2 + 2 = 14.
  EXPECT_EQ(recordsOf(WorkingFile::X), 24);
  EXPECT_EQ(recordsOf(WorkingFile::Y), 12);
  EXPECT_EQ(recordsOf(WorkingFile::A), 36);
  auto hours = [&](int i, int c) { return cellText(s->data.repartizareore(i, c)); };
  // X.txt record 14: instructor 7's classes 21..30, then "0".
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(cell(WorkingFile::X, 14, k), hours(7, 20 + k));
  for (int k = 11; k <= 20; ++k) EXPECT_EQ(cell(WorkingFile::X, 14, k), "0   ");
  EXPECT_EQ(cell(WorkingFile::X, 13, 1), hours(7, 1));
  // Y.txt record 7: instructor 7's classes 31..42 in cells 1..12.
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(cell(WorkingFile::Y, 7, k), hours(7, 30 + k));
  for (int k = 13; k <= 20; ++k) EXPECT_EQ(cell(WorkingFile::Y, 7, k), "0   ");
  EXPECT_EQ(cell(WorkingFile::A, 36, 2), hours(12, 42));
  EXPECT_EQ(cell(WorkingFile::A, 36, 3), "0   ");
}

TEST_F(ConstructionSaveTest, ExtendedShiftsTakeTheirExtraRow) {
  // With 5 morning and 6 afternoon hours, an extended morning also takes row 6, the first of the
  // afternoon, and an extended afternoon starts one row early, at row 5. The extra row is shared
  // between the shifts, so L.txt stays at 5 + 6 = 11 rows. The flag is accepted in either case.
  struct Case {
    const char *zonextdi, *zonextda;
    int vRows, wRows, wFirstRow;
  } cases[] = {{"D", "N", 6, 6, 6}, {"N", "d", 5, 7, 5}, {"N", "N", 5, 6, 6}};
  for (const Case& c : cases) {
    test::TempFolder fresh;
    program.folder = fresh.path();
    auto s = std::make_unique<School>(3, 2, 1, 5, 6, 2);
    s->data.zonextdi = c.zonextdi;
    s->data.zonextda = c.zonextda;
    save(*s);
    SCOPED_TRACE(std::string(c.zonextdi) + c.zonextda);
    EXPECT_EQ(recordsOf(WorkingFile::V), c.vRows);
    EXPECT_EQ(recordsOf(WorkingFile::W), c.wRows);
    EXPECT_EQ(recordsOf(WorkingFile::L), 11);
    EXPECT_EQ(cell(WorkingFile::V, c.vRows, 3), cellText(School::code(1, c.vRows, 3)));
    EXPECT_EQ(cell(WorkingFile::W, 1, 1), cellText(School::code(1, c.wFirstRow, 4)));
    EXPECT_EQ(cell(WorkingFile::W, c.wRows, 2), cellText(School::code(1, 11, 5)));
    // The save also stores the total of hour rows in the data it is given, so the caller's
    // SchoolData changes.
    EXPECT_EQ(s->data.nrorezi, 11);
  }
}

TEST_F(ConstructionSaveTest, GeneralDataFlagsAndNonProgrammedHours) {
  auto s = std::make_unique<School>(3, 2, 5, 4, 3, 4);
  SchoolData& d = s->data;
  // Set apart from the 4 instructors so that the two counts cannot be confused; record 1 of DI.txt
  // ends with this 6.
  d.nrinregistrari = 6;
  d.zonextdi = "d";
  d.nrgrupeconcomitente = 2;
  d.grupeconcomitente(1, 1) = 3;
  d.grupeconcomitente(1, 2) = 4;
  d.maxconcomitenti(1) = 1;
  d.grupeconcomitente(2, 10) = 2;
  d.maxconcomitenti(2) = 2;
  d.zilelibere(2, 1) = "y";
  d.zilelibere(2, 6) = "Y";
  // Only the single letter counts as yes, so "yes" leaves day 3 at "0".
  d.zilelibere(2, 3) = "yes";
  d.optiunifixe(3) = "Y";
  save(*s);

  EXPECT_EQ(record(WorkingFile::DI, 1), "5     4   5   7   0   2   10  4   3   3   2   6     ");
  // Group g is in record 1 + g: member m in field m + 1 and the limit in field 12. The tenth
  // member of group 2 therefore lands in field 11 of record 3.
  EXPECT_EQ(record(WorkingFile::DI, 2).substr(6), "3   4   0   0   0   0   0   0   0   0   1     ");
  EXPECT_EQ(record(WorkingFile::DI, 3).substr(6), "0   0   0   0   0   0   0   0   0   2   2     ");
  EXPECT_EQ(record(WorkingFile::DI, 2).substr(0, 6), "      ");  // field 1 is not written
  // Free on Monday and Saturday: "1" in field 7, "6" in field 12.
  EXPECT_EQ(record(WorkingFile::DI, 52).substr(26), "1   0   0   0   0   6     ");
  // Instructor i has record 50 + i, and his free days are fields 7 to 12, which start at offset 6
  // + 5 * 4 = 26. Four instructors make 54 records.
  EXPECT_EQ(record(WorkingFile::DI, 51).substr(26), "0   0   0   0   0   0     ");
  EXPECT_EQ(recordsOf(WorkingFile::DI), 54);

  // Field 1 holds the fixed option of the instructor with the record's number. Field 2 is
  // independent of it: records 2 to 5 carry the extension flags 1 and 0, then the class counts 3
  // and 2, so record 5 exists with only four instructors.
  EXPECT_EQ(record(WorkingFile::B, 1), "0           ");
  EXPECT_EQ(record(WorkingFile::B, 2), "0     1     ");
  EXPECT_EQ(record(WorkingFile::B, 3), "1     0     ");
  EXPECT_EQ(record(WorkingFile::B, 4), "0     3     ");
  EXPECT_EQ(record(WorkingFile::B, 5), "      2     ");
  EXPECT_EQ(fileBytes(WorkingFile::nep), "3     4     6           ");
}

TEST_F(ConstructionSaveTest, PhaseFourTakesDAsYesAndLeavesNepAlone) {
  auto s = std::make_unique<School>(2, 0, 1, 2, 0, 2);
  // With the letter 'D' a "y" no longer means yes, while "d" and "D" both do. A free day is stored
  // as its own number, hence the "2" for day 2.
  s->data.zilelibere(1, 1) = "y";
  s->data.zilelibere(1, 2) = "d";
  s->data.optiunifixe(1) = "D";
  s->data.optiunifixe(2) = "Y";
  save(*s, 'D');
  EXPECT_EQ(record(WorkingFile::DI, 51).substr(26), "0   2   0   0   0   0     ");
  EXPECT_EQ(record(WorkingFile::B, 1).substr(0, 6), "1     ");
  EXPECT_EQ(record(WorkingFile::B, 2).substr(0, 6), "0     ");
  EXPECT_EQ(fileBytes(WorkingFile::nep), "");
}

// The readers take free days and fixed options for every instructor: those the conditions
// table has no record for get "0", not what an earlier save left.
TEST_F(ConstructionSaveTest, FreeDaysAndFixedOptionsForEveryInstructor) {
  // Six records of old content: the first five must lose their old options, the sixth lies past
  // all that this save writes.
  writeFile(WorkingFile::B, std::string(12 * 6, '1'));
  auto s = std::make_unique<School>(2, 0, 1, 2, 0, 5);
  s->data.nrconditii1 = 2;
  s->data.zilelibere(4, 1) = "Y";  // left from an earlier load
  s->data.optiunifixe(5) = "Y";
  save(*s);
  for (int i = 3; i <= 5; ++i) {
    EXPECT_EQ(record(WorkingFile::DI, 50 + i).substr(26), "0   0   0   0   0   0     ") << i;
    EXPECT_EQ(record(WorkingFile::B, i).substr(0, 6), "0     ") << i;
  }
  // The save overwrites records in place and does not shorten the file.
  EXPECT_EQ(record(WorkingFile::B, 6), "111111111111");
}

// N.txt pairs instructor i with class i; every class gets its name even past the instructors.
TEST_F(ConstructionSaveTest, NamesReachTheLargerOfTheTwoCounts) {
  struct Case {
    int classes, instructors;
  } cases[] = {{6, 3}, {3, 6}};
  for (const Case& c : cases) {
    test::TempFolder fresh;
    program.folder = fresh.path();
    // Eight old records, so the one after the last name can be checked for being left alone.
    writeFile(WorkingFile::N, std::string(48 * 8, 'x'));
    auto s = std::make_unique<School>(c.classes, 0, 1, 2, 0, c.instructors);
    // A record is 12 + 9 + 12 + 15 = 48 bytes. Texts are cut and padded after conversion to the
    // code page, so "a IX-a şt" fills the nine places of the class name although it takes ten
    // bytes in UTF-8.
    s->data.numeinstructori(1) = "Constantinescu";
    s->data.prenumeinstructori(1) = "Ştefăniţă";
    s->data.numecolective(1) = "a IX-a ştiinţe";
    save(*s);
    SCOPED_TRACE(std::to_string(c.classes) + " classes, " + std::to_string(c.instructors) + " instructors");
    EXPECT_EQ(record(WorkingFile::N, 1), "Constantinesa IX-a \xBAt\xAAtef\xE3ni\xFE\xE3   Subject1       ");
    const int last = std::max(c.classes, c.instructors);
    // Whichever of the two lists is shorter leaves blanks in its fields of the last record, not
    // the old content.
    EXPECT_EQ(record(WorkingFile::N, last),
              (c.instructors == last ? "Name6       " : "            ") +
                  std::string(c.classes == last ? "C6       " : "         ") +
                  (c.instructors == last ? "First6      Subject6       " : std::string(27, ' ')));
    EXPECT_EQ(record(WorkingFile::N, last + 1), std::string(48, 'x'));
  }
}

TEST_F(ConstructionSaveTest, TheReadersGiveBackTheSavedTimetable) {
  auto s = std::make_unique<School>(25, 20, 5, 6, 5, 7);
  s->data.zonextda = "D";
  s->data.nrinregistrari = 7;
  save(*s);

  WorkingFiles wf(program);
  const SavedSizes sizes = readSavedSizes(wf);
  EXPECT_EQ(sizes.capacityProblem(), "");
  EXPECT_EQ(sizes.classes, 45);
  EXPECT_EQ(sizes.instructors, 7);
  EXPECT_EQ(sizes.days, 5);
  // 6 + 5 hours; the extension of the afternoon adds no row to the day.
  EXPECT_EQ(sizes.rowsPerDay, 11);
  EXPECT_EQ(sizes.morningClasses, 25);
  EXPECT_EQ(sizes.otherClasses, 20);
  EXPECT_EQ(sizes.extendedMorning, 0);
  EXPECT_EQ(sizes.extendedAfternoon, 1);
  EXPECT_EQ(sizes.morningClassCount, 25);
  EXPECT_EQ(sizes.afternoonClassCount, 20);
  EXPECT_EQ(sizes.instructorRecords, 7);

  // The whole day, and each shift at its whole-day rows and classes.
  TimetableMatrix whole = makeTimetableMatrix(), shifts = makeTimetableMatrix();
  // Both shifts can be read into one matrix because their columns do not overlap: row 6 is read
  // for classes 1 to 25 from the morning and for 26 to 45 from the afternoon.
  readWholeDay(wf, sizes, whole);
  readShift(wf, sizes, Shift::Morning, shifts);
  readShift(wf, sizes, Shift::Afternoon, shifts);
  for (int d = 1; d <= 5; ++d)
    for (int c = 1; c <= 45; ++c) {
      for (int h = 1; h <= 11; ++h) ASSERT_EQ(whole(d, h, c), School::code(d, h, c)) << d << " " << h << " " << c;
      // Morning classes in rows 1..6, afternoon classes in rows 6 (extension) to 11.
      for (int h = c <= 25 ? 1 : 6; h <= (c <= 25 ? 6 : 11); ++h)
        ASSERT_EQ(shifts(d, h, c), School::code(d, h, c)) << d << " " << h << " " << c;
    }

  // The hours not placed, shift by shift; the columns after the shift's classes load 0.
  for (Shift shift : {Shift::Morning, Shift::Afternoon}) {
    // Each load puts the shift's classes from column 1 on in the same matrix, so a shift must be
    // checked before the next is loaded. Class 26 is column 1 of the afternoon.
    loadShiftMatrix(wf, sizes, shift);
    const int first = shift == Shift::Morning ? 0 : 25;
    const int columns = shift == Shift::Morning ? 25 : 20;
    // The loop covers whole blocks: 40 columns for 25 classes, of which 26 to 40 must be 0.
    for (int i = 1; i <= 7; ++i)
      for (int k = 1; k <= blocksForColumns(columns) * 20; ++k) {
        const int expected = k <= columns ? s->data.repartizareore(i, first + k) : 0;
        ASSERT_EQ(wf.tabelneprogramari(i, k), expected) << i << " " << k;
        if (k <= columns) {
          // readHoursCell fetches a single value with the same numbering, so it must agree with
          // the loaded matrix.
          ASSERT_EQ(readHoursCell(wf, sizes, shift, i, k), expected) << i << " " << k;
        }
      }
  }

  SchoolData names;
  readSavedNames(wf, sizes.instructors, names);
  // Names come back with the blanks that fill their field; a caller comparing them with typed text
  // has to allow for that.
  EXPECT_EQ(names.numeinstructori(7), "Name7       ");
  EXPECT_EQ(names.numecolective(3), "C3       ");
  EXPECT_EQ(names.prenumeinstructori(2), "First2      ");
  EXPECT_EQ(names.disciplineinstructori(5), "Subject5       ");
  // The call above was given the 7 instructors as its count, so the names of later classes need
  // this second call.
  readClassNames(wf, 45, names);
  EXPECT_EQ(names.numecolective(45), "C45      ");

  const NepValues nep = readNep(wf);
  EXPECT_EQ(nep.neprogramaridi, 3);
  EXPECT_EQ(nep.neprogramarida, 4);
  EXPECT_EQ(nep.orezifaza1, "6");
}

TEST_F(ConstructionSaveTest, SavedConditionsReadBack) {
  auto s = std::make_unique<School>(2, 0, 5, 2, 0, 3);
  s->data.nrgrupeconcomitente = 1;
  s->data.grupeconcomitente(1, 1) = 2;
  s->data.grupeconcomitente(1, 2) = 3;
  s->data.maxconcomitenti(1) = 1;
  s->data.zilelibere(3, 2) = "Y";
  s->data.zilelibere(3, 6) = "Y";  // beyond the five working days
  s->data.optiunifixe(2) = "y";
  save(*s);
  WorkingFiles wf(program);
  const SavedSizes sizes = readSavedSizes(wf);
  const SavedConditions c = readSavedConditions(wf, sizes);
  EXPECT_EQ(c.groups, 1);
  EXPECT_EQ(c.members(1, 1), 2);
  EXPECT_EQ(c.members(1, 2), 3);
  EXPECT_EQ(c.members(1, 3), 0);
  EXPECT_EQ(c.limits(1), 1);
  // The file holds the day's number, "2" here, but the reader turns it into a plain 1. Day 6 reads
  // as 0 because the school works five days.
  EXPECT_EQ(c.freeDay(3, 2), 1);
  EXPECT_EQ(c.freeDay(3, 6), 0);
  EXPECT_EQ(c.freeDay(1, 2), 0);
  EXPECT_EQ(c.fixedOptions(2), 1);
  EXPECT_EQ(c.fixedOptions(3), 0);
}

TEST_F(ConstructionSaveTest, DataBeyondTheLayoutsIsRefusedBeforeAnythingIsWritten) {
  // The text is looked for in the error message, so each case also checks that the right limit is
  // reported. The hour rows fail by their sum: 3 morning and 13 afternoon hours make 16.
  struct Case {
    const char* what;
    void (*spoil)(SchoolData&);
  } cases[] = {
      {"classes", [](SchoolData& d) { d.nrcolective = 81; }},
      {"instructors", [](SchoolData& d) { d.nrinstructori = 201; }},
      {"groups of instructors", [](SchoolData& d) { d.nrgrupeconcomitente = 49; }},
      {"hour rows a day", [](SchoolData& d) { d.nroreda = 13; }},
      {"working days", [](SchoolData& d) { d.nrzile = 7; }},
      {"classes", [](SchoolData& d) { d.nrcolective = -1; }},
      {"instructors", [](SchoolData& d) { d.nrinstructori = -1; }},
      {"working days", [](SchoolData& d) { d.nrzile = -2; }},
      {"morning hours", [](SchoolData& d) { d.nroredi = -1; }},
      {"afternoon hours", [](SchoolData& d) { d.nroreda = -3; }},
      {"groups of instructors", [](SchoolData& d) { d.nrgrupeconcomitente = -1; }},
      {"records of the conditions table", [](SchoolData& d) { d.nrconditii1 = -1; }},
  };
  for (const Case& c : cases) {
    auto s = std::make_unique<School>(2, 0, 1, 3, 0, 2);
    c.spoil(s->data);
    EXPECT_THROW(
        {
          try {
            save(*s);
          } catch (const RecordsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
            // Thrown again so that EXPECT_THROW still sees the exception after its message was
            // checked.
            throw;
          }
        },
        RecordsError)
        << c.what << " accepted";
    for (WorkingFile f : {WorkingFile::L, WorkingFile::DI, WorkingFile::N})
      EXPECT_FALSE(std::filesystem::exists(pathOf(f))) << c.what;
  }
}

TEST_F(ConstructionSaveTest, AFailedWriteStopsTheSaveAndReachesTheCaller) {
  // On Linux /dev/full can be opened but fails each write as if the disk were full, so the error
  // arises in the middle of the save, at X.txt.
  std::filesystem::create_symlink("/dev/full", pathOf(WorkingFile::X));
  auto s = std::make_unique<School>(2, 0, 1, 3, 0, 2);
  EXPECT_THROW(save(*s), WorkingFileError);
  EXPECT_FALSE(std::filesystem::exists(pathOf(WorkingFile::DI)));  // nothing after X.txt
  // The exception unwinds through the local WorkingFiles in save, and no file may stay open after
  // it.
  EXPECT_EQ(program.files.openCount(), 0u);
}

}  // namespace
}  // namespace kv
