#pragma once
// The exchange engine of the two interactive repairs, with no window in it. One engine serves one
// activation of the resolve window or of the reduce window; the mode says which, and the engine
// does what the two windows do differently (the tables they load, whether the hours file is
// counted down, whether the instructor's own hour leaves the chosen position, the texts of the
// save).
//
// What the engine keeps is the working timetable the window reads at its start and the exchange
// under work (RepairState). The dialogue (what is printed, what is asked, which key leads where)
// belongs to the window's own steps, which read and set the state and call the engine:
//
//   WorkingFiles wf(program);
//   RepairEngine engine(RepairMode::Resolve, program, wf);
//   if (engine.start(caseValue) != RepairEngine::Start::Ready) ...      // the window's start
//   RepairState& s = engine.state();
//   s.instructoranaliza = A; s.colectivcautare = K; s.pozitiealeasa = P; // the planner's choice
//   // reduce only: s.colectivcautare = engine.classAt(P, A); engine.takeOut();
//   if (engine.search() == 0) ...                                       // no candidate
//   engine.buildTable();                                                // rows 1..nrranduri
//   engine.stepUp(0); engine.loadCase(s.randcurent);                    // the first case shown
//   // key T: engine.startLevelTwo(); key A then N: engine.save(screen);
//
// Positions: a shift position is (day - 1) * H + row (H = geometry().hours(), the rows of the
// shift with its extension row); a whole-day position is (day - 1) * R + row of L.txt
// (R = geometry().wholeDayRows()). geometry() converts between them: dayHour(p),
// wholeDayPosition(p), shiftPosition(day, row), shiftPositionOf(q). Classes are numbered within
// the shift (the k-th afternoon class is class k); geometry().wholeDayClass(k) gives the school's.

#include <string>
#include <string_view>
#include <vector>

#include "data/program.h"
#include "exchange/candidate_flags.h"
#include "exchange/exchange_case.h"
#include "exchange/exchange_commit.h"
#include "exchange/exchange_conditions.h"
#include "exchange/exchange_grids.h"
#include "exchange/partner_table.h"
#include "exchange/position_map.h"
#include "platform/bounded_array.h"
#include "platform/screen.h"
#include "records/general_files.h"
#include "records/working_files.h"
#include "records/working_files_step.h"
#include "repair/repair_case.h"

namespace kv {

// The exchange under work, as the window's steps and the engine leave it.
struct RepairState {
  int nivelcautare = 0;       // 0: level I (one partner), 1: level II (a chain of two)
  int instructoranaliza = 0;  // A, the instructor under analysis (at level II the level I partner)
  int colectivcautare = 0;    // K, the class of the case, numbered within the shift
  int pozitiealeasa = 0;      // P, the chosen shift position

  // Kept by startLevelTwo while level II runs.
  int instructornivel1 = 0;     // A of level I; the tables leave him out
  int partenernivel1 = 0;       // the level I partner, now the instructor under analysis
  int pozitienivel1 = 0;        // the shift position of the level I case
  int pozitiealeasanivel1 = 0;  // P of level I

  std::vector<int> parteneri;  // the partners of the last search, in the order found
  CandidateList tabelschimb;   // the candidate columns: 1..count (nrcandidati) with their flags
  PartnerTable randuri;        // the row records of the table: 1..nrranduri, randuriblocate
                               // (randuriincalcate) rows with a flag raised, the rest cleared
  int randcurent = 1;          // the current row of the table
  int cazci = 0;               // the case shown: its partner (0: the row holds no case)
  int cazpz = 0;               // and its shift position

  LiftedHour scoasa;  // reduce: A's hour at P out of the shift matrices (celulascoasa = held)
};

// The text of a field of the table of instructors for the change: the tag and the value's
// decimal digits, cut to 5 characters ("CI=" and 123 give "CI=12").
std::string textcamp(std::string_view tag, int value);

// The count by which the reduce window's scan keeps an instructor: his days with a single taught
// hour (zilesingulare) and his gaps (totalferestre), each counted only where it lies in the shift
// of the run.
struct GapCount {
  int singles = 0;
  int gaps = 0;
  bool any() const { return singles > 0 || gaps > 0; }
};

// What a save came to.
enum class RepairSave {
  Saved,             // written and in the matrices; "S A V E D" printed
  Incompatible,      // resolve: the placed instructor or the partner has no hours in the class
  Refused,           // the files no longer hold the case (or there is none): nothing written
  TimetableChanged,  // another step changed the working files since the window read them: nothing
                     // written, and no case of the timetable read is left to offer
  TablesChanged,     // another program changed the tables since the window read them: nothing written,
                     // and no case of the school read is left to offer
  NotWritten,        // a write failed: every working file is as it was
};

class RepairEngine {
 public:
  RepairEngine(RepairMode mode, Program& program, WorkingFiles& wf);

