// The steps of the exchange dialogue that are the reduce window's own: the check of the general
// data at the start, the scan of the instructors for gaps and singular hours, the typed
// instructor, the instructor's week with its numbered positions and the hour taken out of it,
// the key dialogue of its cases and the end of a case, which puts the hour back. Every way out of
// a case but a save goes through that end.

#include "repair/case_guides.h"
#include "repair/dialogue_answers.h"
#include "repair/exchange_dialogue.h"
#include "repair/repair_answers.h"

namespace kv {

using namespace dialogue;

namespace {

const char* const kInstructorPrompt =
    "INSTRUCTOR :\r\n( type the code of the instructor )\r\nfor the menu press -M- and Enter";
const char* const kModificationPrompt =
    "POSITION FOR MODIFICATION  :\r\n(  the number written in green\r\nabove the code for the chosen class )\r\n"
    "  \r\nG - for guide\r\nR - for new ibstructor\r\nM - for MENU";
const char* const kNotComplying = "  There are no instructors for the change to comply with the demands";

}  // namespace

bool ExchangeDialogue::reduceStart(int caseValue) {
  c_.setForeColor(kRed);
  c_.pset(3600, 2250);
  c_.print();
  c_.pset(2900, 2850);
  c_.print({"  REDUCE  BREAKS"});
  c_.pset(2900, 3150);
  c_.print({"           AND"});
  c_.pset(2900, 3450);
  c_.print({"INDIVIDUAL  HOURS"});
  c_.print();
  const RepairEngine::Start started = engine_.start(caseValue);
  // What a playback undid is read before anything else is said or drawn over it.
  if (!engine_.told().empty()) c_.printWhole({"   " + engine_.told()});
  switch (started) {
    case RepairEngine::Start::Ready:
      if (!engine_.told().empty()) ask("Press Enter");
      break;
    case RepairEngine::Start::NothingSaved:
      // No timetable was ever saved: nothing to reduce.
      c_.print();
      c_.print({"   Nu s-au introdus datele de pornire"});
      c_.print({"   sau nu s-a executatat subprogramul - realizare orar faza I -."});
      c_.print({"   Tastati Enter."});
      c_.inputBox("Tastati Enter", "", "", 9000, 8300);
      return false;
    case RepairEngine::Start::Refused:
      c_.printWhole({"   The saved timetable cannot be used: " + engine_.problem()});
      ask("Press Enter");
      return false;
    case RepairEngine::Start::TablesChanged:
      c_.printWhole({"   " + engine_.problem()});
      ask("Press Enter");
      return false;
  }
  c_.cls();
  c_.printOn({"REDUCE  BREAKS AND INDIVIDUAL  HOURS "});
  c_.print({morning() ? "       THE MORNING TIMETABLE" : "       THE AFTERNOON TIMETABLE"});
  c_.setForeColor(kText);
  c_.print();
  keepHeader_ = true;
  return true;
}

ExchangeDialogue::Step ExchangeDialogue::reduceCaseTop() {
  const RepairState& s = engine_.state();
  // The first case keeps the start's header on screen.
  if (!keepHeader_) c_.cls();
  keepHeader_ = false;
  ++contorcicluri_;
  // Back from level II with R the key brought A and his position back; at level II B goes on at
  // the same position.
  if (isLetter(raspunsnivel2_, 'R') || s.nivelcautare == 1) return Step::Positions;
  if (isLetter(raspunsnivel1_, 'P')) {
    // The same instructor; the scan counts him again.
    if (!engine_.repairCase().typed) return scan(false);
    c_.cls();
    return Step::Positions;
  }
  return anotherInstructor();
}

ExchangeDialogue::Step ExchangeDialogue::anotherInstructor() const {
  return engine_.repairCase().typed ? Step::Instructor : Step::Scan;
}

ExchangeDialogue::Step ExchangeDialogue::scan(bool advance) {
  const int instructors = engine_.geometry().instructors();
  for (;;) {
    if (advance) {
      if (++instructorscanare_ > instructors) instructorscanare_ = 1;
      // A whole round found nobody: the scan ends.
      if (instructorisariti_ > instructors) {
        c_.print({"     NOT BREAKS OR SINGULAR HRS !"});
        c_.inputBox("PRESS ENTER", "", "", 9000, kPromptY);
        return Step::Menu;
      }
    }
    advance = true;
    c_.cls();
    if (!engine_.countGaps(instructorscanare_).any()) {
      ++instructorisariti_;
      continue;
    }
    instructorisariti_ = 0;
    engine_.state().instructoranaliza = instructorscanare_;
    return Step::Positions;
  }
}

ExchangeDialogue::Step ExchangeDialogue::reduceInstructorPrompt() {
  c_.print();
  for (;;) {
    const std::string a = ask(kInstructorPrompt);
    if (isLetter(a, 'M')) return Step::Menu;
    const AnswerCheck check = checkInstructorAnswer(mode_, a, engine_.geometry().instructors());
    if (!check.accepted()) {
      c_.print({check.message});
      continue;
    }
    instructorscanare_ = check.value;
    engine_.state().instructoranaliza = check.value;
    c_.cls();
    return Step::Positions;
  }
}

ExchangeDialogue::Step ExchangeDialogue::modificationScreen() {
  RepairState& s = engine_.state();
  // At level II, and back from it with R, the position of the case stays.
  const bool choose = s.nivelcautare == 0 && !isLetter(raspunsnivel2_, 'R');
  drawModificationWeek(view_, engine_, program_.data, choose);
  if (choose) {
    if (!isLetter(raspunsnivel1_, 'P')) {
      c_.setForeColor(kText);
      c_.print();
      c_.print();
      if (isLetter(yesToD(ask(" NEW INSTRUCTOR ?  (Y/N)", "N")), 'D')) return anotherInstructor();
    }
    c_.print();
    for (;;) {
      const std::string a = ask(kModificationPrompt);
      if (isLetter(a, 'R')) {
        raspunsnivel1_ = "R";
        return anotherInstructor();
      }
      if (isLetter(a, 'M')) return Step::Menu;
      if (isLetter(a, 'G')) {
        view_.showGuideFrame(true);
        reduce::ghidpozitie(c_, s.instructoranaliza);
        c_.print();
        continue;
      }
      view_.showGuideFrame(false);
      const AnswerCheck check = checkModificationAnswer(a, engine_.geometry().positions());
      if (check.accepted()) {
        s.pozitiealeasa = check.value;
        break;
      }
      c_.pset(500, 8500);
      c_.print({check.message});
    }
    // The class he teaches there (0 when none: the search then finds nobody).
    s.colectivcautare = engine_.classAt(s.pozitiealeasa, s.instructoranaliza);
    marks_.pozitiemarcata1 = s.pozitiealeasa;
  }
  engine_.takeOut();
  return Step::Search;
}

ExchangeDialogue::Step ExchangeDialogue::reduceNoCandidates() {
  // The engine has put the hour back already.
  if (engine_.state().nivelcautare == 0) {
    c_.print({"THERE ARE NO INSTRUCTORS TO BE CHOICE"});
    // A return from level II that finds nothing asks afresh, so the cycle cannot come back here
    // without an answer.
    if (isLetter(raspunsnivel2_, 'R')) raspunsnivel2_ = " ";
    return Step::EndOfCase;
  }
  engine_.leaveLevelTwo();
  c_.print({"THERE ARE NO INSTRUCTORS ON CHOICE"});
  return Step::GiveUp;
}

ExchangeDialogue::Step ExchangeDialogue::tableGiveUp() {
  // Every case of the table breaks a condition the case must keep: the instructor is given up.
  const bool levelTwo = engine_.state().nivelcautare == 1;
  c_.print();
  c_.print();
  if (levelTwo) c_.print({"  Nu sunt instructori pentru schimb cu respectarea conditiilor"});
  c_.print({kNotComplying});
  engine_.leaveLevelTwo();
  raspunsnivel2_ = " ";
  return Step::EndOfCase;
}

ExchangeDialogue::Step ExchangeDialogue::reduceKeyPrompt() {
  // The line of the questions was cleared and the print position set as in the resolve window.
  const RepairState& s = engine_.state();
  if (s.nivelcautare == 1)
    view_.setLevelCaption("- II -", kRed, kLevelTwo);
  else
    view_.setLevelCaption("- I -", kRed, kLevelOne);
  if (s.randuri.nrranduri == s.randuri.randuriblocate) {
    c_.print();
    c_.print();
    c_.print();
    c_.print({std::string(kNotComplying) + "."});
  }
  return Step::KeyAsk;
}

std::optional<ExchangeDialogue::Step> ExchangeDialogue::reduceKey(const std::string& a) {
  RepairState& s = engine_.state();
  if (s.nivelcautare == 0) {
    // P is looked at first, so a guide on screen stays there.
    if (isLetter(a, 'P')) {
      engine_.leaveLevelTwo();
      raspunsnivel2_.clear();
      return Step::GiveUp;
    }
    if (isLetter(a, 'M')) return Step::Menu;
    view_.showGuideFrame(false);
    if (isLetter(a, 'R')) {
      engine_.leaveLevelTwo();
      raspunsnivel2_ = " ";
      return Step::GiveUp;
    }
    if (isLetter(a, 'T')) {
      if (!caseShown()) return noCaseShown();
      marks_.randnivel1 = s.randcurent;
      view_.setLevelCaption("- II -", kRed, kLevelTwo);
      return turnToLevelTwo();
    }
    if (isLetter(a, 'A')) return caseShown() ? acceptAtLevelOne() : noCaseShown();
    if (isLetter(a, 'J')) return Step::StepDown;
    return std::nullopt;
  }
  if (isLetter(a, 'M')) return Step::Menu;
  view_.showGuideFrame(false);
  if (isLetter(a, 'J')) return Step::StepDown;
  if (isLetter(a, 'R')) {
    aspectnivel1();
    engine_.resumeLevelOne();
    return Step::GiveUp;
  }
  if (isLetter(a, 'A')) return caseShown() ? Step::Accept : noCaseShown();
  return std::nullopt;
}

ExchangeDialogue::Step ExchangeDialogue::reduceGiveUp() {
  if (engine_.state().nivelcautare == 1) {
    raspunsnivel2_ = "S";
    view_.setBackColor(kLevelTwo);
  } else {
    aspectnivel1();
  }
  return Step::EndOfCase;
}

ExchangeDialogue::Step ExchangeDialogue::reduceEndOfCase() {
  engine_.putBack();
  if (engine_.state().nivelcautare == 1) return Step::CaseTop;
  if (!isLetter(raspunsnivel2_, 'R')) {
    aspectnivel1();
    c_.pset(1000, 8000);
    c_.print({std::string(45, ' ')});
  }
  c_.cls();
  c_.print();
  return Step::CaseTop;
}

}  // namespace kv
