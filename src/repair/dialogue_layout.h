#pragma once
// The colours, places and fixed texts of the exchange dialogues. The two repair windows draw and
// ask the same way with a few different places and texts; those are the fields of
// DialogueLayout, one value per mode, so that the dialogue and the drawing carry no copy per window.

#include <array>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "repair/repair_case.h"

namespace kv {

namespace dialogue {

inline constexpr Rgb kText{50, 50, 150};        // the text colour between the steps
inline constexpr Rgb kRed{250, 0, 0};           // warnings, broken conditions, changed cells
inline constexpr Rgb kMarked{200, 0, 0};        // the chosen position among the free ones
inline constexpr Rgb kNames{0, 150, 200};       // the instructor's names, the header of a case
inline constexpr Rgb kWeekLabels{0, 150, 250};  // day labels and instructor lines of the weeks
inline constexpr Rgb kFreeCell{50, 150, 0};     // an hour the instructor is free
inline constexpr Rgb kLeft{192, 192, 192};      // the text colour when the planner leaves
inline constexpr Rgb kLevelOne{180, 255, 190};  // the background of search level I
inline constexpr Rgb kLevelTwo{255, 217, 233};  // the background of search level II

// Input boxes stand at this height.
inline constexpr double kPromptY = 8600;

}  // namespace dialogue

struct DialogueLayout {
  double promptX = 0;  // the window's input boxes
  // The pause between two pages of the table.
  std::string pagePause;
  // The key lists of levels I and II.
  std::vector<std::string> keysLevelOne, keysLevelTwo;
  // The question after the key A, and the question after a save.
  std::string undoQuestion, continueQuestion;
  // X of the ten fields of a table row drawn with its case: CI, PZ, OF1, OL1, GI1, ZL1, OF2, OL2,
  // GI2, ZL2.
  std::array<double, 10> caseRowX{};
  // The boxes of the two levels: X, and the Y of their three lines.
  double levelOneBoxX = 0, levelTwoBoxX = 0;
  std::array<double, 3> boxLineY{};
  // The second line of each box, the mark before the third line of the level II box, and whether
  // that box names a position.
  std::string levelOneBoxCaption = "    ( instr / poz / nc )";
  std::string levelTwoBoxCaption = "   ( instr / poz / nc )";
  std::string levelTwoBoxMark = "T  ";
  bool levelTwoBoxPosition = true;
  // The class line at the top of a case.
  std::string classCaption;
  // Whether a case lists the free positions of its class.
  bool freePositions = true;
  // Whether the legend of the columns stands under the first table of a run.
  bool legend = true;
};

const DialogueLayout& dialogueLayout(RepairMode mode);

// The lines of a prompt joined as the input boxes show them.
std::string promptLines(const std::vector<std::string>& lines);

}  // namespace kv
