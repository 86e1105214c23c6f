/*
 * Works out how many lessons each class needs in its shift's extended hour row and places
 * instructors there. fillExtendedZone turns free hours into needs, lowers them by the cells
 * already used, and lets ShiftFill search each usable shift, morning first. The search spends
 * data.repartizareore as hours left, so hoursLeftAfterOptions has to set it beforehand, from the
 * assignment that readHoursAssignment returns. Both shifts share the needs and the record of
 * placements.
 */
#include "options/extended_zone.h"

#include <algorithm>
#include <array>

#include "data/instructor_groups.h"
#include "data/loaders.h"

namespace kv {

namespace {

constexpr int kTableRows = 14;

// Not the opposite of no(): other text, blank included, is neither. So a blank free-day mark
// leaves the day open, and a blank availability leaves the hour open.
bool yes(const std::string& s) { return s == "y" || s == "Y"; }
bool no(const std::string& s) { return s == "n" || s == "N"; }

// Keeps references only, so the data, cells, groups and placements must outlive it. The day and
// class counts start afresh with each run, while placed_ and the hours left carry over to the next
// shift.
class ShiftFill {
 public:
  ShiftFill(SchoolData& d, OptionsCells& cells, const InstructorGroups& groups, Array3<Integer>& placed)
      : d_(d), cells_(cells), groups_(groups), placed_(placed) {}

  void run(int h, int first, int last, int quota, std::array<int, capacity::classes + 1>& need) {
    const int days = std::clamp<int>(d_.nrzile, 0, capacity::days);
    const int instructors = std::clamp<int>(d_.nrinstructori, 0, capacity::instructors);
    std::array<int, capacity::days + 1> dayCount{};
    std::array<int, capacity::classes + 1> classCount{};
    // By day: who this run placed in the shift's extended cells, and who stands at row h.
    std::array<std::array<bool, capacity::instructors + 1>, capacity::days + 1> inShift{};
    // Seeded from the cells of all classes, not just this shift's, so an instructor teaching the
    // other shift at this row is blocked too. Values that are no instructor code are ignored.
    std::array<std::array<bool, capacity::instructors + 1>, capacity::days + 1> atRow{};
    for (int day = 1; day <= days; ++day)
      for (int c = 1; c <= classes(); ++c)
        if (const int v = cellValue(cells_.text(day, h - 1, c)); v >= 1 && v <= capacity::instructors)
          atRow[day][static_cast<std::size_t>(v)] = true;

    for (int c = first; c <= last; ++c) {
      if (need[c] <= 0) continue;
      for (int day = 1; day <= days; ++day) {
        if (cellValue(cells_.text(day, h - 1, c)) != 0) continue;
        // The lowest code that passes every test gets the cell; if none does, the cell stays
        // empty.
        for (int i = 1; i <= instructors; ++i) {
          const auto ui = static_cast<std::size_t>(i);
          if (yes(d_.zilelibere(i, day))) continue;
          if (no(d_.disponibilitate(i, day, h).toText())) continue;
          if (groupFull(i, day, h)) continue;
          if (inShift[day][ui]) continue;
          // The quota and the need do not depend on the instructor, so reaching either ends the
          // search for this cell instead of trying the next code.
          if (dayCount[day] >= quota) break;
          if (classCount[c] >= need[c]) break;
          if (d_.zilecupopt(i, day) == "d") continue;
          if (!acceptsExtendedZone(d_.acceptzonext(i))) continue;
          if (d_.repartizareore(i, c) < 1) continue;
          if (atRow[day][ui]) continue;  // he teaches another class at this hour already
          // These records must change together: the hours left and counts limit later cells,
          // placed_ feeds the group limit, and atRow keeps him from a second class at this hour.
          --d_.repartizareore(i, c);
          placed_(day, h, c) = static_cast<Integer>(i);
          inShift[day][ui] = atRow[day][ui] = true;
          ++dayCount[day];
          ++classCount[c];
          cells_.setText(day, h - 1, c, cellText(i));
          break;
        }
      }
    }
  }

 private:
  int classes() const { return std::clamp<int>(d_.nrcolective, 0, capacity::classes); }

  // Whether a group that lists i already holds as many of this run's placements at the hour as it
  // allows.
  bool groupFull(int i, int day, int h) const {
    for (int g : groups_.of(i))
      if (groupLimitMet(d_, g, classes(), [&](int c) { return placed_(day, h, c); })) return true;
    return false;
  }

