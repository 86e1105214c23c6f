#include "phases/phase2/phase2.h"

#include <array>
#include <exception>
#include <memory>
#include <string>

#include "data/ways_back.h"
#include "exchange/exchange_commit.h"
#include "exchange/exchange_conditions.h"
#include "exchange/exchange_grids.h"
#include "exchange/partner_table.h"
#include "exchange/position_map.h"
#include "phases/phase1/unification_step.h"
#include "phases/phase2/case_evaluation.h"
#include "phases/phase2/case_journal.h"
#include "phases/phase2/phase2_route.h"
#include "records/general_files.h"
#include "records/saved_set_check.h"
#include "records/timetable_files.h"
#include "records/working_files.h"
#include "records/working_files_step.h"

namespace kv {

namespace {

constexpr Rgb kRed{250, 0, 0};
constexpr Rgb kText{50, 50, 150};
constexpr Rgb kBox{0, 0, 255};
constexpr Rgb kCount{0, 0, 206};
constexpr const char* kToSolve = "NUMBER  OF  NON  SCHEDULED  HOURS  TO  BE  SOLVED  :";
constexpr const char* kInAnalysis = "SEQUENCE  NUMBER  OF  NON  SCHEDULED  HOUR  IN  ANALYSIS  :";

// How the analysis of one hour ends, and where the main loop goes on.
enum class HourEnd {
  NextHour,      // the next cell after the walk position, after a new turn of the loop
  NextHourAsIs,  // the next cell after the walk position, without a new turn
  FromFirst,     // after a commit or a refused one: the next cell from the first instructor
  EndOfRun,      // no hour left, or the sequence numbers passed their limit
};

enum class SearchEnd { Done, GiveUpHour };

// The openings of the run, closed when it ends however it ends.
class OpenFiles {
 public:
  explicit OpenFiles(WorkingFiles& wf) : wf_(wf) {}
  ~OpenFiles() {
    for (WorkingFile f : {WorkingFile::DI, WorkingFile::B, WorkingFile::X, WorkingFile::Y, WorkingFile::L,
                          WorkingFile::V, WorkingFile::W, WorkingFile::nep})
      wf_.close(f);
  }

 private:
  WorkingFiles& wf_;
};

class Run {
 public:
  Run(Program& program, Screen& screen, Phase2Options options)
      : program_(program), data_(program.data), screen_(screen), wf_(program), plain_(options.plain) {}

  Phase2Result go() {
    // The step first: the set is checked under the folder's lock, as the step will find it. The
    // step makes no working file, and a folder with nothing saved is refused before any is opened.
    WorkingFilesStep step(program_.folder);
    // The run computes from the tables as its window's loading pass read them.
    // Back through the window's menu, whose reading is the run's.
    requireTablesAsRead(program_.tablesRead, Withheld::ComputedOrSaved,
                        wayBack({back::kPhaseTwoWindow, back::kPhaseTwoMenu},
                                program_.control.comasarefaze == 1 ? menu::kUnification : menu::kPhaseTwo),
                        step.undone());
    const std::string undone = requireSavedTimetable(program_.folder);
    if (!step.undone().empty() || !undone.empty()) screen_.printWhole({step.undone() + undone});
    try {
      OpenFiles files(wf_);
      setUp();
      if (total_ > 0) walk();
      endScreen();
      step.commit();
    } catch (const std::exception& e) {
      step.fail(e);
    }
    unificationPassSaved(program_, phase2Pass(route_.shift));
    Phase2Result r;
    r.shift = route_.shift;
    r.before = totalinitial_;
    r.after = total_;
    r.resolved = resolved_;
    r.analysed = numarsecventa_;
    return r;
  }

