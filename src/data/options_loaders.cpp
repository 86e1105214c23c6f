/*
 * Loads one day's options table into the school data and, as a separate step, checks the loaded
 * cells against the rest of it. The loader sizes its work by the class count and hour rows, and
 * leaves the row count in nrorezi, which bounds the check. The check also compares cells with the
 * instructor count, the couplings and the optional subjects, so those must be loaded before it; it
 * changes no data and returns its findings as refusals.
 */
#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "data/loader_support.h"
#include "data/loaders.h"

namespace kv {

LoadResult loadDayOptions(SchoolData& d, const std::filesystem::path& folder, int day) {
  const InputTable& t = optionsTable(day);
  Array2<Integer>& cells = d.optzi(day);
  // Cleared before the table is read, so a failed load leaves zeros, not an earlier load's cells.
  cells.fill(0);

  const int rows = hourRowsPerDay(d);
  // A count above 15 is stored as 0, so checkOptionCells then visits no rows.
  d.nrorezi = static_cast<Integer>(rows <= capacity::hourRows ? rows : 0);
  const int classes = std::clamp<int>(d.nrcolective, 0, capacity::classes);
  std::vector<std::string> fields;
  for (int k = 1; k <= classes; ++k) fields.push_back(fld::classColumn(k));

  return loadTable(t, folder, fields, [&](TableReader& in) {
    if (rows > capacity::hourRows) {
      in.refuse(in.where() + ": " + std::to_string(rows) + " hour rows a day, at most " +
                std::to_string(capacity::hourRows) + "; the table is not loaded.");
      return;
    }
    // A negative count is raised to 0 first, since the unsigned cast would make it huge. When
    // records are short, n is what the table has and later rows stay 0.
    const std::size_t n =
        in.requireRecords(static_cast<std::size_t>(std::max(rows, 0)), "the number of hour rows a day");
    // Records count from 1 but fields from 0: class 3 is field 2. A refused value becomes 0.
    for (std::size_t h = 1; h <= n; ++h)
      for (int k = 1; k <= classes; ++k)
        cells(h, k) =
            in.wholeField(h, static_cast<std::size_t>(k - 1), 0, capacity::maxCode, " (cell codes)").value_or(0);
  });
}

namespace {

constexpr const char* kDayNames[] = {"", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr int kShownRefusals = 30;

// The count is clamped to the array's upper bound, so an oversized one cannot index past the end.
std::set<long long> codesOf(const Array1<Variant>& codes, const Variant& count) {
  std::set<long long> out;
  const long long n = std::clamp<long long>(count.toWhole(), 0, codes.hi(0));
  for (long long k = 1; k <= n; ++k) out.insert(codes(static_cast<int>(k)).toWhole());
  return out;
}

}  // namespace

LoadResult checkOptionCells(const SchoolData& d) {
  LoadResult r;
  int refusals = 0;
  auto refuse = [&](int day, int hour, int cls, const std::string& why) {
    // Counting goes on past the limit for the closing line: 35 refusals give 30 messages and "5
    // further cells".
    if (refusals++ >= kShownRefusals) return;
    r.refuse(optionsTable(day).fileName() + " (" + kDayNames[day] + "), hour " + std::to_string(hour) + ", class " +
             std::to_string(cls) + " (record " + std::to_string(hour) + ", field \"" + fld::classColumn(cls) +
             "\"): " + why);
  };
  const std::set<long long> couplings = codesOf(d.cuplajcod, d.nrcuplaje);
  const std::set<long long> optionals = codesOf(d.optionalcod, d.nroptionale);
  const int days = std::clamp<int>(d.nrzile, 0, capacity::days);
  const int rows = std::clamp<int>(d.nrorezi, 0, capacity::hourRows);
  const int classes = std::clamp<int>(d.nrcolective, 0, capacity::classes);
  const int instructors = std::clamp<int>(d.nrinstructori, 0, capacity::instructors);
  for (int day = 1; day <= days; ++day) {
    const Array2<Integer>& cells = d.optzi(day);
    for (int h = 1; h <= rows; ++h) {
      // Zeroed for each hour; it keeps the first class, so instructor 12 in classes 3, 5 and 9 is
      // refused at 5 and 9, both naming class 3.
      std::array<int, capacity::instructors + 1> fixedIn{};  // class of the instructor at this hour
      for (int c = 1; c <= classes; ++c) {
        const int v = cells(h, c);
        if (v >= 1 && v <= capacity::instructors) {
          if (v > instructors) {
            refuse(day, h, c,
                   "instructor " + std::to_string(v) + " is named, but the school has " + std::to_string(instructors) +
                       " instructors.");
          } else if (fixedIn[static_cast<std::size_t>(v)] != 0) {
            refuse(day, h, c,
                   "instructor " + std::to_string(v) + " is fixed here and in class " +
                       std::to_string(fixedIn[static_cast<std::size_t>(v)]) + " at the same hour.");
          } else {
            fixedIn[static_cast<std::size_t>(v)] = c;
          }
        } else if (v >= 201 && v <= 400 && !couplings.count(v)) {
          refuse(day, h, c, "the coupling code " + std::to_string(v) + " has no record in the couplings table.");
        } else if (v >= 401 && v <= 499 && !optionals.count(v)) {
          refuse(day, h, c,
                 "the optional subject code " + std::to_string(v) + " has no record in the optional subjects table.");
        } else if (v > 500) {
          // A timetable holding it would be refused by every step that reads it.
          refuse(day, h, c, "the code " + std::to_string(v) + " is no cell code (500 is the free hour).");
        }
      }
    }
  }
  if (refusals > kShownRefusals)
    r.refuse("The options tables: " + std::to_string(refusals - kShownRefusals) + " further cells refused as well.");
  return r;
}

}  // namespace kv
