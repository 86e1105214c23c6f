/*
 * Saves each sample school with a computed timetable, then checks that the readers return the same
 * sizes, cells, hours, names and free days. The sizes are read first, because the other readers
 * and the loops here take their bounds from them. The saver and the readers share one WorkingFiles
 * object, and the loaded SchoolData stays the reference for everything but the timetable codes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/loaders.h"
#include "records/construction_save.h"
#include "records/general_files.h"
#include "records/timetable_files.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

std::string padded(const std::string& text, std::size_t width) {
  std::string t = text.substr(0, width);
  t.resize(width, ' ');
  return t;
}

// A sample school loaded as the construction loads it, saved with a timetable of made-up codes,
// and read back through the readers of the later steps.
TEST(SampleRoundTrip, EverySampleSchoolComesBackAsSaved) {
  for (const char* name : {"small", "medium", "large"}) {
    SCOPED_TRACE(name);
    test::SampleDataFolder sample(name);
    auto program = std::make_unique<Program>();
    program->folder = sample.path();
    SchoolData& d = program->data;
    // The braced list is built before the loop starts, so all six loads have run, in this order,
    // when the first result is checked.
    for (const LoadResult& r :
         {loadGeneralData(d, sample.path()), loadInstructors(d, sample.path()), loadClasses(d, sample.path()),
          loadHoursAssignment(d, sample.path()), loadConditions(d, sample.path()), loadGroups(d, sample.path())})
      ASSERT_TRUE(r.ok) << r.text();

    TimetableMatrix timetable = makeTimetableMatrix();
    // Codes run up to 290 (day 6, hour 15, class 83), so they fit a cell of 4 bytes. A step of one
    // day, hour or class changes the code by 7, 11 or 1, which makes a shifted cell show.
    for (int day = 1; day <= 6; ++day)
      for (int h = 0; h <= 15; ++h)
        for (int c = 0; c <= 83; ++c) timetable(day, h, c) = static_cast<Integer>((day * 7 + h * 11 + c) % 501);
    const ShiftCounts shifts = countShiftClasses(d);
    NepValues nep{5, 0, "4"};
    ConstructionResult result;
    // The result holds the addresses of timetable and nep, so both must live until save returns.
    result.matricelucru = &timetable;
    result.classes = shifts;
    result.extendedMorning = extendedTimetable(d.zonextdi);
    result.extendedAfternoon = extendedTimetable(d.zonextda);
    result.nep = &nep;
    WorkingFiles wf(*program);
    ConstructionSaver(wf).save(d, result);

    const SavedSizes sizes = readSavedSizes(wf);
    ASSERT_EQ(sizes.capacityProblem(), "");
    EXPECT_EQ(sizes.classes, d.nrcolective);
    EXPECT_EQ(sizes.instructors, d.nrinstructori);
    EXPECT_EQ(sizes.days, d.nrzile);
    EXPECT_EQ(sizes.rowsPerDay, d.nroredi + d.nroreda);
    EXPECT_EQ(sizes.morningClasses, shifts.morning);
    EXPECT_EQ(sizes.afternoonClassCount, shifts.afternoon);
    EXPECT_EQ(sizes.groups, d.nrgrupeconcomitente);

    TimetableMatrix whole = makeTimetableMatrix();
    readWholeDay(wf, sizes, whole);
    TimetableMatrix byShift = makeTimetableMatrix();
    readShift(wf, sizes, Shift::Morning, byShift);
    readShift(wf, sizes, Shift::Afternoon, byShift);
    for (int day = 1; day <= d.nrzile; ++day)
      for (int h = 1; h <= sizes.rowsPerDay; ++h)
        for (int c = 1; c <= d.nrcolective; ++c) {
          ASSERT_EQ(whole(day, h, c), timetable(day, h, c)) << day << " " << h << " " << c;
          const bool morning = c <= shifts.morning;
          // Each shift's reader fills only its own rows. With 6 morning hours and an afternoon
          // extension of 1, afternoon classes are compared from row 6 on, without it from row 7.
          if (morning ? h <= sizes.grid(Shift::Morning).rowsPerDay : h > d.nroredi - sizes.extendedAfternoon) {
            ASSERT_EQ(byShift(day, h, c), timetable(day, h, c)) << day << " " << h << " " << c;
          }
        }

    // Both shifts load into the same tabelneprogramari, so one is checked before the next is
    // loaded. Its columns count within the shift: with 25 morning classes, afternoon column 4 is
    // class 29 of repartizareore.
    for (Shift shift : {Shift::Morning, Shift::Afternoon}) {
      loadShiftMatrix(wf, sizes, shift);
      const int first = shift == Shift::Morning ? 0 : shifts.morning;
      for (int i = 1; i <= sizes.instructors; ++i)
        for (int k = 1; k <= sizes.hours(shift).columns; ++k)
          ASSERT_EQ(wf.tabelneprogramari(i, k), d.repartizareore(i, first + k)) << i << " " << k;
    }

    // Starts as a new SchoolData, so the names compared come from the files and not from the
    // loaders. They come back with their filling blanks, hence padded().
    SchoolData names;
    readSavedNames(wf, sizes.instructors, names);
    for (int i = 1; i <= sizes.instructors; ++i) {
      EXPECT_EQ(names.numeinstructori(i), padded(d.numeinstructori(i), 12)) << i;
      EXPECT_EQ(names.prenumeinstructori(i), padded(d.prenumeinstructori(i), 12)) << i;
      EXPECT_EQ(names.disciplineinstructori(i), padded(d.disciplineinstructori(i), 15)) << i;
    }
    readClassNames(wf, d.nrcolective, names);
    for (int c = 1; c <= d.nrcolective; ++c) EXPECT_EQ(names.numecolective(c), padded(d.numecolective(c), 9)) << c;

    // Instructors beyond nrconditii1 must have no free day; the && also keeps zilelibere from
    // being consulted for them.
    const SavedConditions conditions = readSavedConditions(wf, sizes);
    for (int i = 1; i <= sizes.instructors; ++i)
      for (int day = 1; day <= d.nrzile; ++day)
        EXPECT_EQ(conditions.freeDay(i, day) == 1,
                  i <= d.nrconditii1 && (d.zilelibere(i, day) == "y" || d.zilelibere(i, day) == "Y"))
            << i << " " << day;
  }
}

}  // namespace
}  // namespace kv
