/*
 * A finished timetable is judged cell by cell against the tables it was built from, and the broken
 * rules come back as texts; an empty list means that none was found. The walk over the cells
 * gathers counts of placed lessons and fixed options, which the later passes over instructors and
 * shifts compare with the hours left and the run's own totals. A timetable saved in a folder can
 * be turned into the same inputs, so that one checker serves both.
 */
#include "support/result_checker.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "phases/phase1/phase1_report.h"
#include "records/general_files.h"
#include "records/saved_set_check.h"
#include "records/timetable_files.h"
#include "records/working_files.h"

namespace kv::test {

namespace {
// Just these two spellings count. A class marked "Di" is neither morning nor afternoon, and the
// row rules pass it over.
bool morningClass(const std::string& p) { return p == "DI" || p == "di"; }
bool afternoonClass(const std::string& p) { return p == "DA" || p == "da"; }
}  // namespace

std::vector<std::string> checkResult(const SchoolData& before, const SchoolData& after, const Phase1Run& run,
                                     const ResultRules& rules) {
  auto yes = [&](const std::string& t) {
    for (const std::string& l : rules.yes)
      if (t == l) return true;
    return false;
  };
  std::vector<std::string> faults;
  std::map<std::string, int> perKind;
  auto fault = [&](const std::string& kind, const std::string& what) {
    // At most three faults of a kind are reported, so one broken rule cannot drown the others.
    if (++perKind[kind] <= 3) faults.push_back(kind + ": " + what);
  };
  const int nI = before.nrinstructori, nC = before.nrcolective, days = before.nrzile;
  const int rows = before.nroredi + before.nroreda;
  const int maxorezi = after.maxorezi;  // the run's daily limit
  // The run's matrix counts days from 0, while the callers here count from 1.
  auto at = [&](int d, int h, int c) { return static_cast<int>(run.matricelucru(d - 1, h, c)); };
  // Rows past `nrorezi` are taken as having no option, which keeps the read inside the option
  // table's rows.
  auto option = [&](int d, int h, int c) { return h <= before.nrorezi ? static_cast<int>(before.optzi(d)(h, c)) : 0; };
  auto where = [](int d, int h, int c) {
    return "day " + std::to_string(d) + " row " + std::to_string(h) + " class " + std::to_string(c);
  };
  // The extra row of an extended morning follows the morning's rows; an extended afternoon's is
  // the morning's last row.
  auto extraRow = [&](int h, int c) {
    if (morningClass(before.programcolective(c))) return run.extinsdi == 1 && h == before.nroredi + 1;
    return afternoonClass(before.programcolective(c)) && run.extinsda == 1 && h == before.nroredi;
  };
  auto zoneRefuses = [&](int v) {
    const auto i = static_cast<std::size_t>(v);
    // An empty zone refuses nobody. Once it has entries, an instructor past its end is refused
    // like one marked false.
    return !rules.extendedZone.empty() && (i >= rules.extendedZone.size() || !rules.extendedZone[i]);
  };

  // The groups of each instructor, read here from the table rather than from the listing the
  // construction uses: a member that listing missed is still held to his group.
  std::vector<std::vector<int>> groupsOf(static_cast<std::size_t>(std::max(nI, capacity::instructors)) + 1);
  // Held within the table's capacity, so a count out of range cannot lead the loops outside it.
  const int groups = std::clamp<int>(before.nrgrupeconcomitente, 0, capacity::groups);
  for (int g = 1; g <= groups; ++g)
    for (int m = 1; m <= capacity::groupMembers; ++m) {
      const int code = before.grupeconcomitente(g, m);
      if (code < 1 || static_cast<std::size_t>(code) >= groupsOf.size()) continue;
      std::vector<int>& of = groupsOf[static_cast<std::size_t>(code)];
      // Groups are visited in rising order, so looking at the last entry is enough to keep a
      // member listed twice from getting the group twice.
      if (of.empty() || of.back() != g) of.push_back(g);
    }

  // Pairs not met read as 0 or false, so the passes below can ask for combinations that had no
  // lesson.
  std::map<std::pair<int, int>, int> placed;      // (instructor, class)
  std::map<std::pair<int, int>, int> fixed;       // (instructor, class) options
  std::map<std::pair<int, int>, int> perDay;      // (instructor, day) new lessons
  std::map<std::pair<int, int>, bool> optionDay;  // (instructor, day) has an option
  for (int d = 1; d <= days; ++d)
    for (int h = 0; h <= 15; ++h)
      for (int c = 1; c <= nC; ++c) {
        // Rows 0 to 15 are walked, not just those of the day, so that a lesson put outside the day
        // is met and reported.
        const int v = at(d, h, c), o = option(d, h, c);
        if (v >= 1 && v <= nI && v != o && extraRow(h, c) && zoneRefuses(v))
          fault("extra row taught by an instructor the zone refuses", where(d, h, c));
        // An instructor's option without fixed options is a lesson like another once it may move.
        const bool movable =
            !rules.optionsStay && o >= 1 && o <= nI && !(rules.conditions && yes(before.optiunifixe(o)));
        // A movable option's cell may hold another instructor or be empty. What stands there
        // counts as placed but not towards the day's new lessons, and the conditions on free days,
        // blocked hours and groups are not applied to it.
        if (movable) {
          if (v >= 1 && v <= nI) {
            ++placed[{v, c}];
            int same = 0;
            for (int k = 1; k <= nC; ++k)
              if (at(d, h, k) == v) ++same;
            if (same > 1) fault("instructor twice at one hour", where(d, h, c));
          }
          continue;
        }
        // A fixed option must still stand in its cell. Codes above `nI` are held to that too, but
        // belong to no instructor's hours.
        if (o >= 1) {
          if (v != o) fault("option changed", where(d, h, c));
          if (o <= nI) {
            ++fixed[{o, c}];
            optionDay[{o, d}] = true;
          }
          continue;
        }
        // An empty cell is no fault here; the shift totals at the end account for it.
        if (v == 0) continue;
        if (h < 1 || h > rows || v > nI || v < 1) {
          fault("lesson outside the day or not an instructor", where(d, h, c) + " holds " + std::to_string(v));
          continue;
        }
        ++placed[{v, c}];
        ++perDay[{v, d}];
        // The whole hour is counted, option cells included, so a new lesson that collides with a
        // fixed option is found as well.
        int same = 0;
        for (int k = 1; k <= nC; ++k)
          if (at(d, h, k) == v) ++same;
        if (same > 1) fault("instructor twice at one hour", where(d, h, c));
        // Row 15 reads entry 0 merely to have something to refer to; the test on `h` below keeps
        // that value from being used.
        const Variant& free = before.disponibilitate(v, d, h <= 14 ? h : 0);
        if (rules.conditions) {
          if (yes(before.zilelibere(v, d))) fault("lesson on a free day", where(d, h, c));
          if (h <= 14 && free.isText() && (free.toText() == "n" || free.toText() == "N"))
            fault("lesson at a blocked hour", where(d, h, c));
        }
        // An extended morning has one row more; an extended afternoon starts on the morning's last.
        if (morningClass(before.programcolective(c)) && h > before.nroredi + run.extinsdi)
          fault("morning class in an afternoon row", where(d, h, c));
        // With `nroredi` 6 and an extended afternoon, rows 1 to 5 are refused and row 6 is
        // allowed; without the extension row 6 is refused too.
        if (afternoonClass(before.programcolective(c)) && h <= before.nroredi - run.extinsda)
          fault("afternoon class in a morning row", where(d, h, c));
        // Group limits: every group that lists the instructor, counted over the whole hour.
        for (int g : groupsOf[static_cast<std::size_t>(v)]) {
          if (!rules.conditions) break;
          int members = 0;
          for (int m = 1; m <= capacity::groupMembers; ++m) {
            const int code = before.grupeconcomitente(g, m);
            if (code < 1) continue;
            bool listedBefore = false;
            for (int n = 1; n < m; ++n) listedBefore = listedBefore || before.grupeconcomitente(g, n) == code;
            // A member listed in two slots of a group and teaching one class this hour counts
            // twice, or once when the rule asks for it.
            if (rules.groupMembersOncePerClass && listedBefore) continue;
            for (int k = 1; k <= nC; ++k)
              if (at(d, h, k) == code) ++members;
          }
          if (members > before.maxconcomitenti(g))
            fault("group over its limit", where(d, h, c) + " (group " + std::to_string(g) + ")");
        }
      }

  for (int i = 1; i <= nI; ++i) {
    int left = 0, all = 0;
    for (int c = 1; c <= nC; ++c) {
      // Fixed options are not the run's to place. With 5 hours assigned and 1 fixed, 4 are
      // expected: 3 placed must leave 1 remaining.
      const int expect = before.repartizareore(i, c) - fixed[{i, c}];
      if (after.repartizareore(i, c) + placed[{i, c}] != expect)
        fault("placed plus remaining differs from the assignment",
              "instructor " + std::to_string(i) + " class " + std::to_string(c));
      if (after.repartizareore(i, c) < 0) fault("negative hours left", std::to_string(i));
      left += expect;
      all += placed[{i, c}];
    }
    // The difference of the two sums is the number of hours still to place, so the count must have
    // grown by just that: sums of 4 and 3 make it one more than before.
    if (rules.workingCounts && after.oreinstructori(i) != before.oreinstructori(i) + left - all)
      fault("working count of the instructor", std::to_string(i));
    for (int d = 1; d <= days; ++d) {
      // New lessons alone are counted here: neither fixed nor movable options use up the daily
      // limit.
      const int n = perDay[{i, d}];
      if (rules.dailyLimit && n > maxorezi)
        fault("over the daily limit", "instructor " + std::to_string(i) + " day " + std::to_string(d));
      if (rules.optionDays && n > 0 && optionDay[{i, d}])
        fault("lessons on a day with an option", "instructor " + std::to_string(i) + " day " + std::to_string(d));
      // Junctions: the same class in two rows in a row only with junctions, never in three.
      for (int h = 1; h < rows; ++h)
        for (int c = 1; c <= nC; ++c) {
          // Both rows must hold the instructor in the same class, and neither may be an option's
          // cell; a pair formed with an option is not judged.
          if (at(d, h, c) != i || at(d, h + 1, c) != i || option(d, h, c) || option(d, h + 1, c)) continue;
          if (!rules.junctions) continue;
          if (!yes(before.jonctiuni(i))) fault("junction without leave", where(d, h, c));
          // Looks one row further from the first of the pair, so lessons in rows 2, 3 and 4 are
          // reported once, at row 2. The bound on `h` keeps the third row within the day.
          if (h + 2 <= rows && at(d, h + 2, c) == i && !option(d, h + 2, c)) fault("three in a row", where(d, h, c));
        }
    }
  }

  // The run's unplaced totals are checked twice: here against the hours left in the tables, and
  // below against the empty cells counted in the matrix.
  const UnplacedHours u = countUnplaced(after, run);
  if (u.morning != run.neprogramaridi || u.afternoon != run.neprogramarida) fault("result counts", "kept counts");
  int emptyMorning = 0, emptyAfternoon = 0;
  for (int d = 1; d <= days; ++d)
    for (int c = 1; c <= nC; ++c) {
      const bool morning = c <= run.numarcolectivedi;
      // The morning classes have the lower numbers. With `nroredi` 6 and `rows` 12, an extended
      // afternoon is counted over rows 6 to 12, and an extended morning over rows 1 to 7.
      const int first = morning ? 1 : before.nroredi + 1 - run.extinsda;
      const int last = morning ? before.nroredi + run.extinsdi : rows;
      for (int h = first; h <= last; ++h)
        if (at(d, h, c) == 0) ++(morning ? emptyMorning : emptyAfternoon);
    }
  if (emptyMorning != run.neprogramaridi) fault("morning count", std::to_string(emptyMorning));
  if (emptyAfternoon != run.neprogramarida) fault("afternoon count", std::to_string(emptyAfternoon));
  return faults;
}

std::vector<std::string> checkResult(const SchoolData& before, const SchoolData& after, const Phase1Run& run,
                                     const std::vector<std::string>& yes) {
  // The rules not set here keep their defaults.
  ResultRules rules;
  rules.yes = yes;
  return checkResult(before, after, run, rules);
}

SavedResult readSavedResult(const SchoolData& before, const std::filesystem::path& folder) {
  // What a phase or a repair saves, every later step must take.
  if (const SavedSetCheck check = checkSavedSet(folder); check.damaged())
    throw std::runtime_error("the saved timetable is refused: " + check.problem);
  SavedResult r;
  // Starts as a copy of the data before the run, of which just the hours left are replaced below;
  // the daily limit and the working counts stay as they were.
  r.after = std::make_unique<SchoolData>(before);
  r.run = std::make_unique<Phase1Run>();
  Program program;
  program.folder = folder;
  WorkingFiles wf(program);
  const SavedSizes sizes = readSavedSizes(wf);
  TimetableMatrix matrix = makeTimetableMatrix();
  readWholeDay(wf, sizes, matrix);
  Phase1Run& run = *r.run;
  // The saved matrix counts days from 1 and the run's from 0, hence the shift.
  for (int d = 1; d <= sizes.days; ++d)
    for (int h = 1; h <= sizes.rowsPerDay; ++h)
      for (int c = 1; c <= sizes.classes; ++c) run.matricelucru(d - 1, h, c) = matrix(d, h, c);
  run.numarcolectivedi = sizes.morningClasses;
  run.numarcolectiveda = sizes.otherClasses;
  run.extinsdi = sizes.extendedMorning;
  run.extinsda = sizes.extendedAfternoon;
  for (Shift s : {Shift::Morning, Shift::Afternoon}) {
    // Emptied for each shift, so that no hours of the morning are read as the afternoon's.
    wf.tabelneprogramari.fill(0);
    loadShiftMatrix(wf, sizes, s);
    const int classes = s == Shift::Morning ? sizes.morningClassCount : sizes.afternoonClassCount;
    int& sum = s == Shift::Morning ? r.unplacedMorning : r.unplacedAfternoon;
    for (int i = 1; i <= sizes.instructors; ++i)
      for (int c = 1; c <= classes; ++c) {
        const int left = wf.tabelneprogramari(i, c);
        // Classes are numbered within their shift in this matrix and across the whole day in the
        // school's data, so the number is translated.
        r.after->repartizareore(i, sizes.wholeDayClass(s, c)) = static_cast<Integer>(left);
        sum += left;
      }
  }
  run.neprogramaridi = r.unplacedMorning;
  run.neprogramarida = r.unplacedAfternoon;
  // The cells to fill of each shift: those filled now and those still to place.
  const UnplacedHours filledNone = countUnplaced(before, run);  // with no totals: minus the filled cells
  // The totals must still be unset when the count above is made. With 100 cells filled and 4 hours
  // unplaced, it gives -100, and 4 less -100 makes 104 cells to fill.
  run.totaloredi = r.unplacedMorning - filledNone.morning;
  run.totaloreda = r.unplacedAfternoon - filledNone.afternoon;
  run.totalore = run.totaloredi + run.totaloreda;
  wf.closeAll();
  return r;
}

}  // namespace kv::test