 private:
  // ---- Set-up: general data, couplings, conditions, files, route, hours, screen.
  void setUp() {
    wf_.tabelneprogramari.fill(0);
    screen_.setForeColor(kRed);
    screen_.print();
    screen_.pset(4850, 2850);
    screen_.print({"EXECUTION TIMETABLE - PHASE  II -"});
    screen_.print();

    wf_.open(WorkingFile::DI);
    wf_.open(WorkingFile::B);
    const SavedSizes sizes = readSavedSizes(wf_);
    route_ = decodeRoute(program_.results.modfaza2);
    g_ = makeExchangeGeometry(sizes, route_.shift);
    data_.nrcolectivedi = static_cast<Integer>(sizes.morningClassCount);
    data_.nrcolectiveda = static_cast<Integer>(sizes.afternoonClassCount);
    map_->markCouplingsAndOptionals(data_, g_);
    conditions_ = std::make_unique<ExchangeConditions>(loadExchangeConditions(wf_, g_));
    for (WorkingFile f : {WorkingFile::X, WorkingFile::Y, WorkingFile::L, WorkingFile::V, WorkingFile::W}) wf_.open(f);

    ControlState& k = program_.control;
    if (k.comasarefaze == 1 && k.nepcitit == 0) {
      k.nepcitit = 1;
      wf_.open(WorkingFile::nep);
      const NepValues nep = readNep(wf_);
      program_.results.neprogramaridi = nep.neprogramaridi;
      program_.results.neprogramarida = nep.neprogramarida;
      program_.results.orezifaza1 = nep.orezifaza1;
    }

    screen_.pset(4800, 3850);
    screen_.print({route_.shift == Shift::Morning ? "      THE MORNING TIMETABLE" : "   THE AFTERNOON TIMETABLE"});
    screen_.setBusy(true);

    loadShiftMatrix(wf_, sizes, route_.shift);
    const int classes = g_.hoursFileClasses();
    for (int i = 1; i <= g_.instructors(); ++i)
      for (int c = 1; c <= classes; ++c)
        if (wf_.tabelneprogramari(i, c) > 0) total_ += wf_.tabelneprogramari(i, c);
    totalinitial_ = total_;
    if (total_ == 0) return;

    pasbara_ = 6400.0 / totalinitial_;
    drawProgressFrame2(screen_);
    xbara_ = 3700 - pasbara_;
    limitasecventa_ = totalinitial_ + 1;

    grids_->load(wf_, g_, route_.shift, GridMode::Shift);
    grids_->load(wf_, g_, Shift::Morning, GridMode::WholeDay);
    grids_->load(wf_, g_, Shift::Afternoon, GridMode::WholeDay);
    map_->loadFromL(wf_, g_, sizes.morningClassCount + sizes.afternoonClassCount);
    if (!plain_) counts_->build(data_, g_, *grids_, *map_, *conditions_);

    screen_.setForeColor(kText);
    screen_.print();
    screen_.setFontSize(12);
    screen_.print();
    screen_.pset(100, 100);
    headLines(total_);
  }

  void headLines(int count) {
    screen_.pset(500, 500);
    screen_.print({kToSolve, count});
    screen_.pset(500, 800);
    screen_.print({kInAnalysis});
  }

  // ---- The walk over the non-programmed hours.
  //
  // Why every run ends: every hour that comes to the choice among its cases takes a sequence
  // number and the run stops past their limit; an hour given up there is marked and never taken
  // again, so the sweeps run out as well. An hour given up in the middle of its search (a cell on
  // the extended morning's extra row, a table given up) takes no number, but the target index it
  // leaves is reset only by a choice or a commit: each such hour moves it on by one at least, so
  // within a week's positions of them an hour passes its list and comes to a choice.
  void walk() {
    bool turn = true;
    for (;;) {
      if (turn) ++treceri_;
      turn = true;
      int a = 0, k = 0;
      for (;;) {
        const NextCell n = nextCell(a, k);
        if (n == NextCell::EndOfList) return;
        if (n == NextCell::NewSweep) {
          walkPosition_ = 0;
          treceri_ = 1;
          continue;
        }
        journal_.clear();
        if (perechinerezolvate_(a, k) != 1) break;
      }
      switch (analyse(a, k)) {
        case HourEnd::NextHour:
          break;
        case HourEnd::NextHourAsIs:
          turn = false;
          break;
        case HourEnd::FromFirst:
          walkPosition_ = 0;
          break;
        case HourEnd::EndOfRun:
          return;
      }
    }
  }

