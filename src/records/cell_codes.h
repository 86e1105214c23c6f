#pragma once
// The codes a timetable cell holds: 0 for no lesson, 1 up to the school's count for its
// instructors, 201-400 for couplings, 401-499 for optional subjects, 500 for a free hour. The
// codes between the last instructor and 201 name nobody: a cell holding one cannot be read.

namespace kv {

inline constexpr int kFirstCouplingCode = 201;
inline constexpr int kFreeHourCode = 500;

// True for a code in the instructors' range that no instructor of a school of `instructors` has.
constexpr bool namesNoInstructor(double code, int instructors) {
  return code > instructors && code < kFirstCouplingCode;
}

}  // namespace kv
