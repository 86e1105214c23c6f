#include "repair/exchange_dialogue.h"

#include <algorithm>

#include "records/field_value.h"
#include "repair/dialogue_answers.h"

namespace kv {

using namespace dialogue;

ExchangeDialogue::ExchangeDialogue(RepairMode mode, Program& program, DialogueView& view)
    : mode_(mode),
      program_(program),
      view_(view),
      c_(view.canvas()),
      layout_(dialogueLayout(mode)),
      wf_(program),
      engine_(mode, program, wf_) {}

DialogueEnd ExchangeDialogue::run(int caseValue) {
  Step step = start(caseValue) ? Step::CaseTop : Step::Menu;
  for (;;) {
    switch (step) {
      case Step::CaseTop:
        step = caseTop();
        break;
      case Step::Instructor:
        step = instructorPrompt();
        break;
      case Step::Classes:
        step = classPrompt();
        break;
      case Step::Positions:
        step = positionScreen();
        break;
      case Step::Search:
        step = search();
        break;
      case Step::ShowAgain:
        step = showAgain();
        break;
      case Step::StepUp:
        step = selectRow(true);
        break;
      case Step::StepDown:
        step = selectRow(false);
        break;
      case Step::KeyPrompt:
        step = keyPrompt();
        break;
      case Step::KeyAsk:
        step = keyAsk();
        break;
      case Step::Accept:
        step = accept();
        break;
      case Step::Save:
        step = save();
        break;
      case Step::GiveUp:
        step = giveUp();
        break;
      case Step::EndOfCase:
        step = endOfCase();
        break;
      case Step::Scan:
        step = scan(true);
        break;
      case Step::Menu:
      case Step::EndProgram:
        // Leaving without a save: a hour taken out goes back.
        engine_.putBack();
        if (reduce()) c_.setForeColor(kLeft);
        return step == Step::Menu ? DialogueEnd::Menu : DialogueEnd::EndProgram;
    }
  }
}

bool ExchangeDialogue::start(int caseValue) {
  if (reduce()) return reduceStart(caseValue);
  c_.setForeColor(kRed);
  c_.print();
  c_.pset(2900, 2850);
  c_.print({"- REZOLVAREA INSTRUCTORILOR FARA PROGRAMARE -"});
  c_.print();
  const RepairEngine::Start started = engine_.start(caseValue);
  // What a playback undid is read before anything else is said or drawn over it.
  if (!engine_.told().empty()) c_.printWhole({"   " + engine_.told()});
  if (started != RepairEngine::Start::Ready) {
    // Files that cannot be worked on are named, and the planner goes back to the menu.
    c_.printWhole({started == RepairEngine::Start::TablesChanged
                       ? "   " + engine_.problem()
                       : "   The saved timetable cannot be used: " + engine_.problem()});
    ask("Press Enter");
    return false;
  }
  if (!engine_.told().empty()) ask("Press Enter");
  c_.cls();
  c_.print({morning() ? "       ORARUL DE DIMINEATA" : "       ORARUL DE DUPA-AMIAZA"});
  c_.setForeColor(kText);
  c_.print();
  return true;
}

ExchangeDialogue::Step ExchangeDialogue::caseTop() {
  if (reduce()) return reduceCaseTop();
  RepairState& s = engine_.state();
  c_.cls();
  ++contorcicluri_;
  if (s.nivelcautare == 1) return Step::Positions;
  const bool sameInstructor = isLetter(raspunsnivel1_, 'P') || isLetter(raspunsnivel2_, 'P');
  if (!engine_.repairCase().typed) {
    if (sameInstructor) return Step::Positions;
    // The automatic walk: the next instructor with an unplaced hour in a class of the shift, and
    // the first such class.
    for (;;) {
      const int i = ultiminstructor_ + 1;
      if (i > engine_.geometry().instructors()) return endOfScan();
      ultiminstructor_ = i;
      const std::vector<long long> row = unplacedRow(i);
      for (std::size_t k = 1; k < row.size(); ++k)
        if (row[k] > 0) {
          s.instructoranaliza = i;
          s.colectivcautare = static_cast<int>(k);
          return Step::Positions;
        }
    }
  }
  if (sameInstructor) {
    c_.cls();
    return Step::Positions;
  }
  // Back from level II with R: the instructor of level I came back with the key, the class stays.
  if (isLetter(raspunsnivel2_, 'R')) return Step::Positions;
  return Step::Instructor;
}

ExchangeDialogue::Step ExchangeDialogue::endOfScan() {
  if (contorcicluri_ == 1) {
    c_.print();
    c_.print({"  THERE ARE NO INSTRUCTORS WITH NON PROGRAMMED HOURS"});
    ask("Press Enter");
    return Step::Menu;
  }
  // Somebody was offered in this scan: the walk starts over at the first instructor.
  ultiminstructor_ = 0;
  contorcicluri_ = 0;
  return Step::CaseTop;
}

ExchangeDialogue::Step ExchangeDialogue::giveUp() {
  if (reduce()) return reduceGiveUp();
  if (engine_.state().nivelcautare == 1) {
    raspunsnivel2_ = "S";
    aspectnivel2();
    return Step::CaseTop;
  }
  aspectnivel1();
  return Step::EndOfCase;
}

ExchangeDialogue::Step ExchangeDialogue::endOfCase() {
  if (reduce()) return reduceEndOfCase();
  if (isLetter(raspunsnivel2_, 'R')) {
    c_.cls();
    c_.print();
    return Step::CaseTop;
  }
  c_.pset(1000, 8000);
  c_.print({std::string(45, ' ')});
  if (!isLetter(raspunsnivel1_, 'P')) {
    cazincheiat_ = true;
    // After a return from level II the level I target stays marked.
    if (revenirenivel2_)
      revenirenivel2_ = false;
    else
      marks_.pozitiemarcata1 = 0;
  }
  c_.cls();
  c_.print();
  return Step::CaseTop;
}

std::string ExchangeDialogue::ask(const std::string& prompt, const std::string& defaultAnswer) {
  return ask(prompt, defaultAnswer, layout_.promptX);
}

std::string ExchangeDialogue::ask(const std::string& prompt, const std::string& defaultAnswer, double x) {
  return c_.inputBox(prompt, "", defaultAnswer, x, kPromptY);
}

std::string& ExchangeDialogue::levelAnswer() {
  return engine_.state().nivelcautare == 1 ? raspunsnivel2_ : raspunsnivel1_;
}

void ExchangeDialogue::aspectnivel1() {
  view_.setBackColor(kLevelOne);
  view_.setLevelCaption("- I -", kRed, kLevelOne);
}

void ExchangeDialogue::aspectnivel2() {
  view_.setBackColor(kLevelTwo);
  view_.setLevelCaption("- II -", kRed, kLevelTwo);
}

std::vector<long long> ExchangeDialogue::unplacedRow(int instructor) {
  const bool m = morning();
  const HoursShape shape = engine_.sizes().hours(engine_.geometry().shift);
  const tipcelule& rec = m ? wf_.recx : wf_.recy;
  std::vector<long long> row(static_cast<std::size_t>(shape.columns) + 1, 0);
  long read = 0;
  for (int k = 1; k <= shape.columns; ++k) {
    // Each record of the row is read once, for its 20 classes.
    const CellPlace place = shape.locate(instructor, k);
    if (place.record != read) wf_.get(m ? WorkingFile::X : WorkingFile::Y, read = place.record);
    row[static_cast<std::size_t>(k)] = roundHalfEven(rec.number(place.field));
  }
  return row;
}

int ExchangeDialogue::resumeRow() const {
  // The reduce window's table always starts from its first row; its key dialogue restores the row.
  if (reduce()) return 0;
  const RepairState& s = engine_.state();
  const bool back = s.nivelcautare == 0 && isLetter(raspunsnivel2_, 'R') && s.pozitiealeasa == pozitieretinuta_;
  return back ? marks_.randretinut : 0;
}

bool ExchangeDialogue::morning() const { return engine_.repairCase().shift == Shift::Morning; }

}  // namespace kv
