// The exchange dialogue from the table of instructors for the change on: the question after the
// table, the key prompt of a case and its keys, the acceptance and the save.

#include <algorithm>

#include "repair/case_guides.h"
#include "repair/dialogue_answers.h"
#include "repair/exchange_dialogue.h"
#include "repair/repair_answers.h"

namespace kv {

using namespace dialogue;

TableOutcome ExchangeDialogue::printTable() {
  const TableOutcome out = engine_.buildTable(resumeRow());
  printCandidateTable(view_, engine_, layout_);
  return out;
}

ExchangeDialogue::Step ExchangeDialogue::showAgain() {
  for (;;) {
    // The legend of the columns stands under the first table of a run only.
    if (layout_.legend && !legendaafisata_) {
      view_.showLabels(DialogueLabel::Legend, true);
      legendaafisata_ = true;
    }
    c_.setCurrentX(1000);
    c_.setCurrentY(8000);
    const std::string a = yesToD(ask("SHOW AGAIN?  (Y/N)", "N"));
    view_.showLabels(DialogueLabel::Legend, false);
    if (isLetter(a, 'D')) {
      c_.cls();
      c_.print();
      engine_.flagCandidates();
      if (printTable() == TableOutcome::GiveUp) return tableGiveUp();
      continue;
    }
    if (isLetter(a, 'E')) return Step::EndProgram;
    c_.cls();
    saltrand_ = 0;
    return Step::StepUp;
  }
}

ExchangeDialogue::Step ExchangeDialogue::keyPrompt() {
  const RepairState& s = engine_.state();
  c_.pset(1000, 8000);
  c_.printOn({std::string(79, ' ')});
  c_.setCurrentX(1000);
  c_.setCurrentY(7700);
  c_.setForeColor(kText);
  if (reduce()) return reduceKeyPrompt();
  auto incompatible = [this] {
    c_.setForeColor(kRed);
    c_.pset(9000, 3500);
    c_.print({"ATTENTION !  Situation incompatible."});
    c_.setForeColor(kText);
  };
  if (s.pozitiealeasa == 0 || marks_.colectivzi == 0) {
    incompatible();
    levelAnswer() = "R";
    return dispatch("R");
  }
  if (s.randuri.nrranduri == s.randuri.randuriblocate) {
    c_.pset(9000, 3700);
    c_.print({"  Nu sunt instructori pentru schimb cu respectarea conditiilor."});
  }
  const Compatibility check = verificarecompatibilitate(engine_, program_.data.nrcolective);
  if (check != Compatibility::Compatible) {
    incompatible();
    const std::string a = ask(incompatibilityQuestion(check));
    levelAnswer() = isLetter(a, 'R') ? "R" : "S";
    return dispatch(levelAnswer());
  }
  return Step::KeyAsk;
}

ExchangeDialogue::Step ExchangeDialogue::keyAsk() {
  const RepairState& s = engine_.state();
  const bool levelTwo = s.nivelcautare == 1;
  for (;;) {
    const std::string a = ask(promptLines(levelTwo ? layout_.keysLevelTwo : layout_.keysLevelOne), "S");
    levelAnswer() = a;
    if (isLetter(a, 'M')) return Step::Menu;
    if (!isLetter(a, 'G')) return dispatch(a);
    view_.showGuideFrame(true);
    if (reduce() && levelTwo)
      reduce::ghidnivel2(c_);
    else if (reduce())
      reduce::ghid65510(c_, s.instructoranaliza, s.cazci);
    else if (levelTwo)
      ghidnivel2(c_, {marks_.instructorafisat1, s.instructoranaliza, s.cazci, marks_.colectivzi, marks_.pozitiemarcata1,
                      marks_.randretinut, marks_.randretinut2});
    else
      ghid65510(c_, s.instructoranaliza, marks_.pozitiemarcata1, s.cazci, marks_.colectivzi);
  }
}

ExchangeDialogue::Step ExchangeDialogue::dispatch(const std::string& a) {
  RepairState& s = engine_.state();
  if (reduce()) {
    if (const std::optional<Step> step = reduceKey(a)) return *step;
    return selectTyped(a);
  }
  if (isLetter(a, 'M')) return Step::Menu;
  view_.showGuideFrame(false);
  if (s.nivelcautare == 0) {
    if (isLetter(a, 'R') || isLetter(a, 'P')) {
      // R gives the instructor up, P keeps him for another position (the end of the case reads
      // which).
      engine_.leaveLevelTwo();
      raspunsnivel2_ = " ";
      return Step::GiveUp;
    }
    if (isLetter(a, 'T')) {
      if (!caseShown()) return noCaseShown();
      pozitieretinuta_ = s.pozitiealeasa;
      marks_.pozitiemarcata2 = 0;
      return turnToLevelTwo();
    }
    if (isLetter(a, 'A')) return caseShown() ? acceptAtLevelOne() : noCaseShown();
    if (isLetter(a, 'J')) return Step::StepDown;
  } else {
    if (isLetter(a, 'J')) return Step::StepDown;
    if (isLetter(a, 'R')) {
      view_.setBackColor(kLevelOne);
      raspunsnivel1_.clear();
      ultiminstructor_ = std::max(0, ultiminstructor_ - 1);
      engine_.resumeLevelOne();
      return Step::GiveUp;
    }
    if (isLetter(a, 'A')) return caseShown() ? Step::Accept : noCaseShown();
    if (isLetter(a, 'P')) {
      raspunsnivel1_.clear();
      return Step::GiveUp;
    }
  }
  return selectTyped(a);
}

ExchangeDialogue::Step ExchangeDialogue::turnToLevelTwo() {
  view_.setBackColor(kLevelTwo);
  marks_.pozitienivel1zi = engine_.geometry().wholeDayPosition(engine_.state().cazpz);
  c_.setCurrentX(1000);
  c_.setCurrentY(8000);
  engine_.startLevelTwo();
  return Step::GiveUp;
}

ExchangeDialogue::Step ExchangeDialogue::acceptAtLevelOne() {
  c_.setCurrentX(1000);
  c_.setCurrentY(8000);
  c_.setForeColor(kText);
  return Step::Accept;
}

ExchangeDialogue::Step ExchangeDialogue::selectTyped(const std::string& a) {
  RepairState& s = engine_.state();
  saltrand_ = 0;
  if (isLetter(a, 'S')) return Step::StepUp;
  // A typed number selects its row; other answers roll one row up.
  const int row = answerWhole(a);
  if (row == 0) return Step::StepUp;
  if (row < 0 || row > s.randuri.nrranduri)
    return refuseKey("PAY ATTENTION TO THE ROW CHOSEN !  ( 1 .. " + std::to_string(s.randuri.nrranduri) + " )", 1000,
                     7700);
  saltrand_ = row + 1;
  s.randcurent = 0;
  return Step::StepUp;
}

ExchangeDialogue::Step ExchangeDialogue::refuseKey(const std::string& message, double x, double y) {
  c_.setForeColor(kRed);
  c_.pset(x, y);
  c_.print({message});
  c_.setForeColor(kText);
  return Step::KeyAsk;
}

bool ExchangeDialogue::caseShown() const { return engine_.state().cazci != 0; }

// Said where the window says what is wrong with the case shown.
ExchangeDialogue::Step ExchangeDialogue::noCaseShown() { return refuseKey("THERE IS NO CASE ON THE SCREEN !", 9000, 3500); }

ExchangeDialogue::Step ExchangeDialogue::selectRow(bool up) {
  RepairState& s = engine_.state();
  up ? engine_.stepUp(saltrand_) : engine_.stepDown();
  // Back from level II with R, the reduce window shows again the row on screen when T was pressed,
  // when the table still has it.
  if (reduce() && isLetter(raspunsnivel2_, 'R')) {
    if (marks_.randnivel1 >= 1 && marks_.randnivel1 <= s.randuri.nrranduri) s.randcurent = marks_.randnivel1;
    raspunsnivel2_ = " ";
  }
  engine_.loadCase(s.randcurent);
  drawCase(view_, engine_, program_.data, marks_, layout_);
  return Step::KeyPrompt;
}

std::string ExchangeDialogue::askOnQuestionLine(std::size_t blanks, const std::string& question) {
  c_.pset(1000, 8000);
  c_.print({std::string(blanks, ' ')});
  c_.setCurrentX(1000);
  c_.setCurrentY(8000);
  return yesToD(ask(question, "Y"));
}

ExchangeDialogue::Step ExchangeDialogue::accept() {
  c_.pset(1000, 8000);
  c_.print({std::string(79, ' ')});
  c_.setForeColor(kRed);
  const std::string a = askOnQuestionLine(67, layout_.undoQuestion);
  c_.setForeColor(kText);
  return isLetter(a, 'N') ? Step::Save : Step::GiveUp;
}

ExchangeDialogue::Step ExchangeDialogue::save() {
  // The window goes on in the size the save's message leaves, 11.
  const RepairSave saved = engine_.save(c_);
  if (saved == RepairSave::TablesChanged || saved == RepairSave::TimetableChanged) {
    // The school or the timetable the window read is no longer in the folder: no case of it is
    // offered any more, and the menu's case button reads them anew.
    c_.pset(1000, 8000);
    c_.print({std::string(45, ' ')});
    c_.setCurrentX(1000);
    c_.setCurrentY(8000);
    ask("Press Enter");
    c_.setForeColor(kLeft);
    return Step::Menu;
  }
  const std::string a = askOnQuestionLine(45, layout_.continueQuestion);
  marks_.pozitiemarcata1 = 0;
  if (isLetter(a, 'N')) {
    c_.setForeColor(kLeft);
    return Step::Menu;
  }
  aspectnivel1();
  raspunsnivel1_.clear();
  // A return from level II ends with the save, so the next case asks afresh.
  raspunsnivel2_.clear();
  return Step::CaseTop;
}

}  // namespace kv
