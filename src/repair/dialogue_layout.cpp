/*
 * Fills in the places and texts by which the exchange dialogue differs between its two modes. Each
 * set starts from the defaults of DialogueLayout, so a field not assigned here keeps the header's
 * value. The key lists are only shown text: what a key does is decided where ExchangeDialogue
 * tests the answer, so a letter changed here must change there too.
 */
#include "repair/dialogue_layout.h"

namespace kv {

namespace {

// Leaves the box captions, the level II mark and the legend at their defaults, which suit this
// mode.
DialogueLayout resolveLayout() {
  DialogueLayout l;
  l.promptX = 11000;
  l.pagePause = "Tastati Enter";
  l.keysLevelOne = {"G - for guide",
                    "S -  for rolling upwards in the table previously displayed",
                    "J - for rolling downwards in the table previously displayed",
                    "R - give up the instructor under analysis",
                    "T -  turn to the second search level",
                    "P - to select a new position",
                    "A -  accept the option displayed on the monitor",
                    "M - for MENU"};
  l.keysLevelTwo = {"G - for guide",
                    "S -  for rolling upwards in the table previously displayed",
                    "J -  for rolling downwards in the table previously displayed",
                    "R - return to the Ist level of search",
                    "P - to select a new position",
                    "A - accept the option displayed on the monitor",
                    "M - for the MENU"};
  // accept() saves only on N and gives the case up on any other answer, so the wording must make
  // "no" mean keeping the change.
  l.undoQuestion = "UNDO OPTION?  (Y/N)";
  l.continueQuestion = "CONTINUE?  (Y/N)";
  l.caseRowX = {1350, 2550, 4500, 5350, 6200, 7000, 8550, 9400, 10250, 11000};
  l.levelOneBoxX = 9500;
  l.levelTwoBoxX = 11500;
  l.boxLineY = {100, 350, 600};
  l.classCaption = "     col.";
  l.freePositions = true;
  return l;
}

DialogueLayout reduceLayout() {
  DialogueLayout l;
  l.promptX = 9000;
  l.pagePause = "Press Enter";
  l.keysLevelOne = {"G - for guide",
                    "S -  for rolling upwards in the table previously displayed",
                    "J - for rolling downwards in the table previously displayed",
                    "R - give up the instructor under analysis",
                    "T - turn to the second search level",
                    "A - accept the option displayed on the monitor",
                    "P - for other position timetable instructor in the analysis",
                    "M - for the MENU"};
  l.keysLevelTwo = {"G - for guide",
                    "S -  for rolling upwards in the table previously displayed",
                    "J -  for rolling downwards in the table previously displayed",
                    "R - return to the Ist level of search",
                    "A -  accept the option displayed on the monitor",
                    "M- for the MENU"};
  l.undoQuestion = "SHOW AGAIN?  (Y/N)";
  l.continueQuestion = "CONTINUE?  (Y/N) ";
  l.caseRowX = {1350, 2550, 4650, 5400, 6150, 6900, 8550, 9300, 10050, 10800};
  l.levelOneBoxX = 8050;
  l.levelTwoBoxX = 10550;
  l.boxLineY = {100, 400, 700};
  l.levelOneBoxCaption = "    ( instr / poz / no )";
  l.levelTwoBoxCaption = "   ( instr / no )";
  l.levelTwoBoxMark = "T ";
  l.levelTwoBoxPosition = false;
  l.classCaption = "     class";
  l.freePositions = false;
  // With false, showAgain() never turns the legend labels on.
  l.legend = false;
  return l;
}

}  // namespace

// Both sets are built on the first call and last until the program ends, so a caller may keep the
// reference. Any mode but Resolve gets the reduce set.
const DialogueLayout& dialogueLayout(RepairMode mode) {
  static const DialogueLayout resolve = resolveLayout();
  static const DialogueLayout reduce = reduceLayout();
  return mode == RepairMode::Resolve ? resolve : reduce;
}

// The break goes before each line but the first, so {"a", "b"} gives "a\r\nb" with none at the
// end, and an empty list gives an empty string.
std::string promptLines(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += "\r\n";
    out += lines[i];
  }
  return out;
}

}  // namespace kv
