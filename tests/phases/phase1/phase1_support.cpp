#include "phase1_support.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include "app/chain_loaders.h"
#include "app/loading_chain.h"
#include "phases/phase1/line_walk.h"
#include "phases/phase1/phase1_report.h"
#include "phases/phase1/placement_board.h"
#include "support/temp_folder.h"

namespace kv::test {

// The loading pass reports through the two callbacks of the host: the last window it opens
// replaces the earlier name in opened, and every load message is appended. A load counts as good
// only if the pass ended at frmalgoritmf5 without a single message; otherwise the collected
// messages go into the exception.
std::unique_ptr<SchoolData> loadPhase1Route(const std::filesystem::path& folder) {
  auto data = std::make_unique<SchoolData>();
  ControlState control;
  control.stare = starefaza1;
  std::string opened;
  std::string messages;
  DataChainHost host(
      *data, control, folder, [&](std::string_view w) { opened = w; },
      [&](const LoadResult& r) { messages += r.text(); });
  runLoadingPass(control, host);
  if (opened != "frmalgoritmf5" || !messages.empty())
    throw std::runtime_error("the route of phase I did not load cleanly: " + messages);
  return data;
}

// The lock is held through the whole load, so two threads asking for the same school cannot both
// import it. Entries are not erased and the data sits behind a pointer, so the reference stays
// valid while other schools are added. If a load throws, the slot stays null and the next call
// tries again.
const SchoolData& sampleSchool(const std::string& name) {
  static std::mutex lock;
  static std::map<std::string, std::unique_ptr<SchoolData>> loaded;
  std::lock_guard<std::mutex> guard(lock);
  auto& slot = loaded[name];
  if (!slot) {
    SampleDataFolder folder(name);
    slot = loadPhase1Route(folder.path());
  }
  return *slot;
}

// The input may be the shared sample school, so the phase gets its own copy to change. Data, run,
// search and screen are returned together so that a test can inspect each of them after the phase
// has ended.
Phase1Result runOn(const SchoolData& input, const std::string& version, const std::string& hours,
                   PlacementBoard::Mode mode) {
  Phase1Result r;
  r.data = std::make_unique<SchoolData>(input);
  r.run = std::make_unique<Phase1Run>();
  r.search = std::make_unique<SearchState>();
  r.screen = std::make_unique<ScriptedScreen>();
  r.screen->answers({version, hours});
  ConstructionOptions options;
  options.mode = mode;
  r.outcome = runPhase1(*r.data, *r.run, *r.search, *r.screen, options);
  return r;
}

namespace {
bool morningClass(const std::string& p) { return p == "DI" || p == "di"; }
bool afternoonClass(const std::string& p) { return p == "DA" || p == "da"; }
}  // namespace

// Works cell by cell first, tallying lessons per class and per day, then compares the tallies per
// instructor, and last recounts the empty cells. The tallies rest on the first pass having seen
// every cell, so its early exits must come after the counting a cell needs.
std::vector<std::string> checkResult(const SchoolData& before, const SchoolData& after, const Phase1Run& run,
                                     const ResultRules& rules) {
  auto yes = [&](const std::string& t) {
    for (const std::string& l : rules.yes)
      if (t == l) return true;
    return false;
  };
  std::vector<std::string> faults;
  std::map<std::string, int> perKind;
  // The fourth and later faults of a kind are counted but dropped, so one systematic error does
  // not bury the other kinds.
  auto fault = [&](const std::string& kind, const std::string& what) {
    if (++perKind[kind] <= 3) faults.push_back(kind + ": " + what);
  };
  const int nI = before.nrinstructori, nC = before.nrcolective, days = before.nrzile;
  const int rows = before.nroredi + before.nroreda;
  const int maxorezi = after.maxorezi;  // the run's daily limit
  // The timetable's day index is one lower than the day used everywhere else here. Rows past
  // nrorezi are read as having no option, since the scan below runs to row 15 whatever the length
  // of the day.
  auto at = [&](int d, int h, int c) { return static_cast<int>(run.matricelucru(d - 1, h, c)); };
  auto option = [&](int d, int h, int c) { return h <= before.nrorezi ? static_cast<int>(before.optzi(d)(h, c)) : 0; };
  auto where = [](int d, int h, int c) {
    return "day " + std::to_string(d) + " row " + std::to_string(h) + " class " + std::to_string(c);
  };

  // An instructor listed in several groups keeps the highest group number: one in groups 1 and 3
  // gets 3. Zero means no group.
  std::vector<int> lastGroup(static_cast<std::size_t>(nI) + 1, 0);
  for (int g = 1; g <= before.nrgrupeconcomitente; ++g)
    for (int m = 1; m <= 10; ++m) {
      const int code = before.grupeconcomitente(g, m);
      if (code >= 1 && code <= nI) lastGroup[static_cast<std::size_t>(code)] = g;
    }

  // These maps are read with the index operator, so a pair that was never counted reads as 0 or
  // false.
  std::map<std::pair<int, int>, int> placed;      // (instructor, class)
  std::map<std::pair<int, int>, int> fixed;       // (instructor, class) options
  std::map<std::pair<int, int>, int> perDay;      // (instructor, day) new lessons
  std::map<std::pair<int, int>, bool> optionDay;  // (instructor, day) has an option
  for (int d = 1; d <= days; ++d)
    for (int h = 0; h <= 15; ++h)
      for (int c = 1; c <= nC; ++c) {
        const int v = at(d, h, c), o = option(d, h, c);
        // An instructor's option without fixed options is a lesson like another once it may move.
        const bool movable =
            !rules.optionsStay && o >= 1 && o <= nI && !(rules.conditions && yes(before.optiunifixe(o)));
        // A cell whose option may move can hold anything, even nothing. An instructor found there
        // counts as placed, but not towards the daily limit, and the option is not entered in
        // fixed, so its hour stays part of what must be placed.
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
        // A fixed option must still hold its own code. Codes above the instructor count, such as
        // the free-hour 500, are compared too but belong to nobody's hours.
        if (o >= 1) {
          if (v != o) fault("option changed", where(d, h, c));
          if (o <= nI) {
            ++fixed[{o, c}];
            optionDay[{o, d}] = true;
          }
          continue;
        }
        if (v == 0) continue;
        // The scan covers rows 0 to 15 so that a lesson written outside rows 1 to rows is found.
        // Leaving here also keeps v a valid index for the tables below.
        if (h < 1 || h > rows || v > nI || v < 1) {
          fault("lesson outside the day or not an instructor", where(d, h, c) + " holds " + std::to_string(v));
          continue;
        }
        ++placed[{v, c}];
        ++perDay[{v, d}];
        // The count includes the cell itself, so 1 is normal, and a clash is reported from each of
        // the cells involved.
        int same = 0;
        for (int k = 1; k <= nC; ++k)
          if (at(d, h, k) == v) ++same;
        if (same > 1) fault("instructor twice at one hour", where(d, h, c));
        // Row 15 borrows hour 0 just to bind the reference; the text is looked at only up to row
        // 14.
        const Variant& free = before.disponibilitate(v, d, h <= 14 ? h : 0);
        if (rules.conditions) {
          if (yes(before.zilelibere(v, d))) fault("lesson on a free day", where(d, h, c));
          if (h <= 14 && free.isText() && (free.toText() == "n" || free.toText() == "N"))
            fault("lesson at a blocked hour", where(d, h, c));
        }
        // An extended morning has one row more; an extended afternoon starts on the morning's last.
        if (morningClass(before.programcolective(c)) && h > before.nroredi + run.extinsdi)
          fault("morning class in an afternoon row", where(d, h, c));
        if (afternoonClass(before.programcolective(c)) && h <= before.nroredi - run.extinsda)
          fault("afternoon class in a morning row", where(d, h, c));
        // Group limit, where the groups do not share members.
        const int g = lastGroup[static_cast<std::size_t>(v)];
        if (g != 0 && rules.conditions) {
          // The limit is judged only if every member has this group as its last one; a member
          // whose last group is another switches the check off.
          bool own = true;
          int members = 0;
          for (int m = 1; m <= 10; ++m) {
            const int code = before.grupeconcomitente(g, m);
            if (code < 1) continue;
            if (code <= nI && lastGroup[static_cast<std::size_t>(code)] != g) own = false;
            bool listedBefore = false;
            // If a group lists instructor 4 twice and 4 teaches one class at this hour, the count
            // is 2, or 1 when groupMembersOncePerClass is set. Option cells are counted as well.
            for (int n = 1; n < m; ++n) listedBefore = listedBefore || before.grupeconcomitente(g, n) == code;
            if (rules.groupMembersOncePerClass && listedBefore) continue;
            for (int k = 1; k <= nC; ++k)
              if (at(d, h, k) == code) ++members;
          }
          if (own && members > before.maxconcomitenti(g)) fault("group over its limit", where(d, h, c));
        }
      }

  for (int i = 1; i <= nI; ++i) {
    int left = 0, all = 0;
    for (int c = 1; c <= nC; ++c) {
      // Hours already covered by fixed options are not left to place: 4 assigned with 1 fixed
      // option leaves 3, which must equal the new lessons plus the hours remaining afterwards.
      const int expect = before.repartizareore(i, c) - fixed[{i, c}];
      if (after.repartizareore(i, c) + placed[{i, c}] != expect)
        fault("placed plus remaining differs from the assignment",
              "instructor " + std::to_string(i) + " class " + std::to_string(c));
      if (after.repartizareore(i, c) < 0) fault("negative hours left", std::to_string(i));
      left += expect;
      all += placed[{i, c}];
    }
    // The working count must have grown by the hours left unplaced: from 20, with 18 to place and
    // 15 placed, it must read 23.
    if (rules.workingCounts && after.oreinstructori(i) != before.oreinstructori(i) + left - all)
      fault("working count of the instructor", std::to_string(i));
    for (int d = 1; d <= days; ++d) {
      const int n = perDay[{i, d}];
      if (n > maxorezi) fault("over the daily limit", "instructor " + std::to_string(i) + " day " + std::to_string(d));
      if (rules.optionDays && n > 0 && optionDay[{i, d}])
        fault("lessons on a day with an option", "instructor " + std::to_string(i) + " day " + std::to_string(d));
      // Junctions: the same class in two rows in a row only with junctions, never in three.
      for (int h = 1; h < rows; ++h)
        for (int c = 1; c <= nC; ++c) {
          // A pair touching an option cell is not held to the junction rules. Three lessons in
          // rows 3, 4 and 5 are reported once as three in a row, at row 3.
          if (at(d, h, c) != i || at(d, h + 1, c) != i || option(d, h, c) || option(d, h + 1, c)) continue;
          if (!yes(before.jonctiuni(i))) fault("junction without leave", where(d, h, c));
          if (h + 2 <= rows && at(d, h + 2, c) == i && !option(d, h + 2, c)) fault("three in a row", where(d, h, c));
        }
    }
  }

  // The kept counts are compared twice: with countUnplaced, then with a separate count of the
  // empty cells.
  const UnplacedHours u = countUnplaced(after, run);
  if (u.morning != run.neprogramaridi || u.afternoon != run.neprogramarida) fault("result counts", "kept counts");
  int emptyMorning = 0, emptyAfternoon = 0;
  for (int d = 1; d <= days; ++d)
    for (int c = 1; c <= nC; ++c) {
      // The shift is taken from the class number, not from its shift text, so this relies on
      // morning classes being numbered ahead of the others. With 6 and 6 rows and extinsda 1, an
      // afternoon class is counted over rows 6 to 12.
      const bool morning = c <= run.numarcolectivedi;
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
  ResultRules rules;
  rules.yes = yes;
  return checkResult(before, after, run, rules);
}

// Each value enters as its four low bytes, lowest first, so 500 goes in as 244, 1, 0, 0. The order
// of the loops is part of the result: visiting the same cells differently gives another digest.
// The instructors' working counts are mixed in too.
std::uint64_t digest(const SchoolData& data, const Phase1Run& run) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](long v) {
    for (int b = 0; b < 4; ++b) {
      h ^= static_cast<std::uint64_t>((v >> (8 * b)) & 0xff);
      h *= 1099511628211ull;
    }
  };
  for (int d = 1; d <= data.nrzile; ++d)
    for (int hr = 0; hr <= 15; ++hr)
      for (int c = 0; c <= data.nrcolective; ++c) mix(run.matricelucru(d - 1, hr, c));
  for (int i = 1; i <= data.nrinstructori; ++i) {
    mix(data.oreinstructori(i));
    for (int c = 1; c <= data.nrcolective; ++c) mix(data.repartizareore(i, c));
  }
  return h;
}

