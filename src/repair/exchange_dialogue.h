#pragma once
// The dialogue of the resolve window: everything its activation does between the case button of
// the menu and the planner's leaving. It prints and asks through the window's view (so a test
// scripts it with a ScriptedScreen and a RecordingDialogueView) and works the exchange engine.
//
// One run: the start (the working timetable read, the shift's header), then case after case: the
// instructor (typed, or the next one of the automatic walk) and, for a typed one, the class; the
// free positions of the class and the target; the search, the table of instructors for the
// change and its question; the cases of the table one at a time with the key dialogue (guide,
// rolling, the second level, another position or instructor, acceptance); the save and its
// question; back to the top of the cycle. Every "M" leaves to the menu; "E" after the table ends
// the program.
//
// The reduce window runs the same cycle with its differences as parameters: the layout of the
// mode (dialogue_layout.h) and the engine's mode. Its own steps (dialogue_reduce.cpp): the check
// of the general data at the start, the scan of the instructors for gaps and singular hours, the
// typed instructor, the instructor's week with its numbered positions and the hour taken out of
// it for the search, its key dialogue and the end of a case, which puts that hour back.

#include <optional>
#include <string>
#include <vector>

#include "data/program.h"
#include "records/working_files.h"
#include "repair/case_drawing.h"
#include "repair/dialogue_layout.h"
#include "repair/dialogue_view.h"
#include "repair/repair_engine.h"

namespace kv {

enum class DialogueEnd {
  Menu,        // the planner left: the window shows its menu and closes
  EndProgram,  // "E" after the table: the program ends as through the main menu's exit
};

class ExchangeDialogue {
 public:
  ExchangeDialogue(RepairMode mode, Program& program, DialogueView& view);

  // The window's activation for the case of the menu (1..8).
  DialogueEnd run(int caseValue);

  const RepairEngine& engine() const { return engine_; }
  const CaseMarks& marks() const { return marks_; }
  const std::string& raspunsnivel1() const { return raspunsnivel1_; }
  const std::string& raspunsnivel2() const { return raspunsnivel2_; }

 private:
  enum class Step {
    CaseTop,
    Instructor,  // the typed instructor prompt
    Classes,     // the classes of a typed instructor and their prompt
    Positions,   // the free positions of the class and the target prompt
    Search,
    ShowAgain,  // the question after the table
    StepUp,
    StepDown,
    KeyPrompt,  // before the key prompt: its messages and the check of the case
    KeyAsk,     // the key prompt itself
    Accept,
    Save,
    GiveUp,
    EndOfCase,
    Scan,  // reduce: the next instructor of the scan with a gap or a singular hour
    Menu,
    EndProgram,
  };

  bool start(int caseValue);
  Step caseTop();
  Step endOfScan();
  Step instructorPrompt();
  Step classPrompt();
  Step positionScreen();
  Step search();
  Step showAgain();
  Step keyPrompt();
  Step keyAsk();
  Step dispatch(const std::string& answer);
  Step accept();
  Step save();
  Step giveUp();
  Step endOfCase();
  // The key T on a level I case: the level II look, the case kept, its partner under analysis.
  Step turnToLevelTwo();
  // The key A at level I.
  Step acceptAtLevelOne();
  // The row of a typed answer (0 rolls one row up), or its refusal.
  Step selectTyped(const std::string& answer);
  // A refused key: its message in red at (x, y); the key prompt is asked again.
  Step refuseKey(const std::string& message, double x, double y);
  // True when the row drawn holds a case. The keys that work on the case (T, A) refuse a row
  // without one: it has no partner to turn to or to accept.
  bool caseShown() const;
  Step noCaseShown();
  // The step up or down through the table and the case of the row drawn.
  Step selectRow(bool up);

  // The reduce window's own steps.
  bool reduceStart(int caseValue);
  Step reduceCaseTop();
  Step scan(bool advance);
  Step reduceInstructorPrompt();
  Step modificationScreen();
  Step reduceNoCandidates();
  Step tableGiveUp();
  Step reduceKeyPrompt();
  std::optional<Step> reduceKey(const std::string& answer);
  Step reduceGiveUp();
  Step reduceEndOfCase();
  // Another instructor: the typed prompt, or the scan's next.
  Step anotherInstructor() const;
  bool reduce() const { return mode_ == RepairMode::Reduce; }

  std::string ask(const std::string& prompt, const std::string& defaultAnswer = "");
  std::string ask(const std::string& prompt, const std::string& defaultAnswer, double x);
  // The line of the questions at (1000, 8000) cleared with `blanks` blanks and a yes/no question
  // asked there, its default yes; a yes comes back as "D".
  std::string askOnQuestionLine(std::size_t blanks, const std::string& question);
  // The answer of the prompt of the current level.
  std::string& levelAnswer();
  void aspectnivel1();
  void aspectnivel2();
  // The unplaced hours of an instructor in the classes 1.. of the shift (index 0 unused), from
  // the hours file.
  std::vector<long long> unplacedRow(int instructor);
  // The row the rebuilt level I table starts from after a return from level II (0: none).
  int resumeRow() const;
  TableOutcome printTable();
  bool morning() const;

  RepairMode mode_;
  Program& program_;
  DialogueView& view_;
  Screen& c_;
  const DialogueLayout& layout_;
  WorkingFiles wf_;
  RepairEngine engine_;
  CaseMarks marks_;

  // The last answers of the key prompts of levels I and II.
  std::string raspunsnivel1_, raspunsnivel2_;
  int ultiminstructor_ = 0;  // the instructor the automatic walk visited last
  int contorcicluri_ = 0;    // entries to the case top since the walk's scan began
  bool primaafisare_ = false;
  bool etichetaaratata_ = false;
  bool cazincheiat_ = false;
  bool revenirenivel2_ = false;
  bool legendaafisata_ = false;
  std::vector<int> listacolective_;  // the classes listed for a typed instructor (school numbers)
  std::vector<int> listapozitii_;    // the positions offered on the position screen
  int pozitieretinuta_ = 0;          // the position chosen when the planner turned to level II
  int saltrand_ = 0;                 // the row typed plus 1, or 0: the step up's jump

  // Reduce: the instructor the scan looked at last (also the typed one), the instructors skipped
  // in a row for having neither gaps nor singular hours, and the start's header kept for the
  // first case.
  int instructorscanare_ = 0;
  int instructorisariti_ = 0;
  bool keepHeader_ = false;
};

}  // namespace kv
