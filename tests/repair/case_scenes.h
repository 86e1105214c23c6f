#pragma once
// Small timetables on which the repair windows show cases whose numbers all differ (instructors,
// class, positions, table rows), so that a number printed in another's place shows; the texts on
// screen kept at each prompt, to look at what a prompt had above it; and the colours and places
// a drawn case is read back by.

#include <string>
#include <utility>
#include <vector>

#include "dialogue_fixture.h"

namespace kv::test {

// The colours of a drawn case.
inline constexpr Rgb kText{50, 50, 150};
inline constexpr Rgb kRed{250, 0, 0};
inline constexpr Rgb kLeftRed{240, 0, 0};  // reduce, level II: where A left the chosen position
inline constexpr Rgb kMarked{200, 0, 0};   // the chosen position among the free ones
inline constexpr Rgb kNames{0, 150, 200};
inline constexpr Rgb kWeek{0, 150, 250};
inline constexpr Rgb kFree{50, 150, 0};

// The resolve window in the afternoon: five days of six morning and six afternoon hours, four
// morning and three afternoon classes (whole-day rows 7..12 are the afternoon's). Instructor 6
// has an hour of afternoon class 3 (class 7 of the school) to place. In that class 8 teaches at
// position 9 (day 2, hour 3), 9 at 14 (day 3, hour 2) and 2 at 27 (day 5, hour 3); 8 also
// teaches afternoon class 1 (class 5) at 15. With the target 4 the table is 1 (2, 27), 2 (9, 14),
// 3 (8, 9); after T on row 3 and the target 5 at level II: 1 (2, 27), 2 (9, 14).
inline void afternoonDrawingScene(DialogueFixture& f) {
  f.lesson(Shift::Afternoon, 2, 3, 3, 8).lesson(Shift::Afternoon, 3, 2, 3, 9).lesson(Shift::Afternoon, 5, 3, 3, 2);
  f.lesson(Shift::Afternoon, 3, 3, 1, 8);
  f.unplaced(Shift::Afternoon, 6, 3, 1);
  f.names(6, "Popescu", "Ana", "Matematica");
  f.names(7, "Ionescu", "Dan", "Fizica", "XI C");
  f.names(8, "Marin", "Ion", "Chimie");
}
// The typed afternoon case without the conditions up to the first level I case (row 3), and on
// through T to the first level II case (row 2).
inline const std::vector<std::string> kAfternoonLevelOne{"6", "7", "4", "N"};
inline const std::vector<std::string> kAfternoonLevelTwo{"6", "7", "4", "N", "T", "5", "N"};

// The reduce window in the morning of five days of six hours: instructor 6 teaches class 3 at
// positions 1 and 4 (a gap between); in class 3 instructor 7 teaches at 2 and 8 at 9 (day 2,
// hour 3). With the position 4 the table is 1 (8, 9), 2 (7, 2); after T on row 2 the level II
// table of instructor 7 is 1 (8, 9).
inline void reduceDrawingScene(DialogueFixture& f) {
  f.mode = RepairMode::Reduce;
  f.morning(1, 1, 3, 6).morning(1, 4, 3, 6).morning(1, 2, 3, 7).morning(2, 3, 3, 8);
  f.names(6, "Popescu", "Ana", "Matematica");
  f.names(7, "Ionescu", "Dan", "Fizica");
  for (WorkingFile w : {WorkingFile::A, WorkingFile::X, WorkingFile::Y, WorkingFile::W}) f.wf().open(w);
}
// The typed case without the conditions up to the first level I case (row 2), and on through T
// to the first level II case (row 1).
inline const std::vector<std::string> kReduceLevelOne{"6", "N", "4", "N"};
inline const std::vector<std::string> kReduceLevelTwo{"6", "N", "4", "N", "T", "N"};

// Runs the dialogue with the answers, the last ones after the scene's.
inline DialogueEnd runScene(DialogueFixture& f, int caseValue, std::vector<std::string> answers,
                            const std::vector<std::string>& more = {}) {
  answers.insert(answers.end(), more.begin(), more.end());
  for (const std::string& a : answers) f.screen.answer(a);
  f.dialogue = std::make_unique<ExchangeDialogue>(f.mode, f.program(), f.view);
  const DialogueEnd end = f.dialogue->run(caseValue);
  EXPECT_EQ(f.screen.pendingAnswers(), 0u) << "answers left over";
  return end;
}

// The texts on screen (since its last clear) at every prompt asked, to look at what a prompt had
// above it.
class PromptScreens {
 public:
  explicit PromptScreens(WatchedScreen& s) {
    s.onAsk = [this, &s](const std::string& prompt) { shots_.push_back({prompt, s.texts()}); };
  }
  // The screens at the prompts beginning with `head`, in order.
  std::vector<std::vector<ScreenEvent>> at(const std::string& head) const {
    std::vector<std::vector<ScreenEvent>> out;
    for (const auto& [prompt, texts] : shots_)
      if (prompt.rfind(head, 0) == 0) out.push_back(texts);
    return out;
  }

 private:
  std::vector<std::pair<std::string, std::vector<ScreenEvent>>> shots_;
};

// The line of texts that starts at (x, y): the text placed there and those printed after it on
// the same line.
inline std::string lineAt(const std::vector<ScreenEvent>& texts, double x, double y) {
  std::string out;
  bool on = false;
  for (const ScreenEvent& e : texts) {
    if (!on && e.x == x && e.y == y) on = true;
    if (on && e.y != y) break;
    if (on) out += e.text;
  }
  return out;
}

// The first text placed at (x, y), with its colour; empty when none.
inline const ScreenEvent* textAt(const std::vector<ScreenEvent>& texts, double x, double y) {
  for (const ScreenEvent& e : texts)
    if (e.x == x && e.y == y) return &e;
  return nullptr;
}

// A text expected at (x, y), in its colour.
struct Drawn {
  double x, y;
  std::string text;
  Rgb color;
};
// Expects the first text placed at each (x, y) of `wanted`.
inline void expectDrawn(const std::vector<ScreenEvent>& texts, const std::vector<Drawn>& wanted) {
  for (const Drawn& w : wanted) {
    const ScreenEvent* e = textAt(texts, w.x, w.y);
    ASSERT_NE(e, nullptr) << "nothing at " << w.x << ", " << w.y << " (" << w.text << ")";
    EXPECT_EQ(e->text, w.text) << w.x << ", " << w.y;
    EXPECT_EQ(e->color, w.color) << w.x << ", " << w.y << " " << w.text;
  }
}

}  // namespace kv::test