TinySchool::TinySchool(int days, int morningRows, int afternoonRows, int instructors,
                       const std::vector<std::string>& shifts, int maxorezi)
    : d_(std::make_unique<SchoolData>()) {
  SchoolData& d = *d_;
  d.nrzile = static_cast<Integer>(days);
  d.nroredi = static_cast<Integer>(morningRows);
  d.nroreda = static_cast<Integer>(afternoonRows);
  d.nrorezi = static_cast<Integer>(morningRows + afternoonRows);
  d.zonextdi = "N";
  d.zonextda = "N";
  d.nrinstructori = static_cast<Integer>(instructors);
  d.nrcolective = static_cast<Integer>(shifts.size());
  d.maxorezi = static_cast<Integer>(maxorezi);
  for (std::size_t c = 0; c < shifts.size(); ++c) d.programcolective(static_cast<int>(c) + 1) = shifts[c];
}

// Adds to three tables in step, so that the instructor's and the class's weekly hours match the
// assignment. Repeated calls add up: 2 and then 3 hours give 5.
TinySchool& TinySchool::assign(int i, int c, int hours) {
  d_->repartizareore(i, c) = static_cast<Integer>(d_->repartizareore(i, c) + hours);
  d_->oreinstructori(i) = static_cast<Integer>(d_->oreinstructori(i) + hours);
  d_->orecolective(c) = static_cast<Integer>(d_->orecolective(c) + hours);
  return *this;
}

