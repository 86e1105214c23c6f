#pragma once
// A saved timetable made by hand with the resolve window's dialogue run on it: the answers queued
// on a scripted screen, everything printed and every change of the window's controls recorded,
// and helpers that read back what was drawn where.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/scripted_screen.h"
#include "repair/exchange_dialogue.h"
#include "repair_fixture.h"
#include "support/changed_cells.h"
#include "support/temp_folder.h"
#include "support/watched_screen.h"

namespace kv::test {

// Five days of six morning hours (and, when asked, six afternoon hours), four morning classes.
inline HandSizes fiveDays(int afternoonHours = 0, int afternoonClasses = 0) {
  HandSizes s;
  s.days = 5;
  s.morningHours = 6;
  s.morningClasses = 4;
  s.afternoonHours = afternoonHours;
  s.afternoonClasses = afternoonClasses;
  s.instructors = 9;
  return s;
}

class DialogueFixture : public RepairFixture {
 public:
  explicit DialogueFixture(const HandSizes& s = fiveDays()) : RepairFixture(s) {}

  // The names of instructor (and class) `i` in N.txt.
  DialogueFixture& names(int i, const std::string& surname, const std::string& first, const std::string& subject,
                         const std::string& className = "") {
    wf().recn.clear();
    wf().recn.setText(1, surname);
    wf().recn.setText(2, className);
    wf().recn.setText(3, first);
    wf().recn.setText(4, subject);
    wf().put(WorkingFile::N, i);
    return *this;
  }

  // A copy of the working files as they are now, for comparing after the run.
  void keepBefore() {
    before_ = std::make_unique<TempFolder>();
    std::filesystem::copy(folder(), before_->path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  // The cells changed since keepBefore, as "file record field".
  std::vector<std::string> changed() const { return cellNames(changedCells(before_->path(), folder())); }

  // Runs the dialogue of the case with the answers; the run must end before they run out.
  DialogueEnd run(int caseValue, std::initializer_list<std::string> answers) {
    screen.answers(answers);
    dialogue = std::make_unique<ExchangeDialogue>(mode, program(), view);
    const DialogueEnd end = dialogue->run(caseValue);
    EXPECT_EQ(screen.pendingAnswers(), 0u) << "answers left over";
    return end;
  }

  // The prompts asked, in order, each by its first line.
  std::vector<std::string> promptHeads() const {
    std::vector<std::string> out;
    for (const InputRequest& r : screen.asked) out.push_back(r.prompt.substr(0, r.prompt.find('\r')));
    return out;
  }
  // Every text printed, since the start, in order.
  std::vector<std::string> allTexts() const {
    std::vector<std::string> out;
    for (const ScreenEvent& e : screen.events)
      if (e.kind == ScreenEvent::Kind::Text) out.push_back(e.text);
    return out;
  }
  bool printedEver(const std::string& fragment) const {
    for (const std::string& t : allTexts())
      if (t.find(fragment) != std::string::npos) return true;
    return false;
  }
  // The rows of the cases drawn, in order (the number after "NC=" on the case's line).
  std::vector<int> casesDrawn() const {
    std::vector<int> out;
    const std::vector<ScreenEvent>& ev = screen.events;
    for (std::size_t i = 0; i + 1 < ev.size(); ++i)
      if (ev[i].kind == ScreenEvent::Kind::Text && ev[i].text == "NC=" && ev[i].y == 7250)
        out.push_back(std::stoi(ev[i + 1].text));
    return out;
  }

  WatchedScreen screen;
  RecordingDialogueView view{screen};
  RepairMode mode = RepairMode::Resolve;  // the window whose dialogue runs
  std::unique_ptr<ExchangeDialogue> dialogue;

 private:
  std::unique_ptr<TempFolder> before_;
};

// The text events since the last clear drawn at (x, y).
inline std::vector<ScreenEvent> textsAt(const ScriptedScreen& s, double x, double y) {
  std::vector<ScreenEvent> out;
  for (const ScreenEvent& e : s.texts())
    if (e.x == x && e.y == y) out.push_back(e);
  return out;
}

}  // namespace kv::test
