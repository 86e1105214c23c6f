// What the resolve window draws, as the recording view and the scripted screen take it: a case at
// level I and at level II (texts, places, colours), the table of instructors for the change and
// its pages, the index of the rows, the field texts, and the check of a case.

#include "repair/case_drawing.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "case_scenes.h"
#include "repair/case_guides.h"

namespace kv {
namespace {

using test::DialogueFixture;
using test::fiveDays;
using test::textsAt;
using test::Drawn;
using test::kFree;
using test::kNames;
using test::kRed;
using test::kText;
using test::kWeek;

// The same school as the dialogue's tests: instructor 1 (one hour of class 2 to place) teaches
// class 1 at 1 and 8; class 2 has 4 at 7, 3 at 10 and 15, 5 at 20.
void scene(DialogueFixture& f) {
  f.morning(1, 1, 1, 1).morning(2, 2, 1, 1);
  f.morning(2, 1, 2, 4).morning(2, 4, 2, 3).morning(3, 3, 2, 3).morning(4, 2, 2, 5);
  f.unplaced(Shift::Morning, 1, 2, 1);
  f.assign(1, 2, 3).assign(3, 2, 2).assign(4, 2, 1).assign(5, 2, 1);
  f.names(1, "Popescu", "Ana", "Matematica", "IX A");
  f.names(2, "Ionescu", "Dan", "Fizica", "IX B");
  f.names(3, "Marin", "Ion", "Chimie", "X A");
}

void expectDrawn(const ScriptedScreen& s, const std::vector<Drawn>& wanted) { test::expectDrawn(s.texts(), wanted); }

// The texts of one line of the canvas from the given place on, as printed one after the other.
std::string lineFrom(const ScriptedScreen& s, double x, double y) { return test::lineAt(s.texts(), x, y); }

TEST(CaseDrawing, ALevelOneCase) {
  DialogueFixture f;
  scene(f);
  // The case of row 3: partner 3 at 10, target 2.
  f.run(3, {"1", "2", "2", "N", "3", "M"});
  const ScriptedScreen& s = f.screen;
  expectDrawn(s, {
                     // The row of the case and the index of the table's rows, last row first.
                     {150, 7250, "NC=", kText},
                     {1350, 7250, "CI=3", kText},
                     {2550, 7250, "PZ=10", kText},
                     {4500, 7250, "OF1=0", kText},
                     {11000, 7250, "ZL2=0", kText},
                     {300, 6400, "4", kText},
                     {900, 6400, "3", kText},
                     {2100, 6400, "1", kText},
                     // The class and the instructor under analysis, the hours of the day.
                     {0, 50, "     col.", kNames},
                     {0, 700, "          instr.", kNames},
                     {0, 1050, " hour:", kNames},
                     {530, 1050, " 1 ", kNames},
                     {3530, 1050, " 6 ", kNames},
                     // The level I box, the free positions with the target marked.
                     {9500, 100, "    - I -", kText},
                     {9500, 350, "    ( instr / poz / nc )", kText},
                     {14000, 350, "red : the chosen position", kText},
                     {14000, 600, " 1 ", kText},
                     {14300, 600, " 2 ", Rgb{200, 0, 0}},
                     {14600, 600, " 3 ", kText},
                     // A's week from screen row 6 (Y 1500): class 1 at 1 and 8, free at 2, red
                     // where he takes class 2 (10).
                     {0, 1500, " L -", kWeek},
                     {600, 1500, "1", kText},
                     {1200, 1500, "0", kFree},
                     {1200, 1750, "1", kText},
                     {2400, 1750, "0", kRed},
                     // B's week from row 12 (Y 3000): red where he arrives (2) and leaves (10).
                     {1200, 3000, "0", kRed},
                     {2400, 3250, "2", kRed},
                     {1800, 3500, "2", kText},
                     {600, 4000, "0", kFree},
                 });
  EXPECT_EQ(lineFrom(s, 0, 50), "     col. 2   : IX B     ");
  EXPECT_EQ(lineFrom(s, 0, 700), "          instr. 1 : Popescu      Ana          - Matematica     ");
  EXPECT_EQ(lineFrom(s, 9500, 600), "    (  1  -  2  -  3  )");
  // Nothing of level II.
  EXPECT_TRUE(textsAt(s, 11500, 100).empty());
  // B's line above his week, in the colour of the weeks.
  bool header = false;
  for (const ScreenEvent& e : s.texts())
    if (e.text.find("Marin") != std::string::npos) {
      header = true;
      EXPECT_EQ(e.color, kWeek);
      EXPECT_GT(e.y, 2500);
      EXPECT_LT(e.y, 3000);
    }
  EXPECT_TRUE(header);
  // The day labels follow the weeks' rows.
  int labels = 0;
  for (const ScreenEvent& e : s.texts()) labels += e.text == " M-" || e.text == " J -" || e.text == " V -";
  EXPECT_EQ(labels, 8);
}

TEST(CaseDrawing, ALevelTwoCase) {
  DialogueFixture f;
  scene(f);
  // T on (3, 10); at level II the target 2 again, and the case of row 1: partner 5 at 20.
  f.run(3, {"1", "2", "2", "N", "3", "T", "2", "N", "1", "M"});
  const ScriptedScreen& s = f.screen;
  expectDrawn(s, {
                     {1350, 7250, "CI=5", kText},
                     {2550, 7250, "PZ=20", kText},
                     {9500, 100, "    - I -", kText},
                     {11500, 100, "      - II -", kText},
                     {11500, 350, "-  ", kText},
                     {11500, 600, "T  ", kText},
                     // A's week from row 5 (Y 1250): red at the level I case (10).
                     {600, 1250, "1", kText},
                     {2400, 1500, "0", kRed},
                     // B's week from row 11 (Y 2750): red at the level II case (20) and at the level
                     // I case he leaves to A (10).
                     {2400, 3000, "2", kRed},
                     {1200, 3500, "0", kRed},
                     {1800, 3250, "2", kText},
                     // C's week from row 17 (Y 4250): red at the target (2) and where he leaves (20).
                     {1200, 4250, "0", kRed},
                     {1200, 5000, "2", kRed},
                 });
  // The level I box keeps the level I case; the level II box names B, the target and the row.
  EXPECT_EQ(lineFrom(s, 9500, 600), "    (  1  -  2  -  3  )");
  EXPECT_EQ(lineFrom(s, 11500, 600), "T     (  3  -  2  -  1  )");
  EXPECT_EQ(lineFrom(s, 11500, 350), "-     ( instr / poz / nc )");
  // The instructor named at the top is A, the instructor of level I.
  EXPECT_EQ(lineFrom(s, 0, 700), "          instr. 1 : Popescu      Ana          - Matematica     ");
}

TEST(CaseDrawing, FirstCharacters) {
  EXPECT_EQ(firstCharacters("\u0218tiin\u021be", 3), "\u0218ti");
  EXPECT_EQ(firstCharacters("12", 3), "12");
}

// A started engine whose candidate list holds `n` candidates of partner 1 (the last `hidden` of
// them a code beyond the instructors) and its table built.
class TableFixture : public DialogueFixture {
 public:
  TableFixture(int n, int hidden = 0, const std::vector<int>& flaggedOL1 = {}) {
    RepairEngine& e = start(RepairMode::Resolve, 7);
    RepairState& s = e.state();
    s.tabelschimb.clear();
    for (int i = 1; i <= n; ++i) {
      s.tabelschimb.add(i > n - hidden ? 50 : 1, i);
      for (int r : flaggedOL1)
        if (r == i) {
          s.tabelschimb.rows[static_cast<std::size_t>(i)].flags[OL1] = 1;
          s.tabelschimb.rows[static_cast<std::size_t>(i)].mark = 1;
        }
    }
    e.buildTable();
  }
};

TEST(CandidateTable, RowsPagesAndColours) {
  struct Case {
    int candidates, hidden;
    int pauses;
    bool endsCleared;
  } cases[] = {{20, 0, 0, false}, {25, 0, 1, false}, {40, 0, 2, true}, {25, 5, 1, true}, {3, 3, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.candidates) + " candidates, " + std::to_string(c.hidden) + " not shown");
    TableFixture f(c.candidates, c.hidden);
    for (int i = 0; i < c.pauses; ++i) f.screen.answer("");
    printCandidateTable(f.view, f.engine(), dialogueLayout(RepairMode::Resolve));
    EXPECT_EQ(f.screen.pendingAnswers(), 0u);
    ASSERT_EQ(f.screen.asked.size(), static_cast<std::size_t>(c.pauses));
    for (const InputRequest& r : f.screen.asked) {
      EXPECT_EQ(r.prompt, "Tastati Enter");
      EXPECT_EQ(r.x, 11000);
      EXPECT_EQ(r.y, 8600);
    }
    // After the table, the line of blanks at (1000, 1000); before it, what the last page shows.
    const std::vector<ScreenEvent> page = f.screen.texts();
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.back().text, std::string(20, ' '));
    if (c.endsCleared) {
      EXPECT_EQ(page.size(), 1u);
    } else if (c.pauses == 0 && c.candidates > c.hidden) {
      EXPECT_EQ(page[0].text, "        TABLE OF THE INSTRUCTORS FOR THE CHANGE");
      EXPECT_EQ(textsAt(f.screen, 150, 550)[0].text, "NC=");
      EXPECT_EQ(textsAt(f.screen, 150, 200 + 350.0 * c.candidates)[0].text, "NC=");
    } else if (c.pauses == 1) {
      // Row 21 at 1300, no heading.
      EXPECT_EQ(page[0].text, "NC=");
      EXPECT_EQ(page[0].y, 1300);
      EXPECT_EQ(page[1].text, " 21 ");
    }
  }
  // The rows printed, with a flag in red, the rest of the row in the text colour.
  TableFixture f(3, 0, {2});
  printCandidateTable(f.view, f.engine(), dialogueLayout(RepairMode::Resolve));
  // Row 1 is candidate 3, row 2 candidate 2: its OL1 red.
  expectDrawn(f.screen, {{1350, 900, "CI=1", kText},
                         {2550, 900, "PZ=2", kText},
                         {5350, 900, "OL1=1", kRed},
                         {4500, 900, "OF1=0", kText},
                         {6200, 900, "GI1=0", kText},
                         {11000, 900, "ZL2=0", kText},
                         {5350, 550, "OL1=0", kText}});
}