  enum class NextCell { Found, NewSweep, EndOfList };
  NextCell nextCell(int& a, int& k) {
    const int classes = g_.hoursFileClasses();
    for (int i = walkPosition_ + 1; i <= g_.instructors(); ++i)
      for (int c = 1; c <= classes; ++c)
        if (wf_.tabelneprogramari(i, c) > 0 && c != ultimaclasa_(i)) {
          a = i;
          k = c;
          ultimaclasa_(i) = static_cast<Integer>(c);
          walkPosition_ = i;
          return NextCell::Found;
        }
    return treceri_ == 1 ? NextCell::EndOfList : NextCell::NewSweep;
  }

  // One hour: every free position of the class as target, level I partners there and level II
  // chains from each recorded level I case; then the choice and the commit, or the give-up.
  HourEnd analyse(int a, int k) {
    a_ = a;
    k_ = k;
    // No chain is pending when an hour starts. The target indexes are not reset here: an hour
    // given up in the middle of its search leaves them where they stopped, and the next hour
    // goes on from there (see the main loop).
    instructorinitial_ = 0;
    chainsUsed_ = 0;
    // Only the shift's positions are indexed: the table stays small enough to clear every hour.
    chainIndex_.assign(static_cast<std::size_t>(g_.positions() + 1) * static_cast<std::size_t>(g_.positions() + 1), -1);
    memo_->forget();
    positions_.clear();
    classColumn_.assign(static_cast<std::size_t>(g_.positions()) + 1, 0);
    for (int d = 1; d <= g_.days(); ++d)
      for (int h = 1; h <= g_.hours(); ++h) {
        const int p = (d - 1) * g_.hours() + h;
        classColumn_[static_cast<std::size_t>(p)] = grids_->grilaclase(d, h, k);
        if (classColumn_[static_cast<std::size_t>(p)] == 0) positions_.push_back(p);
      }

    while (++levelOne_ <= static_cast<int>(positions_.size()))
      if (firstLevel(positions_[static_cast<std::size_t>(levelOne_ - 1)]) == SearchEnd::GiveUpHour)
        return HourEnd::NextHour;
    levelOne_ = levelTwo_ = 0;

    const int chosen = journal_.choose();
    if (chosen == 0) {
      perechinerezolvate_(a, k) = 1;
      showSequenceNumber();
      if (numarsecventa_ > limitasecventa_) return HourEnd::EndOfRun;
      return HourEnd::NextHour;
    }
    showSequenceNumber();
    if (numarsecventa_ > limitasecventa_ + 1) return HourEnd::EndOfRun;
    return commit(journal_.row(chosen));
  }

  SearchEnd firstLevel(int target) {
    partnerSearch(a_, target, list_);
    if (list_.count == 0) return SearchEnd::Done;
    const PartnerTableRules rules{true, route_.complying};
    if (buildPartnerTable(list_, g_, rules, instructorinitial_, levelOneTable_) == TableOutcome::GiveUp)
      return SearchEnd::GiveUpHour;
    for (int r = levelOneTable_.nrranduri; r >= 1; --r) {
      const Candidate row = levelOneTable_.rows[static_cast<std::size_t>(r)];
      const Evaluation e = evaluateFirstLevel(context(), a_, row.ci, k_, target, row.pz);
      if (e.verdict == Verdict::GiveUpHour) return SearchEnd::GiveUpHour;
      if (e.verdict != Verdict::Recorded) continue;
      if (!journal_.record(firstLevelRow(a_, target, row.ci, row.pz, k_, r, e.marks))) continue;
      // The recorded case opens the level II chains of its partner.
      instructorinitial_ = a_;
      if (secondLevel(row.ci, row.pz, target, r) == SearchEnd::GiveUpHour) return SearchEnd::GiveUpHour;
    }
    return SearchEnd::Done;
  }

