#pragma once
// The construction of phase I: stages of day lines. In each stage every working day gets its
// attempts (one walk each, with the criteria of the version of execution), each day keeps its
// best line, and the best line of the stage is committed into the timetable. All attempts of
// a stage start from the same committed state.

#include <functional>
#include <vector>

#include "data/school_data.h"
#include "phases/phase1/criterion_schedule.h"
#include "phases/phase1/instructor_order.h"
#include "phases/phase1/line_walk.h"
#include "phases/phase1/phase1_run.h"
#include "phases/phase1/placement_board.h"
#include "phases/phase1/search_state.h"
#include "platform/screen.h"

namespace kv {

// The two terms of a line's score and the score itself.
struct LineScore {
  int hours = 0;       // hour rows with a lesson
  int changes = 0;     // 1 + the changes of instructor from row to row, an empty row counting as 0
  double score = 0.0;  // hours / changes
};
// The score of the line of (day, attempt) over hour rows 1..rows.
LineScore scoreLine(const SearchState& search, int day, int attempt, int rows);
// Position (from 1) of the first highest score.
int bestScore(const std::vector<double>& scores);

// A committed day line.
struct DayLine {
  int day = 0;
  double score = 0.0;
  std::vector<int> instructors;  // by hour row 1..rows (index 0 unused), 0 = empty hour
  std::vector<int> classes;
};

// Which attempt is about to walk: stage from 1, day, attempt (0 = unscored), criterion.
struct AttemptStart {
  int stage = 0, day = 0, attempt = 0, criterion = 0;
};

struct ConstructionOptions {
  PlacementBoard::Mode mode = PlacementBoard::Mode::Incremental;
  // Told before every walk; for the tests and a trace of the run.
  std::function<void(const AttemptStart&)> onAttempt;
  // The letters that mark junctions and free days.
  YesLetters yes;
  // The criterion moves on once more at the head that finds a day's attempts done, so the order
  // of the criteria shifts one place from day to day and the next unscored attempt takes the
  // first criterion of the cycle (the continuation of a saved timetable works so).
  bool advanceAtDayEnd = false;
  // The construction ends at the first hour that any run places, trial or real, with the
  // timetable as it stands then.
  bool stopAtFirstPlacement = false;
};

class Construction {
 public:
  // The set-up has run: maxorezi is the run's daily limit, run.version its version.
  Construction(SchoolData& data, Phase1Run& run, SearchState& search, Screen& screen, ConstructionOptions options = {});

  // Builds the timetable and leaves it in run.matricelucru, the hours still to place in
  // repartizareore and the working count of each instructor in oreinstructori.
  void build();

  // Every committed day line, in order.
  const std::vector<DayLine>& committed() const { return committed_; }
  const WalkState& walkState() const { return walk_.state(); }
  // The construction ended at its first placed hour (stopAtFirstPlacement).
  bool stoppedEarly() const { return walk_.stopped(); }

 private:
  void setUp();
  // False when the walk stopped at its first placement.
  bool runAttempt(int criterion);
  void attemptEnd();
  void scoreDay(std::vector<DayLine>& lines);
  bool commitStage(std::vector<DayLine>& lines);
  void sortByKey();
  void sortByClassesLeft();
  void writeBack();

  SchoolData& data_;
  Phase1Run& run_;
  SearchState& search_;
  Screen& screen_;
  ConstructionOptions options_;
  CriterionSchedule schedule_;
  WalkRules rules_;
  PlacementBoard board_;
  LineWalk walk_;
  InstructorOrder ordineore_;
  InstructorOrder ordineclase_;
  // The orders of the attempt ends stand for the rest of the stage.
  bool attemptOrdersValid_ = false;
  std::vector<DayLine> committed_;
};

}  // namespace kv
