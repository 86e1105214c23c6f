// Every key of the two windows' key prompts answered while the table shows no case (its row 0:
// every row of a complying case flagged, a candidate left out so that the table is not given
// up), at both levels: the window goes on asking, and no working file changes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogue_fixture.h"
#include "dialogue_scenes.h"
#include "support/file_digests.h"

namespace kv {
namespace {

using test::DialogueFixture;

// A key answered with no case on screen, and the prompt the window asks next by its first line
// ("" when the key leaves to the menu).
struct Key {
  std::string answer;
  std::string next;
};

struct NoCase {
  const char* name;
  RepairMode mode;
  int caseValue;
  std::function<void(DialogueFixture&)> scene;
  std::vector<std::string> toNoCase;  // the answers up to the prompt shown with no case
  std::string prompt;                 // that prompt's first line
  std::vector<Key> keys;
};

// Friday is a free day of 3, 4 and 5: at a Friday target (26) every row of the resolve scene's
// table is flagged.
void flaggedResolveScene(DialogueFixture& f) {
  test::resolveScene(f);
  for (int i : {3, 4, 5}) f.freeDay(i, 5);
}

// Monday is a free day of 2 and 4: at the target 4 their rows of the reduce scene are flagged. A
// coupling (code 201) of class 1 at 9 is a candidate that the table leaves out, so that a table
// whose rows are all flagged is not given up.
void flaggedReduceScene(DialogueFixture& f) {
  test::reduceScene(f);
  f.freeDay(2, 1).freeDay(4, 1);
  f.morning(2, 3, 1, 201);
}

// Level I of the reduce window with no case: 3 is flagged too.
void reduceSceneLevelOne(DialogueFixture& f) {
  flaggedReduceScene(f);
  f.freeDay(3, 1);
}

const std::string kKeys = "G - for guide";
// The resolve window asks its compatibility question in place of the key prompt: the partner of
// no case is code 0, which stands in the empty cell of the chosen position.
const std::string kIncompatible = "- The changes proposed are incompatible ";

std::vector<NoCase> noCases() {
  const std::vector<Key> resolveKeys{{"", kIncompatible},  {"S", kIncompatible}, {"J", kIncompatible},
                                     {"T", kIncompatible}, {"A", kIncompatible}, {"P", kIncompatible},
                                     {"G", kIncompatible}, {"M", kIncompatible}, {"2", kIncompatible},
                                     {"x", kIncompatible}};
  std::vector<Key> resolveOne = resolveKeys, resolveTwo = resolveKeys;
  resolveOne.push_back({"R", " INSTRUCTOR  :"});
  resolveOne.push_back({"r", " INSTRUCTOR  :"});
  resolveTwo.push_back({"R", "INTRODUCE THE DESIRED POSITION"});
  return {
      // A case at the target 2, then P and the Friday target 26.
      {"resolve, level I", RepairMode::Resolve, 3, flaggedResolveScene, {"1", "2", "2", "N", "P", "26", "N"}, kIncompatible,
       resolveOne},
      // Row 3 (3 at 10) turned to level II, whose target 26 flags both rows.
      {"resolve, level II", RepairMode::Resolve, 3, flaggedResolveScene, {"1", "2", "2", "N", "3", "T", "26", "N"},
       kIncompatible, resolveTwo},
      {"reduce, level I",
       RepairMode::Reduce,
       1,
       reduceSceneLevelOne,
       {"1", "N", "4", "N"},
       kKeys,
       {{"G", kKeys},
        {"g", kKeys},
        {"S", kKeys},
        {"", kKeys},
        {"J", kKeys},
        {"T", kKeys},
        {"t", kKeys},
        {"A", kKeys},
        {"a", kKeys},
        {"2", kKeys},
        {"9", kKeys},
        {"R", "INSTRUCTOR :"},
        {"P", "POSITION FOR MODIFICATION  :"},
        {"M", ""}}},
      // Row 2 (3 at 3) turned to level II: the rows of 4 and 2 are flagged.
      {"reduce, level II",
       RepairMode::Reduce,
       1,
       flaggedReduceScene,
       {"1", "N", "4", "N", "T", "N"},
       kKeys,
       {{"G", kKeys},
        {"S", kKeys},
        {"", kKeys},
        {"J", kKeys},
        {"A", kKeys},
        {"a", kKeys},
        {"P", kKeys},
        {"T", kKeys},
        {"1", kKeys},
        {"9", kKeys},
        {"R", "SHOW AGAIN?  (Y/N)"},
        {"M", ""}}},
  };
}

std::string head(const std::string& prompt) { return prompt.substr(0, prompt.find('\r')); }

TEST(KeyWithoutCase, EveryKeyLeavesTheWindowAskingAndTheFilesAsTheyWere) {
  for (const NoCase& c : noCases()) {
    for (const Key& k : c.keys) {
      SCOPED_TRACE(std::string(c.name) + ", key \"" + k.answer + "\"");
      DialogueFixture f;
      c.scene(f);
      f.mode = c.mode;
      const auto before = test::sha256OfFiles(f.folder());
      // At the prompt shown with no case: the row drawn is 0 and no partner is loaded.
      bool noCaseSeen = false;
      f.screen.onAsk = [&](const std::string& prompt) {
        if (f.screen.asked.size() != c.toNoCase.size()) return;
        noCaseSeen = true;
        EXPECT_EQ(head(prompt), c.prompt);
        EXPECT_EQ(f.dialogue->engine().state().cazci, 0);
        ASSERT_FALSE(f.casesDrawn().empty());
        EXPECT_EQ(f.casesDrawn().back(), 0);
      };
      for (const std::string& a : c.toNoCase) f.screen.answer(a);
      f.screen.answer(k.answer);
      f.dialogue = std::make_unique<ExchangeDialogue>(c.mode, f.program(), f.view);
      // The answers run out at the prompt after the key, which the window is still asking.
      bool asking = false;
      try {
        EXPECT_EQ(f.dialogue->run(c.caseValue), DialogueEnd::Menu);
      } catch (const UnansweredInput&) {
        asking = true;
      } catch (const std::exception& e) {
        ADD_FAILURE() << "the window stopped: " << e.what();
      }
      EXPECT_TRUE(noCaseSeen);
      EXPECT_EQ(asking, !k.next.empty());
      if (asking) {
        ASSERT_EQ(f.screen.asked.size(), c.toNoCase.size() + 2);
        EXPECT_EQ(head(f.screen.asked.back().prompt), k.next);
      } else {
        EXPECT_EQ(f.screen.asked.size(), c.toNoCase.size() + 1);
      }
      EXPECT_EQ(test::sha256OfFiles(f.folder()), before);
    }
  }
}


// The compatibility question itself (the partner's form: code 0 stands in the empty cell of the
// chosen position), under the red warning: Enter goes on with the instructor (the question again,
// as there is still no case), R gives him up for the next one.
TEST(KeyWithoutCase, TheResolveWindowAsksItsCompatibilityQuestionUnderARedWarning) {
  const std::string question =
      "- The changes proposed are incompatible \r\n- Press Enter\r\n\r\n"
      "-  type r and Enter to give up the instructor \r\n  under analysis";
  const std::vector<std::string> toQuestion{"1", "2", "2", "N", "P", "26", "N"};
  DialogueFixture f;
  flaggedResolveScene(f);
  f.mode = RepairMode::Resolve;
  EXPECT_EQ(f.run(3, {"1", "2", "2", "N", "P", "26", "N", "", "r", "M"}), DialogueEnd::Menu);
  const std::vector<InputRequest>& asked = f.screen.asked;
  ASSERT_EQ(asked.size(), toQuestion.size() + 3);
  for (std::size_t n : {toQuestion.size(), toQuestion.size() + 1}) {
    EXPECT_EQ(asked[n].prompt, question) << n;
    EXPECT_EQ(asked[n].defaultAnswer, "") << n;
    EXPECT_EQ(asked[n].x, 11000) << n;
  }
  EXPECT_EQ(head(asked.back().prompt), " INSTRUCTOR  :");
  bool warned = false;
  for (const ScreenEvent& e : f.screen.events)
    warned = warned || (e.kind == ScreenEvent::Kind::Text && e.text == "ATTENTION !  Situation incompatible." &&
                        e.x == 9000 && e.y == 3500 && e.color == Rgb{250, 0, 0});
  EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace kv