  // The partner b, who would give A the hour at pz1, looks for a third instructor at each target
  // position in turn; the index goes on where an earlier chain of the same hour stopped.
  SearchEnd secondLevel(int b, int pz1, int targetI, int rowI) {
    for (;;) {
      if (++levelTwo_ > static_cast<int>(positions_.size())) {
        levelTwo_ = 0;
        return SearchEnd::Done;
      }
      const int target = positions_[static_cast<std::size_t>(levelTwo_ - 1)];
      const ChainSearch& s = chainSearch(b, pz1, target);
      for (const ChainCase& c : s.recorded)
        if (JournalRow* row = journal_.add())
          writeSecondLevelRow(*row, a_, b, c.c, target, pz1, c.pz2, k_, c.row, targetI, rowI, c.marks);
      if (s.giveUpHour) return SearchEnd::GiveUpHour;
      if (s.noPartner) return SearchEnd::Done;
    }
  }

  // The level II search of partner b (who teaches the class at pz1) at one target position. The
  // grids do not change while an hour is analysed, so the same chain met again from another
  // level I target gives the same cases: it is searched once per hour and replayed.
  struct ChainCase {
    int row, c, pz2;
    CaseMarks marks;
  };
  struct ChainSearch {
    bool noPartner = false;
    bool giveUpHour = false;
    std::vector<ChainCase> recorded;
  };
  const ChainSearch& chainSearch(int b, int pz1, int target) {
    int& slot = chainIndex_.at(static_cast<std::size_t>(pz1 * (g_.positions() + 1) + target));
    if (!plain_ && slot >= 0 && slot < chainsUsed_) return chains_[static_cast<std::size_t>(slot)];
    if (chainsUsed_ == static_cast<int>(chains_.size())) chains_.emplace_back();
    slot = chainsUsed_++;
    ChainSearch& s = chains_[static_cast<std::size_t>(slot)];
    s = ChainSearch{};
    partnerSearch(b, target, list_);
    const PartnerTableRules rules{true, route_.complying};
    if (list_.count == 0 ||
        buildPartnerTable(list_, g_, rules, instructorinitial_, levelTwoTable_) == TableOutcome::GiveUp) {
      s.noPartner = true;
      return s;
    }
    ChainJudge judge(context(), a_, b, k_, pz1);
    for (int r = levelTwoTable_.nrranduri; r >= 1; --r) {
      const Candidate& row = levelTwoTable_.rows[static_cast<std::size_t>(r)];
      const Evaluation e = plain_ ? evaluateSecondLevel(context(), a_, b, row.ci, k_, target, pz1, row.pz)
                                  : judge.evaluate(row.ci, target, row.pz);
      if (e.verdict == Verdict::GiveUpHour) {
        s.giveUpHour = true;
        break;
      }
      if (e.verdict == Verdict::Recorded) s.recorded.push_back({r, row.ci, row.pz, e.marks});
    }
    return s;
  }

  // The partners of the instructor for the class at a target position: who teaches the class at
  // a position where he is free, and is free himself at the target in the shift and in the whole
  // day; a partner found right after himself is listed once.
  void partnerSearch(int who, int target, CandidateList& out) {
    out.clear();
    Array2<Integer>& harta = grids_->hartainstructori;
    // The codes at the target, side by side: in the shift and in the whole day.
    const Integer* shiftAtTarget = harta.lastDimension(target);
    const Integer* dayAtTarget = map_->grilazi.lastDimension(g_.wholeDayPosition(target));
    const int instructors = g_.instructors();
    int last = -1;
    for (int p = 1; p <= g_.positions(); ++p) {
      const int b = classColumn_[static_cast<std::size_t>(p)];
      if (b == 0 || b > instructors) continue;
      if (shiftAtTarget[b] != 0 || dayAtTarget[b] > 0) continue;
      if (harta(p, who) != 0) continue;
      const int previous = last;
      last = b;
      if (b == previous) continue;
      out.add(b, p);
    }
  }

