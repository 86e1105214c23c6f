#include <gtest/gtest.h>

#include <string>

#include "records/general_files.h"
#include "records/timetable_files.h"
#include "records_fixture.h"

namespace kv {
namespace {

// Saved sizes written straight into DI.txt and B.txt, and grid files filled with a marker, so
// that a test sees exactly which bytes an update changes.
class TimetableUpdateTest : public test::RecordsTest {
 protected:
  SavedSizes saveSizes(int days, int morningHours, int afternoonHours, int morningClasses, int afternoonClasses,
                       int extendedMorning, int extendedAfternoon, int instructors = 3) {
    WorkingFiles wf(program);
    tipdi& di = wf.recdi;
    const int fields[] = {morningClasses + afternoonClasses,
                          instructors,
                          days,
                          morningHours + afternoonHours,
                          0,
                          0,
                          10,
                          morningHours,
                          afternoonHours,
                          morningClasses,
                          afternoonClasses,
                          instructors};
    for (int f = 1; f <= 12; ++f) di.setNumber(f, fields[f - 1]);
    wf.put(WorkingFile::DI, 1);
    const int b[] = {extendedMorning, extendedAfternoon, morningClasses, afternoonClasses};
    for (int r = 2; r <= 5; ++r) {
      wf.recb.clear();
      wf.recb.setNumber(2, b[r - 2]);
      wf.put(WorkingFile::B, r);
    }
    SavedSizes sizes = readSavedSizes(wf);
    for (WorkingFile f : {WorkingFile::L, WorkingFile::V, WorkingFile::W})
      writeFile(f, std::string(80 * sizes.grid(f).recordCount(), '.'));
    return sizes;
  }
  // The places of every byte that differs from the marker.
  std::string changes(WorkingFile f) const {
    std::string out, all = fileBytes(f);
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i] != '.') out += std::to_string(i / 80 + 1) + ":" + std::to_string(i % 80) + all[i] + " ";
    return out;
  }
};

TEST_F(TimetableUpdateTest, AnAfternoonCellChangesWAndLOnly) {
  // Morning 5 hours, afternoon 6 hours; 25 morning and 20 afternoon classes.
  const SavedSizes sizes = saveSizes(5, 5, 6, 25, 20, 0, 0);
  WorkingFiles wf(program);
  // Day 2, afternoon row 3 (whole-day row 8), afternoon class 4 (class 29).
  updateTimetableCell(wf, sizes, Shift::Afternoon, 6 + 3, 4, 123);
  EXPECT_EQ(changes(WorkingFile::W), "9:121 9:132 9:143 9:15  ");
  // L.txt: 11 rows a day, 3 records a row; row (2, 8) is position 19, class 29 lies in block 1.
  const CellPlace l = sizes.grid(WorkingFile::L).locate(2, 8, 29);
  EXPECT_EQ(l.record, 18 * 3 + 2);
  EXPECT_EQ(l.field, 9);
  EXPECT_EQ(cell(WorkingFile::L, l.record, l.field), "123 ");
  EXPECT_EQ(changes(WorkingFile::L), "56:321 56:332 56:343 56:35  ");
  EXPECT_EQ(changes(WorkingFile::V), "");
}

TEST_F(TimetableUpdateTest, AMorningCellChangesVAndL) {
  const SavedSizes sizes = saveSizes(2, 4, 3, 22, 5, 0, 0);
  WorkingFiles wf(program);
  updateTimetableCell(wf, sizes, Shift::Morning, 4 + 2, 22, "ab");  // day 2, row 2, class 22
  EXPECT_EQ(cell(WorkingFile::V, (6 - 1) * 2 + 2, 2), "ab  ");
  EXPECT_EQ(cell(WorkingFile::L, (7 + 1) * 2 + 2, 2), "ab  ");
  EXPECT_EQ(changes(WorkingFile::W), "");
}

// An extension hour that lies outside the rows of L.txt is left out of L.txt rather than
// written into a row of another day or hour.
TEST_F(TimetableUpdateTest, AnExtensionHourWithoutARowInLTouchesNoOtherRow) {
  struct Case {
    const char* what;
    int morningHours, afternoonHours, extendedMorning, extendedAfternoon;
    Shift shift;
    int position;  // the extension row of day 1
  } cases[] = {
      {"extended morning, no afternoon", 5, 0, 1, 0, Shift::Morning, 6},
      {"extended afternoon, no morning", 0, 5, 0, 1, Shift::Afternoon, 1},
  };
  for (const Case& c : cases) {
    test::TempFolder fresh;
    program.folder = fresh.path();
    const SavedSizes sizes =
        saveSizes(2, c.morningHours, c.afternoonHours, 3, 3, c.extendedMorning, c.extendedAfternoon);
    WorkingFiles wf(program);
    updateTimetableCell(wf, sizes, c.shift, c.position, 1, 7);
    EXPECT_EQ(changes(WorkingFile::L), "") << c.what;
    const std::string r = std::to_string(c.position);
    EXPECT_EQ(changes(c.shift == Shift::Morning ? WorkingFile::V : WorkingFile::W),
              r + ":07 " + r + ":1  " + r + ":2  " + r + ":3  ")
        << c.what;
  }
}

