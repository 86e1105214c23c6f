#pragma once
// A session of the reduce window on the medium sample after the unification of phases I, II and
// III: the case of the menu and the answers a planner types to remove a gap by a level I exchange
// whose result keeps the phases' promises (the daily maximum and the junction rule among them)
// and leaves the shift with fewer gaps. The instructor, position and table row are found by the
// engine itself, as the window would show them, never pinned.

#include <filesystem>
#include <string>
#include <vector>

#include "records/grid_layout.h"

namespace kv::test {

struct ReduceSession {
  int caseValue = 0;  // 1 (morning) or 2 (afternoon): typed, complying
  Shift shift = Shift::Morning;
  int instructor = 0;
  int position = 0;
  int row = 0;             // the table row of the case
  int gapsBefore = 0;      // the shift's gaps, as the scan counts them
  int singlesBefore = 0;   // and its singular hours
  int gapsAfter = 0, singlesAfter = 0;

  // Instructor, no new one, position, the table, the row; then what follows.
  std::vector<std::string> answersTo(std::initializer_list<std::string> then) const;
  // The answers that save the case and leave at "CONTINUE?".
  std::vector<std::string> saveAnswers() const { return answersTo({"A", "N", "N"}); }
};

// The session, found once per process.
const ReduceSession& mediumReduceSession();

// Copies the data folder the session starts from (medium after the unification) into `to`.
void copyReduceSessionFolder(const std::filesystem::path& to);

}  // namespace kv::test