  CaseContext context() const {
    return CaseContext{data_,
                       g_,
                       *grids_,
                       *map_,
                       *conditions_,
                       route_,
                       plain_ ? nullptr : counts_.get(),
                       plain_ ? nullptr : memo_.get()};
  }

  // ---- The commit of the chosen case.
  HourEnd commit(const JournalRow& row) {
    const bool second = row.col[2] == 1;
    const int a = row.col[3], target = row.col[4], b = row.col[5], posB = row.col[6];
    const int c = second ? row.col[9] : 0, posC = second ? row.col[12] : 0;
    const int resolved = second ? c : a;
    const int kg = g_.wholeDayClass(k_);
    if (data_.repartizareore(a, kg) == 0 || data_.repartizareore(b, kg) == 0) return HourEnd::FromFirst;
    const long r = hoursRecord(g_, resolved, k_);
    if (r < 1 || r > hoursRecordCount(g_)) return HourEnd::NextHour;
    if (target == 0 || posB == 0 || (second && posC == 0)) return HourEnd::NextHourAsIs;
    if (shiftOverlap(g_, *grids_, b, target) || shiftOverlap(g_, *grids_, a, posB) ||
        (second && shiftOverlap(g_, *grids_, c, posC)))
      return HourEnd::NextHour;
    if (!partnerAssigned(data_, g_, b, k_)) return HourEnd::NextHour;
    const double left = readHoursCell(wf_, g_.sizes, route_.shift, resolved, k_);
    if (left - 1 < 0) return HourEnd::FromFirst;

    progressBox();
    --total_;
    ++resolved_;
    lowerHoursCell(wf_, g_.sizes, route_.shift, resolved, k_, true);
    wf_.tabelneprogramari(resolved, k_) = static_cast<Integer>(left - 1);

    // a takes posB from b, b takes the target; at the second level c, who starts the chain, takes
    // posC from a.
    const Exchange x{
        .cls = k_, .target = target, .moved = a, .partner = b, .pz = posB, .second = second, .first = c, .pz1 = posC};
    writeExchange(wf_, g_, x);
    if (!plain_) {
      std::array<Exchange::Cell, 3> cells;
      const int count = x.cells(cells);
      for (int i = 0; i < count; ++i) {
        const DayHour dh = g_.dayHour(cells[i].position);
        Integer& cell = grids_->grilaclase(dh.day, dh.hour, k_);
        counts_->columnChange(cells[i].position, k_, cell, cells[i].code,
                              g_.sizes.morningClassCount + g_.sizes.afternoonClassCount);
        cell = static_cast<Integer>(cells[i].code);
      }
    }
    applyExchange(*grids_, *map_, g_, x, false);
    if (!plain_)
      for (int who : {a, b, c})
        if (who > 0) counts_->refreshInstructor(g_, *map_, who);
    if (total_ == 0) return HourEnd::EndOfRun;
    return HourEnd::FromFirst;
  }

  // ---- Screen.
  void showSequenceNumber() {
    ++numarsecventa_;
    if (++locecran_ == 201) {
      screen_.cls();
      headLines(totalinitial_);
      drawProgressFrame2(screen_);
      locecran_ = 1;
      double last = xbara_;
      for (double x = 3700; x <= xbara_ + 1e-9; x += pasbara_) {
        screen_.box(x, 6150, x + pasbara_, 6550, kBox);
        last = x;
      }
      xbara_ = last;
    }
    const int place = (locecran_ - 1) % 20 + 1;
    const int band = (locecran_ - 1) / 20;  // 0..9
    const double y = band < 5 ? 1100 + 300 * band : 6400 + 300 * (band - 5);
    screen_.setCurrentX(12000);
    screen_.setCurrentY(y);
    screen_.printOn({tab(5 * place), numarsecventa_});
  }

  void progressBox() {
    xbara_ += pasbara_;
    if (xbara_ > 10100) xbara_ = 10100;
    screen_.box(xbara_, 6150, xbara_ + pasbara_, 6550, kBox);
  }

