#pragma once
// One pass of phase III on one shift: the set-up, the overview grid and the counts, the walk over
// the instructors, and for every hour the walk hands over a case: the hour is lifted out of the
// shift, partners who teach the same class are listed, the candidate exchanges get their
// condition flags, the exchange table is walked with trial exchanges judged by their measures,
// and an accepted exchange is written to the working files at once.

#include <string>
#include <vector>

#include "data/program.h"
#include "exchange/candidate_flags.h"
#include "exchange/exchange_case.h"
#include "exchange/exchange_grids.h"
#include "exchange/partner_table.h"
#include "phases/phase3/phase3_run.h"
#include "phases/phase3/week_measures.h"
#include "platform/screen.h"
#include "records/working_files.h"

namespace kv {

enum class Phase3End {
  NothingSaved,  // no instructors or no hour rows in DI.txt: nothing drawn
  NoShift,       // the shift code names neither shift
  NoAfternoon,   // the afternoon was chosen and the school has no afternoon hours
  Walked,        // every instructor walked, the counts after printed
};

// What the walk over the instructors keeps.
struct InstructorWalk {
  int instructoranaliza = 1;
  int pozitiesaptamana = 0;
  int capatzi = 0;
  int pozitieultima = 0;
  int pozitiealeasa = 0;
  int nrrevenire = 0;
};

// What a case and its levels keep.
struct ExchangeCase {
  int nivelcautare = 0;
  char alegere1 = 0;  // the key of the first level, 0 for none
  char alegere2 = 0;  // the key of the second level, 0 for none
  int instructormutat = 0;
  int pozitiemutata = 0;
  int clasatura = 0;
  LiftedHour orasalvata;
  std::vector<int> parteneri;
  CandidateList listacandidati;
  PartnerTable tabelschimb;
  int randcurent = 0;
  int randnivel1 = 0;
  int agravare = 0;
  // The first link of a chain, kept while the second level runs.
  int instructorinitial = 0;  // A
  int pozitieinitiala = 0;    // the position A leaves
  int clasainitiala = 0;
  int tintainitiala = 0;  // the position A takes, held by B (shift numbering)
  int vechiB = 0;         // B's old whole-day position
  // The whole-day target and source of the first instructor in the last first-level trial.
  int tintaA = 0;
  int sursaA = 0;
};

class Phase3Pass {
 public:
  Phase3Pass(Program& program, WorkingFiles& wf, Screen& screen, Phase3Run& run);
  // The whole pass, from the set-up to the counts after the walk.
  Phase3End run();

  // The steps, open to the tests.
  bool setUp();
  void countIndividualHours();
  void countBreaks();
  void drawPointGrid();
  void placeOverview();
  void drawOverview();
  void markCell(int position, int cls);
  void walk();

  // One case from a hand-over of the walk, at the first level.
  void firstLevelCase(int instructor, int position);
  // The case set-up for the current moved instructor, position and class: lift, partners,
  // candidates, table; then the automatic choice.
  void runCase();

  // The walk's return point, run to the next case's end; false once the walk has ended.
  bool returnPoint(bool entry);
  // Writes the exchange of a table row accepted at the current level.
  void commit(const Candidate& row);
  // The condition flags of a candidate of the current case.
  void flagCandidate(Candidate& c);
  // Puts the lifted hour back; `mark` shows it on the overview grid (the exits that the case
  // itself ends by putting the hour back). The other exits put it back unseen.
  void restore(bool mark = true);
  void lift();

  // A trial of one table row; returns its key: 'A' accept, 'S' another row, 'T' second level.
  char judgeRow(int row);

  InstructorWalk& walkState() { return walk_; }
  ExchangeCase& caseState() { return case_; }
  ExchangeGrids& grids() { return grids_; }
  Phase3Run& state() { return run_; }
  // Commits made by the pass, and those of them at the second level.
  int commits() const { return commits_; }
  int secondLevelCommits() const { return secondLevelCommits_; }

 private:
  // Parts of the walk.
  void advanceBar();
  void closeAfterWalk();
  void scan();

  // Case parts.
  void choose();
  // The ways a case ends without a commit; each puts the lifted hour back.
  void endFirstLevelGiveUp(bool mark);
  void endSecondLevel(bool retake);

  WeekShape weekShape() const { return {run_.sizes.days, run_.sizes.rowsPerDay}; }
  const ExchangeGeometry& shape() const { return run_.geometry; }
  // The class of the case in whole-day numbering.
  int wholeDayClass() const { return run_.geometry.wholeDayClass(case_.clasatura); }

  Program& program_;
  WorkingFiles& wf_;
  Screen& screen_;
  Phase3Run& run_;
  ExchangeGrids grids_;
  InstructorWalk walk_;
  ExchangeCase case_;
  // The measures of the trial under way.
  SideMeasures before_, after_;
  int commits_ = 0;
  int secondLevelCommits_ = 0;
  Phase3End end_ = Phase3End::Walked;
  // For each code, the groups it is a member of, a group once for each time it lists the code.
  GroupIndex groups_;
};

}  // namespace kv
