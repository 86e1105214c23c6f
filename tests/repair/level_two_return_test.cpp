// The return from level II with R: the first level I case shown is the row that was on screen
// when T was pressed, and the rolling goes on from it. The reduce window keeps its position, so
// it always resumes; the resolve window asks for a position again and resumes only when the
// same one is chosen, any other starting its table at the first case.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue_fixture.h"

namespace kv {
namespace {

using test::DialogueFixture;

struct ReturnCase {
  const char* name;
  std::vector<std::string> answers;
  std::vector<int> drawn;
};

TEST(LevelTwoReturn, TheReduceWindowResumesAtTheRowOfTheKeyT) {
  // Instructor 1 teaches class 1 at Monday's hours 1 and 4 and gives 4 away; in class 1, 2 teaches
  // at 2, 3 at 3, 4 at 8: rows 1 (4, 8), 2 (3, 3), 3 (2, 2), the first case row 3. Every level II
  // table has two rows, its first case row 2.
  const std::vector<ReturnCase> cases = {
      {"T on the first case, row 3", {"1", "N", "4", "N", "T", "N", "R", "N", "S", "M"}, {3, 2, 3, 2}},
      {"T on row 2", {"1", "N", "4", "N", "2", "T", "N", "R", "N", "S", "M"}, {3, 2, 2, 2, 1}},
      {"T on row 1", {"1", "N", "4", "N", "1", "T", "N", "R", "N", "S", "M"}, {3, 1, 2, 1, 3}},
      {"T on row 1 reached with J", {"1", "N", "4", "N", "J", "T", "N", "J", "R", "N", "J", "M"}, {3, 1, 2, 1, 1, 2}},
  };
  for (int caseValue : {1, 3}) {
    for (const ReturnCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", case " + std::to_string(caseValue));
      DialogueFixture f;
      f.mode = RepairMode::Reduce;
      f.morning(1, 1, 1, 1).morning(1, 4, 1, 1);
      f.morning(1, 2, 1, 2).morning(1, 3, 1, 3).morning(2, 2, 1, 4);
      f.wf().open(WorkingFile::A);
      f.wf().open(WorkingFile::X);
      f.wf().open(WorkingFile::Y);
      f.wf().open(WorkingFile::W);
      // At the level I prompt after the return: instructor 1 and position 4 are back at level I.
      bool looked = false;
      int keyPrompts = 0;
      f.screen.onAsk = [&](const std::string& prompt) {
        if (prompt.rfind("G - for guide", 0) != 0) return;
        const RepairState& s = f.dialogue->engine().state();
        if (++keyPrompts == 1 || s.nivelcautare == 1 || looked) return;
        looked = true;
        EXPECT_EQ(s.instructoranaliza, 1);
        EXPECT_EQ(s.pozitiealeasa, 4);
        EXPECT_EQ(s.instructornivel1, 0);
      };
      for (const std::string& a : c.answers) f.screen.answer(a);
      f.dialogue = std::make_unique<ExchangeDialogue>(RepairMode::Reduce, f.program(), f.view);
      f.dialogue->run(caseValue);
      EXPECT_EQ(f.screen.pendingAnswers(), 0u);
      EXPECT_TRUE(looked);
      EXPECT_EQ(f.casesDrawn(), c.drawn);
      // No instructor and no position is asked after the return.
      const std::vector<std::string> heads = f.promptHeads();
      EXPECT_EQ(std::count(heads.begin(), heads.end(), "INSTRUCTOR :"), 1);
      EXPECT_EQ(std::count(heads.begin(), heads.end(), "POSITION FOR MODIFICATION  :"), 1);
    }
  }
}

TEST(LevelTwoReturn, TheResolveWindowResumesOnlyAtTheSamePosition) {
  // Instructor 1 places an hour of class 2; he teaches class 1 at 1 and 8. In class 2, 4 teaches
  // at 7, 3 at 10 and 15, 5 at 20: at the target 2, and at the target 3 as well, the table is
  // rows 1 (5, 20), 2 (3, 15), 3 (3, 10), 4 (4, 7), its first case row 4. T on row 3, the level II
  // position 2, R: the position screen of instructor 1 again.
  const std::vector<ReturnCase> cases = {
      {"the same position", {"2", "N", "S", "M"}, {4, 3, 2, 3, 2}},
      {"another position", {"3", "N", "S", "M"}, {4, 3, 2, 4, 3}},
      {"another position, then P and the first again", {"3", "N", "P", "2", "N", "M"}, {4, 3, 2, 4, 4}},
  };
  for (const ReturnCase& c : cases) {
    SCOPED_TRACE(c.name);
    DialogueFixture f;
    f.morning(1, 1, 1, 1).morning(2, 2, 1, 1);
    f.morning(2, 1, 2, 4).morning(2, 4, 2, 3).morning(3, 3, 2, 3).morning(4, 2, 2, 5);
    f.unplaced(Shift::Morning, 1, 2, 1);
    f.assign(1, 2, 3).assign(1, 1, 2).assign(3, 2, 2).assign(4, 2, 1).assign(5, 2, 1);
    f.wf().open(WorkingFile::Y);
    f.wf().open(WorkingFile::W);
    for (const char* a : {"1", "2", "2", "N", "3", "T", "2", "N", "R"}) f.screen.answer(a);
    for (const std::string& a : c.answers) f.screen.answer(a);
    f.dialogue = std::make_unique<ExchangeDialogue>(RepairMode::Resolve, f.program(), f.view);
    f.dialogue->run(3);
    EXPECT_EQ(f.screen.pendingAnswers(), 0u);
    EXPECT_EQ(f.casesDrawn(), c.drawn);
  }
}

}  // namespace
}  // namespace kv