  SchoolData& d_;
  OptionsCells& cells_;
  const InstructorGroups& groups_;
  Array3<Integer>& placed_;
};

// Rounds up so that the days together can hold the whole total: 17 lessons over 5 days give (17 +
// 4) / 5 = 4 a day. The caller must rule out zero days first.
int quotaOf(int total, int days) { return total <= 0 ? 0 : (total + days - 1) / days; }

}  // namespace

std::optional<Array2<Integer>> readHoursAssignment(SchoolData& data, const std::filesystem::path& folder,
                                                   std::string& message) {
  // The loader writes into data.repartizareore, so the present values are copied and put back
  // whether it succeeds or fails; the caller's hours left survive the reading.
  const Array2<Integer> kept = data.repartizareore;
  const LoadResult r = loadHoursAssignment(data, folder);
  std::optional<Array2<Integer>> out;
  if (r.ok)
    out = data.repartizareore;
  else
    message = r.text();
  data.repartizareore = kept;
  return out;
}

// Starts again from the assignment, so a repeated call does not subtract the same cells twice. An
// assignment of 4 hours with three cells in the tables leaves 1; more cells than hours give a
// negative value, which the fill treats as none left.
void hoursLeftAfterOptions(SchoolData& data, const Array2<Integer>& assignment, OptionsCells& cells) {
  data.repartizareore = assignment;
  const int days = std::clamp<int>(data.nrzile, 0, capacity::days);
  const int rows = optionsRowsPerDay(data);
  const int classes = std::clamp<int>(data.nrcolective, 0, capacity::classes);
  for (int d = 1; d <= days; ++d)
    for (int h = 1; h <= rows; ++h)
      for (int c = 1; c <= classes; ++c)
        if (const int v = cellValue(cells.text(d, h - 1, c)); v >= 1 && v <= capacity::instructors)
          --data.repartizareore(v, c);
}

ExtendedZoneRun fillExtendedZone(SchoolData& d, const FreeHours& free, const std::vector<std::string>& answers,
                                 OptionsCells& cells) {
  ExtendedZoneRun run;
  if (answers.size() > static_cast<std::size_t>(capacity::instructors))
    run.notes.push_back("zona extinsa: only its first 200 rows name instructors");
  answerExtendedZone(answers, d.acceptzonext);
  // The row count is capped before the cast so that it fits; it may still exceed the number of
  // instructors.
  d.nrinregistrari = static_cast<Integer>(std::min<std::size_t>(answers.size(), 32767));

  const int days = std::clamp<int>(d.nrzile, 0, capacity::days);
  const int classes = std::clamp<int>(d.nrcolective, 0, capacity::classes);
  const int morningClasses = std::clamp<int>(d.nrcolectivedi, 0, classes);
  std::array<int, capacity::classes + 1> need{};
  // With 5 days and 2 free hours a class needs 3 lessons; with 5 or more free hours it needs none.
  // The totals are taken before used cells are deducted, and the daily quotas come from them.
  auto needs = [&](int first, int last, Integer& total) {
    total = 0;
    for (int c = first; c <= last; ++c)
      if (free.orelibere(c) <= d.nrzile - 1) {
        need[static_cast<std::size_t>(c)] = d.nrzile - free.orelibere(c);
        total = static_cast<Integer>(total + need[static_cast<std::size_t>(c)]);
      }
  };
  needs(1, morningClasses, run.totalzonextdi);
  needs(morningClasses + 1, classes, run.totalzonextda);

  struct Shift {
    bool extended;
    int row, first, last;
    Integer total;
    const char* name;
  };
  // The morning's extra row follows its last hour, the afternoon's comes just before its first:
  // with nroredi 6 they are rows 7 and 6.
  const Shift shifts[2] = {
      {isExtendedShift(d.zonextdi), d.nroredi + 1, 1, morningClasses, run.totalzonextdi, "morning"},
      {isExtendedShift(d.zonextda), d.nroredi, morningClasses + 1, classes, run.totalzonextda, "afternoon"}};
  std::array<bool, 2> usable{};
  for (int s = 0; s < 2; ++s) {
    const Shift& sh = shifts[s];
    if (!sh.extended) continue;
    if (sh.row < 1 || sh.row > kTableRows) {
      run.notes.push_back(std::string("the extended hour row of the ") + sh.name + ", " + std::to_string(sh.row) +
                          ", lies outside the rows 1 to 14 of the options tables; it is not filled");
      continue;
    }
    usable[static_cast<std::size_t>(s)] = true;
    // The cells already used lower the needs.
    for (int c = sh.first; c <= sh.last; ++c)
      for (int day = 1; day <= days; ++day)
        if (cellValue(cells.text(day, sh.row - 1, c)) != 0) --need[static_cast<std::size_t>(c)];
  }
  // Must come before quotaOf, which divides by the days. The answers have already been taken into
  // the data here.
  if (days == 0) {
    run.noDays = true;
    return run;
  }

  const InstructorGroups groups(d);
  Array3<Integer> placed{"placed", {{{1, 6}, {0, 15}, {0, capacity::classes}}}};
  ShiftFill fill(d, cells, groups, placed);
  // Since each run has its own inShift, one instructor may get an extended lesson in both shifts
  // on the same day.
  for (int s = 0; s < 2; ++s)
    if (usable[static_cast<std::size_t>(s)])
      fill.run(shifts[s].row, shifts[s].first, shifts[s].last, quotaOf(shifts[s].total, days), need);
  return run;
}

void showNoWorkingDays(Screen& screen) {
  for (int i = 0; i < 4; ++i) screen.print();
  screen.print({"       ATTENTION  TO  DATA  ENTRY !"});
}

}  // namespace kv
