// The guides of both repair windows, every line whole: its texts and the numbers of the case on
// screen (the instructors, the class as the school numbers it, the position, the table rows) in
// their places, each line at its place.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_scenes.h"

namespace kv {
namespace {

using test::DialogueFixture;
using test::fiveDays;

struct GuidePlace {
  double x;
  double firstY;  // the Y of line 1; the lines follow 200 twips apart
};

// Expects the lines at their places, and no further line after the last one.
void expectGuide(const std::vector<ScreenEvent>& shot, const std::vector<GuidePlace>& places,
                 const std::vector<std::vector<std::string>>& blocks) {
  ASSERT_EQ(places.size(), blocks.size());
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const std::vector<std::string>& lines = blocks[b];
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const double y = places[b].firstY + 200.0 * static_cast<double>(i);
      EXPECT_EQ(test::lineAt(shot, places[b].x, y), lines[i]) << "line " << i + 1 << " at " << places[b].x << ", " << y;
    }
  }
  const GuidePlace& last = places.back();
  const double after = last.firstY + 200.0 * static_cast<double>(blocks.back().size());
  EXPECT_EQ(test::lineAt(shot, last.x, after), "") << "a line after the last one";
}

// The screen at the n-th prompt (from 0) beginning with `head`.
std::vector<ScreenEvent> screenAt(const test::PromptScreens& p, const std::string& head, std::size_t n) {
  const std::vector<std::vector<ScreenEvent>> all = p.at(head);
  EXPECT_GT(all.size(), n) << head;
  return n < all.size() ? all[n] : std::vector<ScreenEvent>{};
}
const std::string kKeys = "G - for guide";

// The resolve window's afternoon scene run to a case, G, and M: the screen at the key prompt
// asked again after G (the n-th from 0), with the guide above it.
std::vector<ScreenEvent> resolveGuide(const std::vector<std::string>& toCase, std::size_t n) {
  DialogueFixture f(fiveDays(6, 3));
  test::afternoonDrawingScene(f);
  test::PromptScreens screens(f.screen);
  std::vector<std::string> answers = toCase;
  answers.insert(answers.end(), {"G", "M"});
  EXPECT_EQ(test::runScene(f, 8, answers), DialogueEnd::Menu);
  return screenAt(screens, kKeys, n);
}

// The resolve window's level I case (6 under analysis, position 4, partner 8, afternoon class 3
// of the shift, the school's class 7).
TEST(GuideLines, TheResolveWindowsLevelOneGuide) {
  expectGuide(resolveGuide(test::kAfternoonLevelOne, 1), {{9500, 900}},
              {{
                  "  Solution finding for non-subscription of  6 instructor",
                  "to 7 class, position chosen from timetable:   4 ",
                  "  The case presented on the screen suggests an exchange of hours",
                  "between the  6 instructor from the analysis and  8 instructor.",
                  "  It results the changes presented in red in the timetables",
                  "of the two instructors.",
                  "  In the timetable of  6 instructor from the analysis,",
                  "-0- in red shall be replaced with   7 in blue.",
                  "  In the timetable of  8 instructor 7 in red shall be replaced",
                  " with -0- in green, and -0- in red shall be replaced with  7 in blue.",
                  "  Once these changes made, please analyze",
                  "the case presented on the screen.",
                  "See if there are gaps in the timetable, singular hours ",
                  "or two hours in series at the same class.",
                  "  If the case presented is agreed, press \u2013A- and Enter..",
                  "  If the case is not agreed, press Enter to go to another case ",
                  "offered by the program. Or you can press \u2013T- and Enter ",
                  " to analyze other cases involving three instructors.",
                  "  If there are no cases to be analyzed, go to another instructor ",
                  "from the analysis. ",
                  "  Towards the end when solution finding for non-subscriptions requires ",
                  "compromises, relaunch\u2013 solution finding for non-subscription\u2013 ",
                  "subprogram by accepting the condition non-compliance route.",
                  "  Then analyze also cases which impose non-compliance with certain ",
                  "conditions Accept the cases which impose non-compliance with certain",
                  "conditions which may be given up. ",
              }});
}