// Sets only the cell. An instructor's option needs its hour given through assign as well, because
// checkResult subtracts fixed options from the assignment.
TinySchool& TinySchool::option(int day, int hour, int c, int code) {
  d_->optzi(day)(hour, c) = static_cast<Integer>(code);
  return *this;
}

// Call it after assign and option, since it reads the weekly hours and passes over cells already
// taken. A class with 5 days of 6 rows and 26 hours needs 4 options, which land in row 6 on days
// 5, 4, 3 and 2. Earlier free-hour options are not subtracted, so a second call adds further ones.
TinySchool& TinySchool::fillFreeHours() {
  SchoolData& d = *d_;
  for (int c = 1; c <= d.nrcolective; ++c) {
    const bool morning = d.programcolective(c) == "DI" || d.programcolective(c) == "di";
    const int first = morning ? 1 : d.nroredi + 1;
    const int last = morning ? d.nroredi : d.nroredi + d.nroreda;
    int need = d.nrzile * (last - first + 1) - d.orecolective(c);
    for (int h = last; h >= first && need > 0; --h)
      for (int day = d.nrzile; day >= 1 && need > 0; --day)
        if (d.optzi(day)(h, c) == 0) {
          d.optzi(day)(h, c) = 500;
          --need;
        }
  }
  return *this;
}