  void endScreen() {
    drawCountFrame(screen_);
    screen_.setFontSize(12);
    screen_.pset(4800, 3850);
    screen_.setFontSize(72);
    screen_.pset(6100, 4000);
    if (total_ > 9) screen_.pset(5600, 4000);
    if (total_ > 99) screen_.pset(5100, 4000);
    screen_.setForeColor(kCount);
    screen_.print({total_});
    screen_.setFontSize(12);
    screen_.setBusy(false);
    for (int i = 0; i < 5; ++i) screen_.print();
  }

  Program& program_;
  SchoolData& data_;
  Screen& screen_;
  WorkingFiles wf_;
  Phase2Route route_;
  ExchangeGeometry g_;
  std::unique_ptr<ExchangeGrids> grids_ = std::make_unique<ExchangeGrids>();
  std::unique_ptr<PositionMap> map_ = std::make_unique<PositionMap>();
  std::unique_ptr<ExchangeConditions> conditions_;
  std::unique_ptr<CaseCounts> counts_ = std::make_unique<CaseCounts>();
  std::unique_ptr<CellMemo> memo_ = std::make_unique<CellMemo>();
  const bool plain_;
  Array2<Integer> perechinerezolvate_{"perechinerezolvate", {{{0, capacity::instructors}, {0, capacity::classes}}}, 0};
  Array1<Integer> ultimaclasa_{"ultimaclasa", {{{0, capacity::instructors}}}, 0};
  CaseJournal journal_;
  CandidateList list_;
  PartnerTable levelOneTable_, levelTwoTable_;
  std::vector<int> positions_;    // pozitiiclasa
  std::vector<int> classColumn_;  // who teaches the class under analysis at each shift position
  std::vector<ChainSearch> chains_;
  int chainsUsed_ = 0;
  std::vector<int> chainIndex_;  // chains_ slot by (pz1, target), -1: none yet

  int a_ = 0, k_ = 0;
  int instructorinitial_ = 0;
  int levelOne_ = 0, levelTwo_ = 0;
  int walkPosition_ = 0, treceri_ = 0;
  int total_ = 0, totalinitial_ = 0, resolved_ = 0;
  int numarsecventa_ = 0, locecran_ = 0, limitasecventa_ = 0;
  double pasbara_ = 0, xbara_ = 0;
};

}  // namespace

void drawProgressFrame2(Screen& screen) {
  screen.line(3650, 6100, 10150, 6100, kRed);
  screen.line(10150, 6100, 10150, 6600, kRed);
  screen.line(10150, 6600, 3650, 6600, kRed);
  screen.line(3650, 6600, 3650, 6100, kRed);
}

void drawCountFrame(Screen& screen) {
  screen.line(5000, 3500, 8500, 3500, kRed);
  screen.line(8500, 3500, 8500, 6000, kRed);
  screen.line(8500, 6000, 5000, 6000, kRed);
  screen.line(5000, 6000, 5000, 3500, kRed);
}

Phase2Result runPhase2(Program& program, Screen& screen, Phase2Options options) {
  auto run = std::make_unique<Run>(program, screen, options);
  return run->go();
}

Phase2Next phase2HandOver(Program& program, const Phase2Result& result) {
  ControlState& k = program.control;
  if (k.comasarefaze != 1) return Phase2Next::Stay;
  PhaseResults& r = program.results;
  Integer& count = result.shift == Shift::Morning ? r.neprogramaridi : r.neprogramarida;
  Integer& unchanged = result.shift == Shift::Morning ? r.neschimbatdi : r.neschimbatda;
  if (result.after == count) unchanged = 1;
  count = static_cast<Integer>(result.after);
  if (r.neschimbatdi == 1 && r.neschimbatda == 1) {
    r.neschimbatdi = r.neschimbatda = 0;
    k.faza2terminata = 1;
    r.modferestre = 3;
    k.stare = starefaza3;
    return Phase2Next::PhaseIII;
  }
  return Phase2Next::Sequencer;
}

}  // namespace kv
