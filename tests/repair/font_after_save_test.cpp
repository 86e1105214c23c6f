// The font of the repair windows after the message of a save: "S A V E D" in size 18 or
// "Situation incompatible" in size 12, and from then on the window prints in size 11, the
// question that follows and the next case as well.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dialogue_fixture.h"
#include "dialogue_scenes.h"

namespace kv {
namespace {

using test::DialogueFixture;

struct Message {
  const char* name;
  std::function<void(DialogueFixture&)> scene;
  int caseValue;
  std::vector<std::string> answers;  // a case accepted, "Y" to go on, the next instructor's screen
  std::string message;
  double messageSize;
};

const std::vector<Message> kMessages{
    {"resolve, saved", test::resolveScene, 3, {"1", "2", "2", "N", "3", "A", "N", "Y", "1", "M"}, "S A V E D ", 18},
    // Instructor 3 has no weekly hours in class 2 any more.
    {"resolve, incompatible",
     [](DialogueFixture& f) {
       test::resolveScene(f);
       f.assign(3, 2, 0);
     },
     3,
     {"1", "2", "2", "N", "3", "A", "N", "Y", "1", "M"},
     "Situation incompatible",
     12},
    {"reduce, saved", test::reduceScene, 1, {"1", "N", "4", "N", "A", "N", "Y", "1", "N", "M"}, "S A V E D", 18},
};

TEST(FontAfterSave, TheWindowGoesOnInSizeEleven) {
  for (const Message& m : kMessages) {
    SCOPED_TRACE(m.name);
    DialogueFixture f;
    m.scene(f);
    std::vector<double> continueSizes;
    f.screen.onAsk = [&](const std::string& prompt) {
      if (prompt.rfind("CONTINUE?", 0) == 0) continueSizes.push_back(f.screen.font().size);
    };
    for (const std::string& a : m.answers) f.screen.answer(a);
    f.dialogue = std::make_unique<ExchangeDialogue>(f.mode, f.program(), f.view);
    EXPECT_EQ(f.dialogue->run(m.caseValue), DialogueEnd::Menu);
    EXPECT_EQ(f.screen.pendingAnswers(), 0u);
    EXPECT_EQ(continueSizes, std::vector<double>{11});

    const std::vector<ScreenEvent>& ev = f.screen.events;
    const auto said = std::find_if(ev.begin(), ev.end(), [&](const ScreenEvent& e) {
      return e.kind == ScreenEvent::Kind::Text && e.text == m.message;
    });
    ASSERT_NE(said, ev.end());
    EXPECT_EQ(said->font.size, m.messageSize);
    // Everything printed after it, the next instructor's screen included, is in size 11.
    int printed = 0;
    for (auto e = said + 1; e != ev.end(); ++e) {
      if (e->kind != ScreenEvent::Kind::Text || e->text.find_first_not_of(' ') == std::string::npos) continue;
      ++printed;
      EXPECT_EQ(e->font.size, 11) << e->text;
    }
    EXPECT_GT(printed, 0);
    EXPECT_EQ(f.screen.font().size, 11);
  }
}

}  // namespace
}  // namespace kv