TEST(CaseDrawing, TheIndexOfSixtyFiveRows) {
  TableFixture f(65);
  RepairEngine& e = f.engine();
  e.state().randcurent = 1;
  e.loadCase(1);
  e.state().colectivcautare = 1;
  e.state().pozitiealeasa = 1;
  e.state().instructoranaliza = 2;
  CaseMarks marks;
  drawCase(f.view, e, f.program().data, marks, dialogueLayout(RepairMode::Resolve));
  // Rows 65 to 47 on Y 6400, 46 to 27 on 6625, 26 to 6 on 6850, 600 twips apart from X 300; rows
  // 5 to 1 on the following lines at the left edge.
  EXPECT_EQ(textsAt(f.screen, 300, 6400)[0].text, "65");
  EXPECT_EQ(textsAt(f.screen, 300 + 600 * 18, 6400)[0].text, "47");
  EXPECT_EQ(textsAt(f.screen, 300, 6625)[0].text, "46");
  EXPECT_EQ(textsAt(f.screen, 300 + 600 * 19, 6625)[0].text, "27");
  EXPECT_EQ(textsAt(f.screen, 300, 6850)[0].text, "26");
  EXPECT_EQ(textsAt(f.screen, 300 + 600 * 20, 6850)[0].text, "6");
  int leftEdge = 0;
  for (const ScreenEvent& t : f.screen.texts())
    if (t.x == 0 && t.y > 6850) ++leftEdge;
  EXPECT_EQ(leftEdge, 5);
}

