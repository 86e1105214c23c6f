#pragma once
// What an exchange dialogue draws: the table of instructors for the change and a case of it (the
// case's row with its condition flags, the index of the table's rows, the class and the
// instructor under analysis, the boxes of the search levels, the free positions of the class and
// the week of every instructor the exchange moves, its changed cells in red). All of it goes
// through the dialogue's view, in the twips places and colours the windows use; nothing is
// written.

#include <string>
#include <string_view>

#include "repair/dialogue_layout.h"
#include "repair/dialogue_view.h"
#include "repair/repair_engine.h"

namespace kv {

// What the drawings keep from one case to the next, and the dialogue's marks they show.
struct CaseMarks {
  int pozitiemarcata1 = 0;  // the position chosen at level I (0: none), red among the free ones
  int pozitiemarcata2 = 0;  // the position chosen at level II
  int colectivzi = 0;       // the class of the last case drawn, numbered in the school
  // The instructor under analysis and the table row of the last case drawn at each level.
  int instructorafisat1 = 0, randretinut = 0;
  int instructorafisat2 = 0, randretinut2 = 0;
  int pozitierosienivel1 = 0;  // the whole-day position red in A's week at the last level I case
  int pozitienivel1zi = 0;     // level II: the whole-day position of the level I case
  // Reduce: the whole-day position A leaves, red in his week at the last level I case, and the
  // table row on screen when the planner turned to level II.
  int pozitierosie4nivel1 = 0;
  int randnivel1 = 0;
};

// Prints the table the engine has built (its rows 1..nrranduri), with a pause and a cleared window
// after each 20 rows unless the search found exactly 20 candidates; then the line of blanks at
// (1000, 1000) that the question after the table follows.
void printCandidateTable(DialogueView& view, const RepairEngine& e, const DialogueLayout& layout);

// Draws the case of the current row (the engine's cazci at cazpz) at the engine's level; a row
// with no case shows only its row and the index. Ends with the print position where the key
// prompt starts.
void drawCase(DialogueView& view, const RepairEngine& e, const SchoolData& data, CaseMarks& marks,
              const DialogueLayout& layout);

// The reduce window's position screen: the week of the instructor under analysis with its hours
// numbered by shift position (in green, at level I and unless the level II return is pending)
// and, a band lower, the classes he teaches there. `numbered` false leaves the numbers and the
// classes out.
void drawModificationWeek(DialogueView& view, const RepairEngine& e, const SchoolData& data, bool numbered);

// The text of a whole-day cell: the class, the name of the coupling or optional subject whose code
// stands there, or 0.
std::string cellText(const SchoolData& d, Integer value);

// The first `count` characters of a UTF-8 text.
std::string firstCharacters(std::string_view text, std::size_t count);

}  // namespace kv
