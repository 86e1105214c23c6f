// A save of either repair window whose write fails (L.txt read-only, the last file it writes)
// is put back; the window then reads the working files as they now stand: the same instructor is
// offered again with the hour the failed save did not place or move, and once L.txt can be
// written again his save goes through. The refusal says why and what became of the files, each
// a sentence of its own.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogue_fixture.h"
#include "dialogue_scenes.h"
#include "support/unprivileged.h"

namespace kv {
namespace {

using test::DialogueFixture;

struct FailedSave {
  const char* name;
  RepairMode mode;
  int caseValue;
  std::vector<std::string> answers;  // the failed save, "Y" to go on, the same case saved, "N"
  std::vector<std::string> cells;    // the cells changed at the end
};

// Resolve: instructor 1's hour of class 2 at the target 2 with row 3 (3 at 10), typed or offered
// by the automatic walk, which comes round to him again. Reduce: instructor 1's hour at 4 with
// the first case (2 at 2).
const std::vector<std::string> kResolveCells{"L.txt 2 2", "L.txt 10 2", "V.txt 2 2", "V.txt 10 2", "X.txt 1 2"};
const std::vector<FailedSave> kFailedSaves{
    {"resolve, typed instructor",
     RepairMode::Resolve,
     3,
     {"1", "2", "2", "N", "3", "A", "N", "Y", "1", "2", "2", "N", "3", "A", "N", "N"},
     kResolveCells},
    {"resolve, automatic walk",
     RepairMode::Resolve,
     1,
     {"2", "N", "3", "A", "N", "Y", "2", "N", "3", "A", "N", "N"},
     kResolveCells},
    {"reduce, typed instructor",
     RepairMode::Reduce,
     1,
     {"1", "N", "4", "N", "A", "N", "Y", "1", "N", "4", "N", "A", "N", "N"},
     {"L.txt 2 1", "L.txt 4 1", "V.txt 2 1", "V.txt 4 1"}},
};

TEST(FailedSave, TheWindowReadsTheFilesPutBackAndSavesTheSameCaseOnceItCan) {
  for (const FailedSave& c : kFailedSaves) {
    SCOPED_TRACE(c.name);
    DialogueFixture f;
    if (c.mode == RepairMode::Resolve)
      test::resolveScene(f);
    else
      test::reduceScene(f);
    f.keepBefore();
    const std::filesystem::path l = f.folder() / "L.txt";
    test::runUnprivileged(f.folder(), [&] {
      // L.txt cannot be opened for writing from the first prompt (the window opened it at its
      // start) until the question after the failed save.
      bool writable = true;
      f.screen.onAsk = [&](const std::string& prompt) {
        if (f.screen.asked.empty()) {
          ASSERT_EQ(::chmod(l.c_str(), 0444), 0);
          writable = false;
        } else if (!writable && prompt.rfind("CONTINUE?", 0) == 0) {
          ASSERT_EQ(::chmod(l.c_str(), 0644), 0);
          writable = true;
        }
      };
      for (const std::string& a : c.answers) f.screen.answer(a);
      f.dialogue = std::make_unique<ExchangeDialogue>(c.mode, f.program(), f.view);
      EXPECT_EQ(f.dialogue->run(c.caseValue), DialogueEnd::Menu);
      EXPECT_EQ(f.screen.pendingAnswers(), 0u);

      // The failed save, then the same case saved.
      const std::vector<std::string> texts = f.allTexts();
      auto at = [&](const std::string& prefix) {
        return std::find_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
      };
      const auto refusal = at("NOT SAVED: ");
      ASSERT_NE(refusal, texts.end());
      EXPECT_EQ(refusal->rfind("NOT SAVED: The working file L.txt cannot be opened", 0), 0u) << *refusal;
      EXPECT_EQ(refusal->back(), '.') << *refusal;
      ASSERT_NE(refusal + 1, texts.end());
      EXPECT_EQ(refusal[1], "The working files are as they were before the step.");
      const auto saved = at("S A V E D");
      ASSERT_NE(saved, texts.end());
      EXPECT_GT(saved, refusal);
      EXPECT_EQ(std::count(texts.begin(), texts.end(), *saved), 1);

      // Offered again as before the failed save: his class (resolve, typed), and the target
      // among the free positions of the class or his hour among the numbered ones.
      const std::vector<std::string> heads = f.promptHeads();
      if (c.mode == RepairMode::Resolve && c.caseValue == 3) {
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "  No classes. "), 0);
        EXPECT_EQ(std::count(heads.begin(), heads.end(), "FOR CLASS  :"), 2);
      }
      const std::string position =
          c.mode == RepairMode::Resolve ? "INTRODUCE THE DESIRED POSITION" : "POSITION FOR MODIFICATION  :";
      EXPECT_EQ(std::count(heads.begin(), heads.end(), position), 2);
    });
    EXPECT_EQ(f.changed(), c.cells);
  }
}

}  // namespace
}  // namespace kv
