/*
 * Prepares a phase III pass, starts its walk and reports the figures before and after it. Set-up
 * goes from the saved sizes to the geometry, then to the conditions and grids that are laid out by
 * it, and finally to the drawing. The two counts run once before the walk and once after it, with
 * run_.dupaexecutie telling them which text position to use. The overview drawn here is later
 * recoloured cell by cell through markCell() as cases are tried.
 */
#include <string>

#include "exchange/exchange_conditions.h"
#include "phases/phase3/phase3_pass.h"

namespace kv {

namespace {

constexpr Rgb kCountText{0, 0, 250};
constexpr Rgb kWarning{250, 0, 0};

}  // namespace

Phase3Pass::Phase3Pass(Program& program, WorkingFiles& wf, Screen& screen, Phase3Run& run)
    : program_(program), wf_(wf), screen_(screen), run_(run) {}

Phase3End Phase3Pass::run() {
  if (!setUp()) return end_;
  walk();
  return Phase3End::Walked;
}

// On false, end_ holds the reason and run() returns it without walking; on true, end_ is not used.
bool Phase3Pass::setUp() {
  wf_.tabelneprogramari.fill(0);

  wf_.open(WorkingFile::DI);
  wf_.open(WorkingFile::B);
  run_.sizes = readSavedSizes(wf_);
  const SavedSizes& sizes = run_.sizes;
  if (sizes.nothingSaved()) {
    end_ = Phase3End::NothingSaved;
    return false;
  }
  if (const std::string problem = sizes.capacityProblem(); !problem.empty()) {
    // The saved sizes index every grid of the pass: a size beyond them stops the pass, said.
    screen_.setForeColor(kWarning);
    screen_.pset(1000, 8000);
    screen_.print({"   " + problem});
    end_ = Phase3End::NothingSaved;
    return false;
  }

  wf_.open(WorkingFile::N);
  readSavedNames(wf_, sizes.instructors, program_.data);

  // The shift is known from here on; the couplings and optionals only need the whole day.
  const Integer mode = program_.results.modferestre;
  // An unknown mode still gets the morning geometry, which is enough for the couplings and
  // conditions; the pass then stops before the shift's grids are loaded.
  const bool known = mode >= 1 && mode <= 4;
  run_.geometry = makeExchangeGeometry(sizes, mode == 2 || mode == 4 ? Shift::Afternoon : Shift::Morning);
  run_.map.markCouplingsAndOptionals(program_.data, run_.geometry);
  run_.conditions = loadExchangeConditions(wf_, run_.geometry);
  groups_ = GroupIndex::build(run_.conditions);

  for (WorkingFile f : {WorkingFile::A, WorkingFile::X, WorkingFile::Y, WorkingFile::L, WorkingFile::V, WorkingFile::W})
    wf_.open(f);

  if (!known) {
    end_ = Phase3End::NoShift;
    return false;
  }
  const Shift shift = run_.geometry.shift;
  grids_.load(wf_, run_.geometry, shift, GridMode::Shift);
  grids_.loadOtherShift(wf_, run_.geometry);

  screen_.cls();
  run_.map.loadFromL(wf_, run_.geometry, sizes.classes);

  run_.dupaexecutie = 0;
  countIndividualHours();
  countBreaks();
  // Kept apart because closeAfterWalk() counts again into the same totals.
  run_.individualBefore = run_.totalindividuale;
  run_.breaksBefore = run_.totalferestre;

  if (shift == Shift::Afternoon && program_.data.nroreda == 0) {
    end_ = Phase3End::NoAfternoon;
    return false;
  }

  drawPointGrid();
  placeOverview();
  drawOverview();
  // The bar starts one step to the left, as advanceBar() moves before it draws. With 40
  // instructors the step is 159 and barX starts at 2541, so the first box begins at 2700 and the
  // fortieth ends at 9060.
  run_.barStep = 6360.0 / sizes.instructors;
  run_.barX = 2700 - run_.barStep;
  return true;
}

void Phase3Pass::countIndividualHours() {
  int total = 0;
  for (int r = 1; r <= run_.sizes.instructors; ++r) total += singleHourDays(run_.weekOf(r), weekShape());
  run_.totalindividuale = total;
  screen_.print();
  screen_.setForeColor(kCountText);
  if (run_.dupaexecutie == 0) {
    screen_.pset(13500, 4000);
    screen_.print({"before execution of program :"});
    screen_.pset(13500, 4300);
  } else {
    screen_.pset(13500, 5500);
    screen_.print({"after execution of program :"});
    screen_.pset(13500, 5800);
  }
  screen_.print({"number of individual hours  = ", total});
}

void Phase3Pass::countBreaks() {
  int total = 0;
  for (int r = 1; r <= run_.sizes.instructors; ++r) total += breaks(run_.weekOf(r), weekShape());
  run_.totalferestre = total;
  screen_.pset(13500, run_.dupaexecutie == 0 ? 4500 : 6000);
  screen_.print({"number of breaks = ", total});
}

void Phase3Pass::drawPointGrid() {
  const ExchangeGeometry& s = shape();
  for (int c = 1; c <= s.shiftClasses(); ++c) {
    int p = 0;
    for (int d = 1; d <= s.days(); ++d)
      for (int h = 1; h <= s.hours(); ++h) {
        // Positions number the hours through the week, day after day: with 6 hours a day, hour 1
        // of day 2 is position 7.
        ++p;
        const Integer code = grids_.grilaclase(d, h, c);
        screen_.pset(p * 300, c * 250, code > 0 ? Rgb{240, 0, 0} : Rgb{0, 0, 240});
        // drawOverview() takes its colours from this copy, so the point grid has to be drawn
        // first.
        run_.grilaafisare(p, c) = code;
      }
    screen_.print();
  }
}

void Phase3Pass::placeOverview() {
  const ExchangeGeometry& s = shape();
  const int classes = s.shiftClasses();
  OverviewLayout& o = run_.overview;
  // Centres columns 160 wide, then shifts them 1500 left: 30 positions give (16000 - 4800) / 2 -
  // 1500 = 4100.
  o.x0 = (16000.0 - 160.0 * s.positions()) / 2 - 1500;
  // Up to 40 classes stand in one block, centred by height: 30 classes start at 2400 + 600 + 300 =
  // 3300. Beyond that the rows are split, and 50 classes give firstBlock 25 and y0 1850.
  if (classes <= 40) {
    o.y0 = 2400 + (40 - classes) / 2.0 * 120 + 300;
    o.firstBlock = 0;
  } else {
    o.firstBlock = classes / 2;
    o.y0 = 4800 - o.firstBlock * 120 + 50;
  }
}

void Phase3Pass::drawOverview() {
  const ExchangeGeometry& s = shape();
  for (int c = 1; c <= s.shiftClasses(); ++c) {
    for (int p = 1; p <= s.positions(); ++p) {
      // Codes up to 10 show green, like an empty cell.
      screen_.setForeColor(run_.grilaafisare(p, c) > 10 ? Rgb{255, 0, 0} : Rgb{0, 250, 0});
      markCell(p, c);
    }
    screen_.print();
  }
}

// Prints in the colour last set, so callers choose it with setForeColor() beforehand.
void Phase3Pass::markCell(int position, int cls) {
  screen_.setCurrentX(run_.overview.x0 + position * 160);
  screen_.setCurrentY(run_.overview.rowY(cls));
  screen_.printOn({"o"});
}

void Phase3Pass::closeAfterWalk() {
  // Must be set before the counts, or they would print over the figures taken before the walk.
  run_.dupaexecutie = 1;
  countIndividualHours();
  countBreaks();
  screen_.pset(13500, 5000);
  screen_.print({"( summing values for MO and AN )"});
}

}  // namespace kv
