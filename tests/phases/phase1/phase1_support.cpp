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

TinySchool& TinySchool::assign(int i, int c, int hours) {
  d_->repartizareore(i, c) = static_cast<Integer>(d_->repartizareore(i, c) + hours);
  d_->oreinstructori(i) = static_cast<Integer>(d_->oreinstructori(i) + hours);
  d_->orecolective(c) = static_cast<Integer>(d_->orecolective(c) + hours);
  return *this;
}

TinySchool& TinySchool::option(int day, int hour, int c, int code) {
  d_->optzi(day)(hour, c) = static_cast<Integer>(code);
  return *this;
}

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
TinySchool& TinySchool::group(const std::vector<int>& members, int limit) {
  SchoolData& d = *d_;
  const int g = ++d.nrgrupeconcomitente;
  for (std::size_t m = 0; m < members.size(); ++m)
    d.grupeconcomitente(g, static_cast<int>(m) + 1) = static_cast<Integer>(members[m]);
  d.maxconcomitenti(g) = static_cast<Integer>(limit);
  return *this;
}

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
  markInstructorShifts(data, run);
  const WalkRules rules = makeWalkRules(data, run.programinstructori);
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
  out.oreplasate = search.scorore(1);
  out.instructoriplasati = search.scorinstructori(1);
  return out;
}

}  // namespace kv::test