  enum class Start {
    Ready,
    NothingSaved,  // reduce: no instructors or no hour rows in DI.txt; nothing was read
    Refused,        // the working files cannot be read or hold sizes or codes beyond the tables
    TablesChanged,  // another program changed the tables since the window read them; nothing was read
  };
  // The start of the window without its printing: the case decoded from the menu's mode variable,
  // the sizes, the names (N.txt into the school data) and, for the resolve window, the class
  // counts of B.txt into nrcolectivedi, nrcolectiveda and nrcolective; the couplings and optional
  // subjects and then L.txt in the whole-day map, the conditions, the shift's timetable, and the
  // instructors accepted in the extended zone (the table "zona extinsa", ipze.txt beyond its
  // rows). Every file the window keeps open is opened. Refused and TablesChanged leave the reason in
  // problem().
  Start start(int caseValue);
  const std::string& problem() const { return problem_; }
  // What a refusal for tables changed since they were read ends with: back to the main menu
  // through the window's menu, whose reading is the window's.
  std::string wayBack() const;
  // What a refusal for the working files changed since they were read ends with: the window's
  // menu, where the case chosen again reads the timetable anew.
  std::string caseAgain() const;
  // What the playback of a journal left by a killed step undid before the last start or save
  // began, for the window to tell the planner; empty when nothing was left.
  const std::string& told() const { return told_; }

  RepairMode mode() const { return mode_; }
  const RepairCase& repairCase() const { return case_; }
  const ExchangeGeometry& geometry() const { return g_; }
  const SavedSizes& sizes() const { return sizes_; }
  const ExchangeGrids& grids() const { return grids_; }
  const PositionMap& map() const { return map_; }
  const ExchangeConditions& conditions() const { return conditions_; }
  RepairState& state() { return state_; }
  const RepairState& state() const { return state_; }

  // The matrices under the names of the windows: the code of a class of the shift at (day, row of
  // the shift); the class of the shift in which a code stands at a shift position (0: nowhere);
  // the class of the school, or the code of a coupling or optional subject, in which a code stands
  // at a whole-day position (0: free).
  Integer grilacolective(int day, int row, int cls) const { return grids_.grilaclase(day, row, cls); }
  Integer colectivcod(int position, int code) const { return grids_.hartainstructori(position, code); }
  Integer colectivcodzi(int wholeDayPosition, int code) const { return map_.grilazi(wholeDayPosition, code); }

  // The records the instructors' rows take in the shift's hours file (X.txt or Y.txt): the
  // instructors times the blocks of 20 classes of the shift (at most 8 in the resolve window, 4
  // in the reduce window).
  int numarinregistrari() const;
  // True when the instructor is accepted in the extended zone: the answer of the table "zona
  // extinsa" for the instructors it lists, the flag of ipze.txt beyond its rows.
  bool acceptedInExtendedZone(int instructor) const;
  // The singular hours and gaps of an instructor's whole-day week, each day's counted when its
  // hour (a single hour's row, the last free row of the day's last gap) lies in the run's shift.
  GapCount countGaps(int instructor) const;
  // countGaps summed over every instructor: the shift's gaps and singular hours.
  GapCount shiftGaps() const;

  // ---- The choice of a case.
  // The shift positions at which class `cls` has no hour, in increasing order (the positions the
  // resolve window offers).
  std::vector<int> freePositions(int cls) const;
  // The class of the shift that the instructor teaches at the position, 0 when none.
  int classAt(int position, int instructor) const { return grids_.hartainstructori(position, instructor); }
  // Reduce: takes the hour of A at P in class K out of the shift matrices for the search, keeping
  // it to put back (at level II, A being the level I partner, it empties the class's cell at P).
  void takeOut();
  // Puts a hour taken out back; nothing when none is out.
  void putBack();

  // ---- The search.
  // The level I (or, with A the level I partner, level II) search of the case in state(): the
  // partners who teach class K where A is free and are free at P, every candidate exchange with
  // them and its condition flags. An extension row is a candidate's position only for an
  // instructor accepted in the extended zone: the partner coming to P, A coming to PZ. Returns
  // nrcandidati; with none, a hour taken out goes back.
  int search();
  // Computes the flags of every candidate again from the current tables (the table shown again).
  void flagCandidates();
  // The table of instructors for the change: the candidates from the last found to the first,
  // without those whose partner is instructornivel1 or above the instructors; rows left from an
  // earlier table are cleared. randcurent becomes 1, or `resumeRow` + 1 when the window rebuilds
  // the level I table of the position it left for level II (resolve; 0 for none). GiveUp when the
  // reduce case complies with the conditions and every candidate is shown with a flag raised.
  TableOutcome buildTable(int resumeRow = 0);

