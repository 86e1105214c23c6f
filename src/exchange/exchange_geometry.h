#pragma once
// The sizes and the two position numberings of an exchange run on one shift. A shift position is
// (day - 1) * H + hour, H the hour rows of the shift (extension row included); a whole-day
// position is (day - 1) * HD + row, HD the hour rows of L.txt. An afternoon hour h sits at
// whole-day row M0 - EXTA + h, so an extended afternoon's first hour shares the last regular
// morning row.

#include "records/general_files.h"
#include "records/grid_layout.h"

namespace kv {

// Bounds of the exchange tables: 84 positions of a week (6 days of 14 rows), hour rows 0..16,
// codes 0..501, classes 0..200.
inline constexpr int kExchangePositions = 84;
inline constexpr int kExchangeHours = 16;
inline constexpr int kExchangeCodes = capacity::maxCode;
inline constexpr int kExchangeClasses = 200;
// Codes from here on are couplings (201..400), optional subjects (401..499) and the free hour.
inline constexpr int kFirstGroupCode = 201;

struct DayHour {
  int day = 0;
  int hour = 0;
  bool operator==(const DayHour&) const = default;
};

struct ExchangeGeometry {
  Shift shift = Shift::Morning;
  SavedSizes sizes;

  int days() const { return sizes.days; }
  int instructors() const { return sizes.instructors; }
  // HD: hour rows of the whole day (L.txt), without the extension rows.
  int wholeDayRows() const { return sizes.rowsPerDay; }
  int morningHours() const { return sizes.morningHours; }  // M0, without the extension
  int extendedMorning() const { return sizes.extendedMorning; }
  int extendedAfternoon() const { return sizes.extendedAfternoon; }
  // Hour rows of a shift's file: M0 + EXTM or A0 + EXTA.
  int rowsOf(Shift s) const {
    return s == Shift::Morning ? sizes.morningHours + sizes.extendedMorning
                               : sizes.afternoonHours + sizes.extendedAfternoon;
  }
  // H: hour rows of the run's shift.
  int hours() const { return rowsOf(shift); }
  int positions() const { return days() * hours(); }
  int wholeDayPositions() const { return days() * wholeDayRows(); }
  // Classes of the run's shift as DI.txt counts them (fields 10 and 11).
  int shiftClasses() const { return shift == Shift::Morning ? sizes.morningClasses : sizes.otherClasses; }
  // Classes of the run's shift as B.txt counts them (records 4 and 5): the X.txt / Y.txt rows.
  int hoursFileClasses() const { return shift == Shift::Morning ? sizes.morningClassCount : sizes.afternoonClassCount; }

  // Day and hour of a position with `rows` hour rows a day: the first day d (1..6) with
  // p < d * rows + 1. A position past six days gives day 0.
  static DayHour dayHour(int position, int rows);
  DayHour dayHour(int position) const { return dayHour(position, hours()); }
  // Whole-day row of an hour of the run's shift.
  int wholeDayRow(int hour) const {
    return shift == Shift::Morning ? hour : sizes.morningHours - sizes.extendedAfternoon + hour;
  }
  // Whole-day position of a shift position.
  int wholeDayPosition(int position) const {
    const DayHour dh = dayHour(position);
    return (dh.day - 1) * wholeDayRows() + wholeDayRow(dh.hour);
  }
  // The shift position of a whole-day (day, row), the inverse of wholeDayRow; 0 when the row is
  // no hour of the run's shift.
  int shiftPosition(int day, int wholeDayRow) const {
    const int hour = wholeDayRow - this->wholeDayRow(0);
    return hour >= 1 && hour <= hours() ? (day - 1) * hours() + hour : 0;
  }
  // The same from a whole-day position 1..wholeDayPositions().
  int shiftPositionOf(int wholeDayPosition) const {
    const int day = (wholeDayPosition - 1) / wholeDayRows() + 1;
    return shiftPosition(day, wholeDayPosition - (day - 1) * wholeDayRows());
  }
  // True when the shift position lies on the hour row an extension adds: hour M0 + 1 of an
  // extended morning, the first hour of an extended afternoon (whole-day row M0).
  bool onExtensionRow(int position) const {
    const DayHour dh = dayHour(position);
    if (shift == Shift::Morning) return extendedMorning() == 1 && dh.hour == morningHours() + 1;
    return extendedAfternoon() == 1 && wholeDayRow(dh.hour) == morningHours();
  }
  // Whole-day number of a class of the shift: afternoon classes follow the morning ones.
  int wholeDayClass(int cls) const { return shift == Shift::Morning ? cls : sizes.morningClasses + cls; }
  // True when the whole-day row of an hour of the run's shift is an hour of the other shift too:
  // an extended morning's extra row is the afternoon's first, an extended afternoon's extra row
  // the morning's last. Without an extension no row is shared.
  bool sharedHour(int hour) const {
    if (hour < 1 || hour > hours()) return false;
    const int row = wholeDayRow(hour);
    const int firstAfternoon = sizes.morningHours - sizes.extendedAfternoon + 1;
    const int lastAfternoon = firstAfternoon + rowsOf(Shift::Afternoon) - 1;
    return row >= firstAfternoon && row <= lastAfternoon && row >= 1 && row <= rowsOf(Shift::Morning);
  }
};

// The geometry of a run on `shift`; the sizes must have passed capacityProblem(). Throws
// RecordsError when the week has more positions than the exchange tables hold.
ExchangeGeometry makeExchangeGeometry(const SavedSizes& sizes, Shift shift);

}  // namespace kv
