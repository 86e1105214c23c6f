#pragma once
// A session of the resolve window on the medium sample after phases I and II: the case of the
// menu and the answers a planner types to place one hour the phases left, by a level I exchange
// whose result keeps every promise the phases keep (the daily maximum and the junction rule
// among them). The instructor, class, position and table row are found by the engine itself, as
// the window would show them, never pinned.

#include <filesystem>
#include <string>
#include <vector>

#include "records/grid_layout.h"
#include "support/result_checker.h"

namespace kv::test {

struct ResolveSession {
  int caseValue = 0;  // 3 (morning) or 4 (afternoon): typed, complying
  Shift shift = Shift::Morning;
  int instructor = 0;
  int schoolClass = 0;  // the class as the list prints it (the school's number)
  int position = 0;
  int row = 0;  // the table row of the case
  // A target at level II, with the case of `row` turned to level II, whose table has a row.
  int levelTwoPosition = 0;

  // Instructor, class, position, the table, the row; then what follows.
  std::vector<std::string> answersTo(std::initializer_list<std::string> then) const;
  // The answers that save the case and leave at "CONTINUE?".
  std::vector<std::string> saveAnswers() const { return answersTo({"A", "N", "N"}); }
};

// The rules the phases' results keep, which the session's result keeps too.
ResultRules phaseRules();

// The session, found once per process.
const ResolveSession& mediumSession();

// Copies the data folder the session starts from (medium after phases I and II) into `to`.
void copySessionFolder(const std::filesystem::path& to);

}  // namespace kv::test