TinySchool& TinySchool::junctions(int i) {
  d_->jonctiuni(i) = "y";
  return *this;
}
TinySchool& TinySchool::freeDay(int i, int day) {
  d_->zilelibere(i, day) = "Y";
  return *this;
}
TinySchool& TinySchool::blocked(int i, int day, int hour) {
  d_->disponibilitate(i, day, hour) = Variant::fromText("n");
  return *this;
}
// Takes the next group number and fills the member slots from 1. checkResult reads slots 1 to 10,
// so a group should have no more than ten members.
TinySchool& TinySchool::group(const std::vector<int>& members, int limit) {
  SchoolData& d = *d_;
  const int g = ++d.nrgrupeconcomitente;
  for (std::size_t m = 0; m < members.size(); ++m)
    d.grupeconcomitente(g, static_cast<int>(m) + 1) = static_cast<Integer>(members[m]);
  d.maxconcomitenti(g) = static_cast<Integer>(limit);
  return *this;
}

// Repeats by hand the set-up a walk needs: shifts and rules, a loaded board, a search state placed
// on the day, and the two instructor orders. An order left empty becomes 1, 2, 3 and so on, with a
// filler at index 0.
WalkOutcome walkOnce(const SchoolData& data, int criterion, PlacementBoard::Mode mode, int day,
                     std::vector<int> ordineore, std::vector<int> ordineclase) {
  const int nI = data.nrinstructori;
  auto identity = [&] {
    std::vector<int> v(static_cast<std::size_t>(nI) + 1, 0);
    for (int i = 1; i <= nI; ++i) v[static_cast<std::size_t>(i)] = i;
    return v;
  };
  if (ordineore.empty()) ordineore = identity();
  if (ordineclase.empty()) ordineclase = identity();

  Phase1Run run;
  // The shifts must be marked first, because the rules are made from run.programinstructori.
  markInstructorShifts(data, run);
  const WalkRules rules = makeWalkRules(data, run.programinstructori);
  // The tables have the board's full size, not the school's, because cellIndex and assignmentIndex
  // address them by the board's fixed dimensions.
  std::vector<Integer> cells(
      static_cast<std::size_t>(PlacementBoard::kDays) * PlacementBoard::kRows * PlacementBoard::kCols, 0);
  std::vector<int> hours(PlacementBoard::kInstructors, 0);
  std::vector<int> assignment(static_cast<std::size_t>(PlacementBoard::kInstructors) * PlacementBoard::kCols, 0);
  for (int d = 1; d <= data.nrzile; ++d)
    for (int h = 1; h <= data.nrorezi; ++h)
      for (int c = 1; c <= data.nrcolective; ++c) cells[PlacementBoard::cellIndex(d, h, c)] = data.optzi(d)(h, c);
  for (int i = 1; i <= nI; ++i) {
    hours[static_cast<std::size_t>(i)] = data.oreinstructori(i);
    for (int c = 1; c <= data.nrcolective; ++c)
      assignment[PlacementBoard::assignmentIndex(i, c)] = data.repartizareore(i, c);
  }
  PlacementBoard board;
  board.load(data.nrzile, data.nrorezi, data.nrcolective, nI, mode, cells, hours, assignment);
  SearchState search;
  // Day and attempt are set after the reset and before the walk; the line and scores are read back
  // below under the same day and attempt 1.
  search.reset();
  search.zicurenta = static_cast<Integer>(day);
  search.incercarecurenta = 1;
  LineWalk walk(rules, board, search);
  walk.reset();
  InstructorOrder byHours, byClasses;
  byHours.assign(ordineore, rules.marks);
  byClasses.assign(ordineclase, rules.marks);
  walk.walk(criterion, byHours, byClasses);

  WalkOutcome out;
  for (int h = 1; h <= data.nrorezi; ++h)
    out.line.emplace_back(search.linieinstructori(day, 1, h), search.liniecolective(day, 1, h));
  out.beyond = search.linieinstructori(day, 1, data.nrorezi + 1);
  // The scores are read from the attempt's slot, because filing them sets the running counters
  // back to zero.
  out.oreplasate = search.scorore(1);
  out.instructoriplasati = search.scorinstructori(1);
  return out;
}

}  // namespace kv::test