TEST(CaseCheck, TheFirstClassOfAConflictDecides) {
  // Instructor 1 under analysis, partner 3; the case's position 15 (day 3, hour 3), the target 7
  // (day 2, hour 1).
  struct Case {
    const char* name;
    std::vector<std::array<int, 4>> lessons;  // day, hour, class, code
    Compatibility expected;
  } cases[] = {
      {"both free", {}, Compatibility::Compatible},
      {"the instructor under analysis busy at the case", {{3, 3, 4, 1}}, Compatibility::AnalysedBusy},
      {"the partner busy at the target", {{2, 1, 3, 3}}, Compatibility::PartnerBusy},
      {"the partner's class comes first", {{3, 3, 4, 1}, {2, 1, 2, 3}}, Compatibility::PartnerBusy},
      {"the instructor's class comes first", {{3, 3, 1, 1}, {2, 1, 2, 3}}, Compatibility::AnalysedBusy},
  };
  for (const Case& c : cases) {
    DialogueFixture f;
    for (const auto& l : c.lessons) f.morning(l[0], l[1], l[2], l[3]);
    RepairEngine& e = f.start(RepairMode::Resolve, 7);
    RepairState& s = e.state();
    s.instructoranaliza = 1;
    s.cazci = 3;
    s.cazpz = 15;
    s.pozitiealeasa = 7;
    EXPECT_EQ(verificarecompatibilitate(e, 4), c.expected) << c.name;
  }
  EXPECT_EQ(incompatibilityQuestion(Compatibility::PartnerBusy),
            "- The changes proposed are incompatible \r\n- Press Enter\r\n\r\n"
            "-  type r and Enter to give up the instructor \r\n  under analysis");
}

}  // namespace
}  // namespace kv
