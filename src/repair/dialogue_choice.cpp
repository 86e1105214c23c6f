// The choice of a case in the exchange dialogue: the typed instructor, his classes with unplaced
// hours, the free positions of the class and the target, and the search that follows.

#include <algorithm>

#include "repair/dialogue_answers.h"
#include "repair/exchange_dialogue.h"
#include "repair/repair_answers.h"

namespace kv {

using namespace dialogue;

namespace {

const char* const kInstructorPrompt = " INSTRUCTOR  :\r\n( type the code of the instructor )\r\nM - for MENU";
const char* const kClassPrompt =
    "FOR CLASS  :\r\n( type class code )\r\nfor new instructor press R\r\nfor MENU press M";
const char* const kPositionPromptOne =
    "INTRODUCE THE DESIRED POSITION\r\n  \r\nR - For another instructor\r\nM - For the MENU";
const char* const kPositionPromptTwo =
    "INTRODUCE THE DESIRED POSITION\r\n  \r\nR - For return to the Ist level of search\r\nM - For the MENU";
// The level I position prompt stands further left than the window's other input boxes.
constexpr double kPositionPromptOneX = 9000;

}  // namespace

ExchangeDialogue::Step ExchangeDialogue::instructorPrompt() {
  if (reduce()) return reduceInstructorPrompt();
  c_.cls();
  c_.print();
  for (;;) {
    const std::string a = ask(kInstructorPrompt);
    if (isLetter(a, 'M')) return Step::Menu;
    const AnswerCheck check = checkInstructorAnswer(mode_, a, engine_.geometry().instructors());
    if (check.verdict == AnswerCheck::Verdict::AskAgainSilently) {
      c_.print();
    } else if (!check.accepted()) {
      c_.print({check.message});
    } else {
      engine_.state().instructoranaliza = check.value;
      return Step::Classes;
    }
  }
}

ExchangeDialogue::Step ExchangeDialogue::classPrompt() {
  RepairState& s = engine_.state();
  const SchoolData& d = program_.data;
  const int a = s.instructoranaliza;
  // Afternoon classes are listed by their numbers in the school, after the morning ones.
  const int first = morning() ? 0 : engine_.sizes().morningClassCount;
  if (morning()) {
    c_.printOn({" Instructorul ", a});
    c_.setForeColor(kNames);
    c_.print({"          ", d.numeinstructori(a), " ", d.prenumeinstructori(a), "  ", d.disciplineinstructori(a)});
    c_.setForeColor(kText);
    c_.printOn({" - The classes with non programmed hours :"});
  } else {
    c_.printOn({" Instructor ", a, ". - The classes with non programmed hours :"});
  }
  listacolective_.clear();
  const std::vector<long long> row = unplacedRow(a);
  for (std::size_t k = 1; k < row.size(); ++k)
    if (row[k] > 0) {
      const int listed = first + static_cast<int>(k);
      listacolective_.push_back(listed);
      c_.printOn({listed});
    }
  if (listacolective_.empty()) c_.print({morning() ? "  No classes. " : "   No classes. "});

  for (;;) {
    const std::string answer = ask(kClassPrompt);
    if (isLetter(answer, 'R')) return Step::Instructor;
    if (isLetter(answer, 'M')) return Step::Menu;
    const AnswerCheck check = checkClassAnswer(answer, listacolective_);
    if (check.accepted()) {
      s.colectivcautare = morning() ? check.value : check.value - engine_.sizes().morningClasses;
      return Step::Positions;
    }
    // Only "no classes to choose" comes without an empty line before it.
    if (!listacolective_.empty() || check.message == "Attention to key !") c_.print();
    c_.print({check.message});
  }
}

ExchangeDialogue::Step ExchangeDialogue::positionScreen() {
  if (reduce()) return modificationScreen();
  RepairState& s = engine_.state();
  const SchoolData& d = program_.data;
  const bool levelTwo = s.nivelcautare == 1;
  const int a = s.instructoranaliza;
  if (engine_.repairCase().typed) {
    c_.cls();
    c_.print();
  }
  c_.print();
  c_.printOn({" FOR INSTRUCTOR ", a});
  c_.setForeColor(kNames);
  c_.print({"          ", d.numeinstructori(a), " ", d.prenumeinstructori(a), "  -  ", d.disciplineinstructori(a)});
  c_.setForeColor(kText);
  c_.print({" CHOOSE POSITION :"});
  c_.print();
  c_.print();
  listapozitii_ = engine_.freePositions(s.colectivcautare);
  const int marked = levelTwo ? marks_.pozitiemarcata2 : marks_.pozitiemarcata1;
  for (int p : listapozitii_) {
    if (p == marked) c_.setForeColor(kMarked);
    c_.printOn({p});
    c_.setForeColor(kText);
  }
  c_.print();
  // The note under the positions: not on the run's first screen nor after a case ended normally.
  if (!primaafisare_) {
    primaafisare_ = true;
  } else if (cazincheiat_) {
    cazincheiat_ = false;
  } else if (s.tabelschimb.count == 0) {
    c_.print();
    c_.print({"THERE ARE NO INSTRUCTORS TO BE CHOICE"});
  }

  if (!levelTwo && !etichetaaratata_) {
    view_.showLabels(DialogueLabel::PositionNote, true);
    etichetaaratata_ = true;
  }
  for (;;) {
    const std::string answer = levelTwo ? ask(kPositionPromptTwo) : ask(kPositionPromptOne, "", kPositionPromptOneX);
    if (isLetter(answer, 'R')) {
      if (!levelTwo) {
        raspunsnivel1_ = "R";
        return dispatch("R");
      }
      // Back to level I: the level I target stays marked, the walk offers the same instructor.
      revenirenivel2_ = true;
      view_.setBackColor(kLevelOne);
      raspunsnivel1_.clear();
      ultiminstructor_ = std::max(0, ultiminstructor_ - 1);
      engine_.resumeLevelOne();
      return Step::GiveUp;
    }
    if (!levelTwo) view_.showLabels(DialogueLabel::PositionNote, false);
    if (isLetter(answer, 'M')) return Step::Menu;
    const AnswerCheck check = checkPositionAnswer(answer, listapozitii_, levelTwo);
    const int typed = answerWhole(answer);
    if (!answer.empty() && typed != 0) (levelTwo ? marks_.pozitiemarcata2 : marks_.pozitiemarcata1) = typed;
    if (!check.accepted()) {
      c_.print({check.message});
      continue;
    }
    s.pozitiealeasa = check.value;
    return Step::Search;
  }
}

ExchangeDialogue::Step ExchangeDialogue::search() {
  c_.cls();
  if (!reduce()) c_.print();
  const int found = engine_.search();
  c_.print();
  if (found == 0) {
    if (reduce()) return reduceNoCandidates();
    c_.print({"THERE ARE NO INSTRUCTORS TO BE CHOICE"});
    // Another position of the same instructor, as the key P would ask for.
    levelAnswer() = "p";
    return dispatch("p");
  }
  if (printTable() == TableOutcome::GiveUp) return tableGiveUp();
  return Step::ShowAgain;
}

}  // namespace kv