  // The key dialogue's moves through the table, which never leave it. stepUp: randcurent goes to
  // randcurent - 1 + `saltrand` (0, or the row typed plus 1 after randcurent was set to 0); below
  // row 1 to the last row, above the last row to the last row; when the case complies with the
  // conditions flagged rows are passed over upwards, round from row 1 to the last row while some
  // row has no flag. stepDown: randcurent + 1, past the last row to row 1, flagged rows passed
  // over downwards. When every row is flagged, or the table is empty, the result is a row outside
  // 1..nrranduri, which holds no case. Both return randcurent.
  int stepUp(int saltrand);
  int stepDown();
  // The case of a table row into cazci and cazpz; false, and both 0, for a row outside
  // 1..nrranduri.
  bool loadCase(int row);

  // ---- The levels.
  // The key T on the case shown: A, the case's partner and position (and P in the reduce window)
  // are kept, the partner becomes the instructor under analysis, the level is II.
  void startLevelTwo();
  // The return to level I after the key R at level II: A and (reduce) P come back, the class
  // stays, and instructornivel1 is cleared so that he is offered again as a partner.
  void resumeLevelOne();
  // Any other end of level II without a save: level I, instructornivel1 cleared.
  void leaveLevelTwo();

  // ---- The save of the case shown (cazci at cazpz), at the current level.
  // The resolve window first checks the weekly hours of the placed instructor and of the partner
  // in the class ("Situation incompatible" when one has none). Then the step begins, and under
  // its lock the working files must be as the window read them (at its start, or as its own last
  // save left them): a step of another window or program since refuses the save (TimetableChanged:
  // the timetable the window read is gone, and every later save would be refused). They must also
  // hold what the case assumed: P empty (resolve) or holding the placed instructor (reduce), the
  // partner at cazpz, at level II the level I partner at pozitienivel1, and in the resolve window
  // an unplaced hour of the placed instructor in the class. Only then the files change: the hours
  // file counted down (resolve), the cells of the class in V.txt or W.txt, the same cells in
  // L.txt; after that the matrices follow, and the window reads the files as the save left them.
  // A check or write that fails writes nothing, leaves the matrices as they were (an hour taken
  // out goes back) and prints why in red, and a write that failed also what became of the files.
  // Only a save prints "S A V E D". Every outcome leaves the engine at level I.
  RepairSave save(Screen& screen);
  // The reason of the last save that was refused or not written.
  const std::string& saveProblem() const { return saveProblem_; }
  // The saves of this engine: how many were made, and for each one refused or not written, what
  // the window said after "NOT SAVED: " (why, and what became of the files).
  int savedCount() const { return savedCount_; }
  const std::vector<std::string>& notSaved() const { return notSaved_; }

 private:
  // The case names a class of the shift, positions of the week and instructors.
  bool isCase(const Exchange& x) const;
  // Why the files read through `files` no longer hold the case; empty when they do.
  std::string checkCase(const Exchange& x, WorkingFiles& files);
  // The case checked and written as one step, nothing written unless Saved: TablesChanged when
  // another program changed the tables since the window read them, TimetableChanged when another
  // step changed the working files, Refused when they no longer hold the case; NotWritten, with the
  // files' outcome kept, when a write failed and was rolled back.
  RepairSave saveCase(const Exchange& x);
  void printOutcome(Screen& screen, RepairSave outcome);
  // The acceptance of every instructor in the extended zone, into extendedZone_. False, with the
  // reason in problem_, when the files that tell it cannot be looked at or read.
  bool readExtendedZone();

  RepairMode mode_;
  Program& program_;
  WorkingFiles& wf_;
  int caseValue_ = 0;
  RepairCase case_;
  SavedSizes sizes_;
  ExchangeGeometry g_;
  ExchangeConditions conditions_;
  GroupIndex groups_;
  ExchangeGrids grids_;
  PositionMap map_;
  // The working files as the window read them at its start, and as its own saves left them since.
  WorkingFilesSnapshot read_;
  // The tables its cases are drawn from: those its menu's loading pass read, and the zone's table
  // read at its start.
  TablesAsRead tablesRead_;
  Array1<std::uint8_t> extendedZone_{"acceptzonext", {{{0, capacity::maxCode}}}, 0};
  RepairState state_;
  std::string problem_;
  std::string saveProblem_;
  std::string told_;
  std::string filesOutcome_;  // what became of the files after a write that failed
  int savedCount_ = 0;
  std::vector<std::string> notSaved_;
};

}  // namespace kv
