// A step left unfinished by a killed process, undone by the start or the save of a repair window:
// the window says so, on a line of its own, while it waits for the planner's next answer, and the
// folder is as the journal held it. A save finds the journal left while the planner was at the
// window (another process killed meanwhile).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dialogue_fixture.h"
#include "dialogue_scenes.h"
#include "platform/file_journal.h"
#include "support/file_digests.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

using test::DialogueFixture;

struct Row {
  const char* name;
  RepairMode mode;
  int caseValue;
  int leftAtAsk;  // the journal is left before this input box (0: before the window starts)
  std::vector<std::string> answers;
};

// Resolve: the automatic walk offers instructor 1's hour of class 2, saved at target 2 with row 3.
// Reduce: instructor 1's hour at 4, saved with the first case. A start that undid a step asks for
// Enter first.
const std::vector<Row> kRows{
    {"resolve, its start", RepairMode::Resolve, 1, 0, {"", "2", "N", "3", "A", "N", "N"}},
    {"resolve, its save", RepairMode::Resolve, 1, 5, {"2", "N", "3", "A", "N", "N"}},
    {"reduce, its start", RepairMode::Reduce, 1, 0, {"", "1", "N", "4", "N", "A", "N", "N"}},
    {"reduce, its save", RepairMode::Reduce, 1, 6, {"1", "N", "4", "N", "A", "N", "N"}},
};

std::string trimmed(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

TEST(ToldPlayback, TheRepairWindowsSayWhatTheirStartOrSaveUndid) {
  const std::string told =
      "The last step on the working files did not end (the program was stopped while it wrote them, or they could "
      "not be put back at its end). It was undone: the working files are as they were before it (N.txt put back).";
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    DialogueFixture f;
    test::sceneOf(r.mode, f);
    const fs::path n = f.folder() / "N.txt";
    std::string before;
    // The journal of a step killed after it changed N.txt: the object goes without a commit.
    const auto leave = [&] {
      before = test::bytesOfFile(n);
      { FileJournal left(f.folder(), {{"N.txt", before}}); }
      std::ofstream(n, std::ios::binary | std::ios::app) << "half written";
    };
    if (r.leftAtAsk == 0) leave();
    std::vector<std::vector<std::string>> seen;  // the screen at each input box
    f.screen.onAsk = [&](const std::string&) {
      if (r.leftAtAsk > 0 && static_cast<int>(f.screen.asked.size()) + 1 == r.leftAtAsk) leave();
      seen.push_back(f.screen.lines());
    };
    for (const std::string& a : r.answers) f.screen.answer(a);
    f.dialogue = std::make_unique<ExchangeDialogue>(r.mode, f.program(), f.view);
    EXPECT_EQ(f.dialogue->run(r.caseValue), DialogueEnd::Menu);
    EXPECT_EQ(f.screen.pendingAnswers(), 0u);

    ASSERT_FALSE(before.empty()) << "the journal was never left";
    bool shown = false;
    std::string screens;
    for (const auto& screen : seen) {
      for (const std::string& line : screen) {
        shown = shown || trimmed(line) == told;
        screens += line + "\n";
      }
      screens += "----\n";
    }
    EXPECT_TRUE(shown) << screens;
    EXPECT_FALSE(fs::exists(f.folder() / kJournalName));
    EXPECT_EQ(test::bytesOfFile(n), before);
  }
}

}  // namespace
}  // namespace kv
