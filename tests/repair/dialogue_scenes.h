#pragma once
// Two small saved timetables the dialogue tests of both windows start from, with the answers that
// bring each window to the first case of its table.

#include <string>
#include <vector>

#include "dialogue_fixture.h"

namespace kv::test {

// The resolve window. Instructor 1 still has one hour of class 2 to place (3 a week there); he
// teaches class 1 at positions 1 and 8. In class 2, instructor 4 teaches at 7, instructor 3 at 10
// and 15, instructor 5 at 20 (position = (day - 1) * 6 + hour). With the target 2 the search finds
// (4, 7), (3, 10), (3, 15), (5, 20), and the table lists them last first: rows 1 (5, 20),
// 2 (3, 15), 3 (3, 10), 4 (4, 7).
inline void resolveScene(DialogueFixture& f) {
  f.mode = RepairMode::Resolve;
  f.morning(1, 1, 1, 1).morning(2, 2, 1, 1);
  f.morning(2, 1, 2, 4).morning(2, 4, 2, 3).morning(3, 3, 2, 3).morning(4, 2, 2, 5);
  f.unplaced(Shift::Morning, 1, 2, 1);
  f.assign(1, 2, 3).assign(1, 1, 2).assign(3, 2, 2).assign(4, 2, 1).assign(5, 2, 1);
  f.names(1, "Popescu", "Ana", "Matematica", "IX A");
  f.names(2, "Ionescu", "Dan", "Fizica", "IX B");
  f.names(3, "Marin", "Ion", "Chimie", "X A");
  f.names(4, "Stan", "Eva", "Istorie", "X B");
  // Every working file is there, as after a save of the phases.
  f.wf().open(WorkingFile::Y);
  f.wf().open(WorkingFile::W);
}

// The reduce window. Instructor 1 teaches class 1 at positions 1 and 4 (a gap at 2 and 3 of
// Monday); in class 1 instructor 2 teaches at 2, instructor 3 at 3 and instructor 4 at 8.
// Instructor 5 alone teaches class 2, at 5. With the position 4 the search finds (2, 2), (3, 3),
// (4, 8), listed last first: rows 1 (4, 8), 2 (3, 3), 3 (2, 2).
inline void reduceScene(DialogueFixture& f) {
  f.mode = RepairMode::Reduce;
  f.morning(1, 1, 1, 1).morning(1, 4, 1, 1);
  f.morning(1, 2, 1, 2).morning(1, 3, 1, 3).morning(2, 2, 1, 4);
  f.morning(1, 5, 2, 5);
  f.names(1, "Popescu", "Ana", "Matematica", "IX A");
  f.names(2, "Ionescu", "Dan", "Fizica", "IX B");
  f.wf().open(WorkingFile::A);
  f.wf().open(WorkingFile::X);
  f.wf().open(WorkingFile::Y);
  f.wf().open(WorkingFile::W);
}

inline void sceneOf(RepairMode mode, DialogueFixture& f) {
  mode == RepairMode::Resolve ? resolveScene(f) : reduceScene(f);
}

// The answers up to the table's question and its "N" for a typed case: instructor 1, class 2
// and target 2 (resolve); instructor 1, no new one and position 4 (reduce).
inline std::vector<std::string> toFirstCase(RepairMode mode) {
  if (mode == RepairMode::Resolve) return {"1", "2", "2", "N"};
  return {"1", "N", "4", "N"};
}

// Runs the dialogue of the fixture's window with the answers; the run must use them all.
inline DialogueEnd runScript(DialogueFixture& f, int caseValue, const std::vector<std::string>& answers) {
  for (const std::string& a : answers) f.screen.answer(a);
  f.dialogue = std::make_unique<ExchangeDialogue>(f.mode, f.program(), f.view);
  const DialogueEnd end = f.dialogue->run(caseValue);
  EXPECT_EQ(f.screen.pendingAnswers(), 0u) << "answers left over";
  return end;
}

// The codes after "THE TIMETABLE OF INSTRUCTOR " (reduce), one per week drawn.
inline std::vector<std::string> weeksShown(const DialogueFixture& f) {
  std::vector<std::string> out;
  const std::vector<ScreenEvent>& ev = f.screen.events;
  for (std::size_t i = 0; i + 1 < ev.size(); ++i)
    if (ev[i].kind == ScreenEvent::Kind::Text && ev[i].text == "THE TIMETABLE OF INSTRUCTOR ")
      out.push_back(ev[i + 1].text);
  return out;
}

}  // namespace kv::test