// Level II: A = 6 (level I row 3, position 4), B = 8, C = 9 (level II row 2, position 5), class 7.
TEST(GuideLines, TheResolveWindowsLevelTwoGuide) {
  expectGuide(resolveGuide(test::kAfternoonLevelTwo, 2), {{9500, 1300}},
              {{
                  "  We are still at solution finding stage for non-subscription",
                  "of 6 linstructor to  7  group, position chosen from r",
                  "timetable:  4 ",
                  "  The case presented on the screen suggests an exchange ",
                  "of hours between the   6 instructor",
                  "from the analysis and  8 and 9 instructors.",
                  " 8 instructor from NC=  3 ",
                  "and 9 instructor from NC= 2 ",
                  "       from exchange instructor tables",
                  "       (search level -I- and search level -II-).",
                  "  It results the changed presented in red in the timetables ",
                  "of the three instructors.",
                  "  Once these changes made, analyze the case presented on the screen. ",
                  "See if there are gaps in the timetable, singular hours or two hours",
                  "in series at the same class.",
                  "  If the case presented is agreed, press \u2013A- and Enter.",
                  "  If the case is not agreed, press Enter ",
                  "to go to another case offered by the program. ",
                  "  If there are no cases to be analyzed,",
                  " press \u2013R- and Enter to turn back to search level \u2013I-  ",
                  "(the instructor from analysis and an instructor ",
                  "for exchange)to find a solution for  6 instructor.",
              }});
}

// The reduce window: the guide of the position choice for instructor 6, of his level I case with
// the partner 7 (position 4, class 3 and row 2 not printed), and of the level II case.
TEST(GuideLines, TheReduceWindowsThreeGuides) {
  DialogueFixture f;
  test::reduceDrawingScene(f);
  test::PromptScreens screens(f.screen);
  EXPECT_EQ(test::runScene(f, 3, {"6", "N", "G", "4", "N", "G", "T", "N", "G", "M"}), DialogueEnd::Menu);

  // The position prompt asked again after G has the guide above it.
  expectGuide(screenAt(screens, "POSITION FOR MODIFICATION  :", 1), {{9470, 1540}},
              {{
                  "    Choose a position from the timetable of instructor  6 ",
                  " here presented.",
                  "    The group code next to the chosen position shall",
                  " be replaced with -0-, and then the instructor shall place ",
                  " in the analysis the said class in another position. ",
                  " This replacement must help eliminate gaps or solve ",
                  " other problems. ",
                  "    Next, the program shall present a table of instructors ",
                  " who assure the possibility of an exchange with ",
                  " the instructor from the analysis for chosen position. ",
              }});
  expectGuide(screenAt(screens, kKeys, 1), {{9470, 1540}},
              {{
                  "    To make an exchange of positions in the timetable",
                  "between 6 instructor and  7 instructor",
                  "in order to eliminate a gap or a singular hour, ",
                  " analyze the case presented on the screen. ",
                  "    The changes appear in red in the timetables of the ",
                  " two instructors.  ",
                  "    If the case is agreed, press \u2013A- and Enter.",
                  "    If the case is not agreed press Enter to go to ",
                  " another case offered by the program,",
                  "or you can press \u2013T- and Enter to analyze ",
                  " other cases involving three instructors for exchange.",
              }});
  expectGuide(screenAt(screens, kKeys, 3), {{9470, 1540}, {9500, 2340}},
              {{
                   "    The case presented on the screen suggests an exchange ",
                   " between three instructors. ",
                   "    The changes proposed appear in red.",
                   "    Analyze the effect of these changes.",
               },
               {
                   "  If the case presented is agreed, press \u2013A- and Enter.",
                   "  If the case presented is not agreed, press Enter ",
                   "to go to another case offered by the program.",
                   "  If there are no other cases to be analyzed, press \u2013R- ",
                   "and Enter to turn back to search level \u2013I-",
                   "(the instructor from analysis and an instructor for exchange).",
               }});
  // Nothing of the guides at X 9500 in the first block's places, nor at 9470 in the second's.
  EXPECT_EQ(test::lineAt(screenAt(screens, kKeys, 3), 9500, 1540), "");
  EXPECT_EQ(test::lineAt(screenAt(screens, kKeys, 3), 9470, 2340), "");
}

}  // namespace
}  // namespace kv
