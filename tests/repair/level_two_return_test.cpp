// The return from level II with R: the first level I case shown is the row that was on screen
// when T was pressed, and the rolling goes on from it. The reduce window keeps its position, so
// it always resumes; the resolve window asks for a position again and resumes only when the
// same one is chosen, any other starting its table at the first case.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue_fixture.h"
#include "dialogue_scenes.h"

namespace kv {
namespace {

using test::DialogueFixture;

struct ReturnCase {
  const char* name;
  std::vector<std::string> answers;  // after the table of the first case
  std::vector<int> drawn;
};

TEST(LevelTwoReturn, TheReduceWindowResumesAtTheRowOfTheKeyT) {
  // Instructor 1 gives away his hour at position 4: rows 1 (4, 8), 2 (3, 3), 3 (2, 2), the first
  // case row 3. Every level II table has two rows, its first case row 2.
  const std::vector<ReturnCase> cases = {
      {"T on the first case, row 3", {"T", "N", "R", "N", "S", "M"}, {3, 2, 3, 2}},
      {"T on row 2", {"2", "T", "N", "R", "N", "S", "M"}, {3, 2, 2, 2, 1}},
      {"T on row 1", {"1", "T", "N", "R", "N", "S", "M"}, {3, 1, 2, 1, 3}},
      {"T on row 1 reached with J", {"J", "T", "N", "J", "R", "N", "J", "M"}, {3, 1, 2, 1, 1, 2}},
  };
  for (int caseValue : {1, 3}) {
    for (const ReturnCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", case " + std::to_string(caseValue));
      DialogueFixture f;
      test::reduceScene(f);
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
      std::vector<std::string> answers = test::toFirstCase(f.mode);
      answers.insert(answers.end(), c.answers.begin(), c.answers.end());
      test::runScript(f, caseValue, answers);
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
  // At the target 2, and at the target 3 as well, the table is rows 1 (5, 20), 2 (3, 15),
  // 3 (3, 10), 4 (4, 7), its first case row 4. T on row 3, the level II position 2 and its first
  // case, R: the position screen of instructor 1 again.
  const std::vector<ReturnCase> cases = {
      {"the same position", {"2", "N", "S", "M"}, {4, 3, 2, 3, 2}},
      {"another position", {"3", "N", "S", "M"}, {4, 3, 2, 4, 3}},
      {"another position, then P and the first again", {"3", "N", "P", "2", "N", "M"}, {4, 3, 2, 4, 4}},
  };
  for (const ReturnCase& c : cases) {
    SCOPED_TRACE(c.name);
    DialogueFixture f;
    test::resolveScene(f);
    std::vector<std::string> answers = test::toFirstCase(f.mode);
    answers.insert(answers.end(), {"3", "T", "2", "N", "R"});
    answers.insert(answers.end(), c.answers.begin(), c.answers.end());
    test::runScript(f, 3, answers);
    EXPECT_EQ(f.casesDrawn(), c.drawn);
  }
}

}  // namespace
}  // namespace kv