TEST_F(TimetableUpdateTest, ACellOutsideTheShiftIsAFault) {
  const SavedSizes sizes = saveSizes(2, 4, 3, 22, 5, 0, 0);
  WorkingFiles wf(program);
  EXPECT_THROW(updateTimetableCell(wf, sizes, Shift::Afternoon, 1, 6, 1), std::out_of_range);
  EXPECT_THROW(updateTimetableCell(wf, sizes, Shift::Morning, 9, 1, 1), std::out_of_range);
  EXPECT_EQ(changes(WorkingFile::L), "");
}

TEST_F(TimetableUpdateTest, LoweringAnHourChangesOnlyItsCell) {
  const SavedSizes sizes = saveSizes(1, 2, 2, 12, 30, 0, 0, 5);
  WorkingFiles wf(program);
  // Instructor 3's hours in class 40 (column 28 of Y.txt) lie in record 6, cell 8.
  std::string rec;
  for (int k = 1; k <= 20; ++k) rec += k == 8 ? "3   " : k == 9 ? "0   " : "9   ";
  writeFile(WorkingFile::Y, std::string(80 * 5, ' ') + rec);
  EXPECT_EQ(readHoursCell(wf, sizes, Shift::Afternoon, 3, 28), 3);

  HoursLowering h = lowerHoursCell(wf, sizes, Shift::Afternoon, 3, 28, true);
  EXPECT_EQ(h.before, 3);
  EXPECT_TRUE(h.written);
  EXPECT_EQ(wf.tabelneprogramari(3, 28), 3);  // the count the file held
  std::string lowered = rec;
  lowered.replace(28, 4, "2   ");
  EXPECT_EQ(record(WorkingFile::Y, 6), lowered);

  // A cell holding 0 stays as it is when zeros are kept.
  h = lowerHoursCell(wf, sizes, Shift::Afternoon, 3, 29, true);
  EXPECT_FALSE(h.written);
  EXPECT_EQ(record(WorkingFile::Y, 6), lowered);
  h = lowerHoursCell(wf, sizes, Shift::Afternoon, 3, 29, false);
  EXPECT_TRUE(h.written);
  EXPECT_EQ(cell(WorkingFile::Y, 6, 9), "-1  ");
}

TEST_F(TimetableUpdateTest, LoadingAnInstructorsRowIntoItsOwnMatrix) {
  const SavedSizes sizes = saveSizes(1, 2, 2, 30, 12, 0, 0, 12);
  std::string x;
  for (int i = 1; i <= 12; ++i)
    for (int k = 1; k <= 40; ++k) {
      std::string t = k <= 30 ? std::to_string(i * 100 + k) : "0";
      t.resize(4, ' ');
      x += t;
    }
  writeFile(WorkingFile::X, x);
  WorkingFiles wf(program);
  UnplacedMatrix neprinstructor = makeUnplacedMatrix("neprinstructor");
  loadInstructorRow(wf, sizes, Shift::Morning, 7, neprinstructor);
  for (int k = 1; k <= 40; ++k) EXPECT_EQ(neprinstructor(7, k), k <= 30 ? 700 + k : 0) << k;
  EXPECT_EQ(neprinstructor(6, 1), 0);
  EXPECT_EQ(neprinstructor(7, 41), 0);
}

// At exactly 20 and 40 classes a row ends with a whole block: column 21 is the first cell of the
// second block with 40, and no column at all with 20 (it would be the next instructor's first).
TEST_F(TimetableUpdateTest, HoursReadersAtTheEndOfABlock) {
  for (int classes : {20, 40}) {
    SCOPED_TRACE(std::to_string(classes) + " morning classes");
    test::TempFolder fresh;
    program.folder = fresh.path();
    const SavedSizes sizes = saveSizes(1, 2, 2, classes, 0, 0, 0, 3);
    std::string x;
    for (int i = 1; i <= 3; ++i)
      for (int k = 1; k <= classes; ++k) {
        std::string t = std::to_string(i * 100 + k);
        t.resize(4, ' ');
        x += t;
      }
    writeFile(WorkingFile::X, x);
    WorkingFiles wf(program);
    EXPECT_EQ(readHoursCell(wf, sizes, Shift::Morning, 2, 20), 220);
    if (classes == 40)
      EXPECT_EQ(readHoursCell(wf, sizes, Shift::Morning, 2, 21), 221);
    else
      EXPECT_THROW(readHoursCell(wf, sizes, Shift::Morning, 2, 21), std::out_of_range);
    UnplacedMatrix row = makeUnplacedMatrix("neprinstructor");
    loadInstructorRow(wf, sizes, Shift::Morning, 2, row);
    EXPECT_EQ(row(2, 20), 220);
    EXPECT_EQ(row(2, 21), classes == 40 ? 221 : 0);
    EXPECT_EQ(row(2, 40), classes == 40 ? 240 : 0);
    EXPECT_EQ(row(2, 41), 0);
  }
}

TEST(SavedSizes, SizesBeyondTheCapacitiesAreNamed) {
  SavedSizes s;
  EXPECT_TRUE(s.nothingSaved());
  EXPECT_EQ(s.capacityProblem(), "");
  s.instructors = 250;
  EXPECT_EQ(s.capacityProblem(), "DI.txt record 1 field 2 (instructors) holds 250, outside 0..200");
  s.instructors = 5;
  s.extendedAfternoon = 2;
  EXPECT_EQ(s.capacityProblem(), "B.txt record 3 field 2 (afternoon extension) holds 2, outside 0..1");
}

}  // namespace
}  // namespace kv
