// The resolve window's dialogue scripted on small timetables made by hand: the typed and the
// automatic choice of the instructor, morning and afternoon; the class list and the position
// prompt with their refusals; the table and its question; the rows chosen with S, J and numbers;
// the compatibility check; saves at both levels as the cells they change; the ways out.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dialogue_fixture.h"
#include "dialogue_scenes.h"
#include "support/file_digests.h"

namespace kv {
namespace {

using test::DialogueFixture;
using test::fiveDays;

const std::string kDefault = ScriptedScreen::kDefault;

void morningScene(DialogueFixture& f) { test::resolveScene(f); }

std::vector<std::string> withoutBlanks(std::vector<std::string> texts) {
  std::vector<std::string> out;
  for (std::string& t : texts)
    if (t.find_first_not_of(' ') != std::string::npos) out.push_back(std::move(t));
  return out;
}

TEST(ResolveDialogue, TypedMorningCaseSavedAtLevelOne) {
  DialogueFixture f;
  morningScene(f);
  f.keepBefore();
  // Instructor, class, position; the table; row 3; accepted; not undone; not continued.
  EXPECT_EQ(f.run(3, {"1", "2", "2", "N", "3", "A", "N", "N"}), DialogueEnd::Menu);
  EXPECT_EQ(f.promptHeads(),
            (std::vector<std::string>{" INSTRUCTOR  :", "FOR CLASS  :", "INTRODUCE THE DESIRED POSITION",
                                      "SHOW AGAIN?  (Y/N)", "G - for guide", "G - for guide", "UNDO OPTION?  (Y/N)",
                                      "CONTINUE?  (Y/N)"}));
  // Every box at (11000, 8600) but the level I position prompt at 9000; their defaults.
  const std::vector<double> xs{11000, 11000, 9000, 11000, 11000, 11000, 11000, 11000};
  const std::vector<std::string> defaults{"", "", "", "N", "S", "S", "Y", "Y"};
  for (std::size_t i = 0; i < f.screen.asked.size(); ++i) {
    EXPECT_EQ(f.screen.asked[i].x, xs[i]) << i;
    EXPECT_EQ(f.screen.asked[i].y, 8600) << i;
    EXPECT_EQ(f.screen.asked[i].defaultAnswer, defaults[i]) << i;
    EXPECT_EQ(f.screen.asked[i].title, "") << i;
  }
  // The first case is the last row; the typed 3 shows row 3.
  EXPECT_EQ(f.casesDrawn(), (std::vector<int>{4, 3}));
  // Class 2 gets 3 at position 2 and 1 at position 10; instructor 1 has no hour of it left.
  EXPECT_EQ(f.changed(), (std::vector<std::string>{"L.txt 2 2", "L.txt 10 2", "V.txt 2 2", "V.txt 10 2", "X.txt 1 2"}));
  EXPECT_EQ(f.cell(Shift::Morning, 1, 2, 2), 3);
  EXPECT_EQ(f.cell(Shift::Morning, 2, 4, 2), 1);
  const std::vector<ScreenEvent> saved = test::textsAt(f.screen, 5000, 7900);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].text, "S A V E D ");
  EXPECT_EQ(saved[0].color, (Rgb{250, 0, 0}));
  EXPECT_EQ(saved[0].font.size, 18);
  // The window goes on in the size 11 the save left, and "N" leaves in grey.
  EXPECT_EQ(f.screen.font().size, 11);
  EXPECT_EQ(f.screen.foreColor(), (Rgb{192, 192, 192}));
  // The legend stood under the first table only while its question was asked.
  EXPECT_EQ(f.view.changes,
            (std::vector<std::string>{"note on", "note off", "legend on", "legend off", "guide off", "guide off"}));
}

TEST(ResolveDialogue, TheStartAndTheClassListOfATypedInstructor) {
  DialogueFixture f;
  morningScene(f);
  f.unplaced(Shift::Morning, 1, 4, 2);
  f.run(3, {"1", "M"});
  // The start's title, then the shift's header on a cleared window, then the instructor prompt on
  // a cleared one.
  const std::vector<std::string> all = withoutBlanks(f.allTexts());
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all[0], "- REZOLVAREA INSTRUCTORILOR FARA PROGRAMARE -");
  EXPECT_EQ(all[1], "       ORARUL DE DIMINEATA");
  const std::vector<std::string> lines = f.screen.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], " Instructorul  1           Popescu      Ana           Matematica     ");
  EXPECT_EQ(lines[1], " - The classes with non programmed hours : 2  4 ");
  for (const ScreenEvent& e : f.screen.texts()) {
    if (e.text.find("Popescu") != std::string::npos) {
      EXPECT_EQ(e.color, (Rgb{0, 150, 200}));
    }
  }
}

TEST(ResolveDialogue, RefusedInstructorsClassesAndPositionsAreAskedAgain) {
  DialogueFixture f;
  morningScene(f);
  f.unplaced(Shift::Morning, 1, 4, 2);
  f.run(3, {"0", "x", "99", "-1", "1", "0", "5.5", "3", "2", "", "0", "7", "-2", "31", "M"});
  const std::vector<std::string> heads = f.promptHeads();
  EXPECT_EQ(std::count(heads.begin(), heads.end(), " INSTRUCTOR  :"), 5);
  EXPECT_EQ(std::count(heads.begin(), heads.end(), "FOR CLASS  :"), 4);
  EXPECT_EQ(std::count(heads.begin(), heads.end(), "INTRODUCE THE DESIRED POSITION"), 6);
  const std::vector<std::string> printed = withoutBlanks(f.allTexts());
  auto count = [&](const std::string& t) { return std::count(printed.begin(), printed.end(), t); };
  // 0 and a text ask again without a word; beyond the school, and below 1, the message.
  EXPECT_EQ(count("Pay attention to the code of the instructor!"), 2);
  EXPECT_EQ(count("Attention to key !"), 1);
  EXPECT_EQ(count("Pay attention to the class   code typed !"), 2);  // 5.5 and 3 are not listed
  EXPECT_EQ(count("PAY ATTENTION TO THE POSITION CHOSEN!"), 4);      // empty, 7 (busy), -2, 31
  EXPECT_EQ(count("Attention to key"), 1);
  // The position screen of instructor 1 and class 2 lists the free positions of the class.
  EXPECT_TRUE(f.screen.printed(" CHOOSE POSITION :"));
  const std::vector<std::string> lines = f.screen.lines();
  const std::string positions =
      " 1  2  3  4  5  6  8  9  11  12  13  14  16  17  18  19  21  22  23  24  25  26  27  28  29  30 ";
  EXPECT_NE(std::find(lines.begin(), lines.end(), positions), lines.end());
  // The refusals of one prompt never clear the window.
  EXPECT_TRUE(f.screen.printed("PAY ATTENTION TO THE POSITION CHOSEN!"));
  EXPECT_TRUE(f.screen.printed("Attention to key"));
}

TEST(ResolveDialogue, AnInstructorWithoutUnplacedHoursHasNoClassToChoose) {
  DialogueFixture f;
  morningScene(f);
  f.run(3, {"2", "2", "R", "M"});
  EXPECT_TRUE(f.printedEver("  No classes. "));
  EXPECT_TRUE(f.printedEver("Attention ! are not classes to choose"));
  EXPECT_EQ(f.promptHeads(),
            (std::vector<std::string>{" INSTRUCTOR  :", "FOR CLASS  :", "FOR CLASS  :", " INSTRUCTOR  :"}));
}

TEST(ResolveDialogue, AfternoonClassesFollowTheMorningOnesAndASaveWritesTheAfternoonFiles) {
  // Four morning and three afternoon classes, six hours in each shift. Instructor 6 has an hour
  // of afternoon class 3 (class 7 of the school) to place; instructor 7 teaches it at afternoon
  // position 9 (day 2, hour 3). The target is afternoon position 4.
  DialogueFixture f(fiveDays(6, 3));
  f.lesson(Shift::Afternoon, 2, 3, 3, 7);
  f.unplaced(Shift::Afternoon, 6, 3, 2);
  f.assign(6, 7, 2).assign(7, 7, 1);
  f.keepBefore();
  EXPECT_EQ(f.run(4, {"6", "3", "7", "4", "", "", "A", "n", "N"}), DialogueEnd::Menu);
  EXPECT_TRUE(f.printedEver(" Instructor "));
  EXPECT_TRUE(f.printedEver(". - The classes with non programmed hours :"));
  EXPECT_TRUE(f.printedEver(" 7 "));
  EXPECT_TRUE(f.printedEver("Pay attention to the class   code typed !"));  // 3 is not listed
  EXPECT_TRUE(f.printedEver("       ORARUL DE DUPA-AMIAZA"));
  // W.txt positions 4 and 9 of class 3; the same cells of L.txt at whole-day rows 6 + hour
  // (records (day - 1) * 12 + row); Y.txt's cell of instructor 6 and class 3.
  EXPECT_EQ(f.changed(), (std::vector<std::string>{"L.txt 10 7", "L.txt 21 7", "W.txt 4 3", "W.txt 9 3", "Y.txt 6 3"}));
  EXPECT_EQ(f.cell(Shift::Afternoon, 1, 4, 3), 7);
  EXPECT_EQ(f.cell(Shift::Afternoon, 2, 3, 3), 6);
}

TEST(ResolveDialogue, UndoWithItsDefaultLeavesEveryFileAsItWas) {
  DialogueFixture f;
  morningScene(f);
  const auto before = test::sha256OfFiles(f.folder());
  // Accepted, then undone with the default: the next case is a new instructor.
  EXPECT_EQ(f.run(3, {"1", "2", "2", "N", "", "A", kDefault, "M"}), DialogueEnd::Menu);
  EXPECT_EQ(test::sha256OfFiles(f.folder()), before);
  EXPECT_EQ(f.promptHeads().back(), " INSTRUCTOR  :");
  EXPECT_FALSE(f.printedEver("S A V E D"));
  EXPECT_EQ(f.view.back, (Rgb{180, 255, 190}));
}

TEST(ResolveDialogue, TheRowsOfTheTableWithSJAndNumbersAndARowOutsideRefused) {
  DialogueFixture f;
  morningScene(f);
  f.run(3, {"1", "2", "2", "N", "S", "S", "S", "S", "J", "J", "2", "0", "x", "9", "-1", "4", "MENU", "M"});
  // From the last row up and round; down and round; a typed row; 0 and a text roll up; 9 and -1 are
  // refused and the same case stays; "MENU" is not M.
  EXPECT_EQ(f.casesDrawn(), (std::vector<int>{4, 3, 2, 1, 4, 1, 2, 2, 1, 4, 4, 3}));
  const std::vector<std::string> texts = f.allTexts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "PAY ATTENTION TO THE ROW CHOSEN !  ( 1 .. 4 )"), 2);
}

TEST(ResolveDialogue, AComplyingCasePassesOverTheFlaggedRows) {
  // Instructor 3 must be free on day 1 (position 2): every case moving him there is flagged, so
  // rows 2 and 3 are passed over; without the conditions they are shown.
  for (const auto& [caseValue, expected] :
       std::vector<std::pair<int, std::vector<int>>>{{3, {4, 1, 4, 1}}, {7, {4, 3, 2, 3}}}) {
    DialogueFixture f;
    morningScene(f);
    f.freeDay(3, 1);
    f.run(caseValue, {"1", "2", "2", "N", "S", "S", "J", "M"});
    EXPECT_EQ(f.casesDrawn(), expected) << caseValue;
  }
}

TEST(ResolveDialogue, EveryRowFlaggedSaysSoAboveThePrompt) {
  DialogueFixture f;
  morningScene(f);
  for (int i : {3, 4, 5}) f.freeDay(i, 1);
  f.run(7, {"1", "2", "2", "N", "M"});
  const std::vector<ScreenEvent> note = test::textsAt(f.screen, 9000, 3700);
  ASSERT_EQ(note.size(), 1u);
  EXPECT_EQ(note[0].text, "  Nu sunt instructori pentru schimb cu respectarea conditiilor.");
}

TEST(ResolveDialogue, AComplyingTableWithEveryRowFlaggedShowsNoCaseAndGivesTheInstructorUp) {
  DialogueFixture f;
  morningScene(f);
  for (int i : {3, 4, 5}) f.freeDay(i, 1);
  EXPECT_EQ(f.run(3, {"1", "2", "2", "N", "M"}), DialogueEnd::Menu);
  // No row is a case: only the row line is drawn, the case is incompatible and taken as R.
  EXPECT_EQ(f.casesDrawn(), (std::vector<int>{0}));
  EXPECT_TRUE(f.printedEver("ATTENTION !  Situation incompatible."));
  EXPECT_EQ(f.promptHeads(),
            (std::vector<std::string>{" INSTRUCTOR  :", "FOR CLASS  :", "INTRODUCE THE DESIRED POSITION",
                                      "SHOW AGAIN?  (Y/N)", " INSTRUCTOR  :"}));
}

TEST(ResolveDialogue, TheAutomaticWalkOfTheAfternoon) {
  DialogueFixture f(fiveDays(6, 3));
  f.lesson(Shift::Afternoon, 2, 3, 3, 7);
  f.unplaced(Shift::Afternoon, 6, 3, 2);
  EXPECT_EQ(f.run(6, {"M"}), DialogueEnd::Menu);
  const std::vector<std::string> lines = f.screen.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 19), " FOR INSTRUCTOR  6 ");
  // Every afternoon position of class 3 but 9 (day 2, hour 3).
  std::string free;
  for (int p = 1; p <= 30; ++p)
    if (p != 9) free += " " + std::to_string(p) + " ";
  EXPECT_EQ(lines[2], free);
  EXPECT_TRUE(f.printedEver("       ORARUL DE DUPA-AMIAZA"));
}

TEST(ResolveDialogue, NoCandidateBringsThePositionScreenBackWithItsNote) {
  // At position 30 every instructor of class 2 teaches another class: no partner.
  DialogueFixture f;
  morningScene(f);
  f.morning(5, 6, 1, 3).morning(5, 6, 3, 4).morning(5, 6, 4, 5);
  f.run(3, {"1", "2", "30", "2", "N", "M"});
  // Said by the search, and again under the numbers of the position screen that follows for the
  // same instructor and class.
  const std::vector<std::string> texts = f.allTexts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "THERE ARE NO INSTRUCTORS TO BE CHOICE"), 2);
  EXPECT_EQ(f.promptHeads(),
            (std::vector<std::string>{" INSTRUCTOR  :", "FOR CLASS  :", "INTRODUCE THE DESIRED POSITION",
                                      "INTRODUCE THE DESIRED POSITION", "SHOW AGAIN?  (Y/N)", "G - for guide"}));
}
// Level I case (3, 10) turned to level II with T: instructor 3 under analysis for class 2, the
// target 2 again; the level II table lists (5, 20) and (4, 7), the instructor of level I never.
// Returns the answers up to the first level II case shown (row 2, (4, 7)).
std::vector<std::string> toLevelTwo() { return {"1", "2", "2", "N", "3", "T", "2", "N"}; }

DialogueEnd runWith(DialogueFixture& f, int caseValue, std::vector<std::string> answers,
                    std::initializer_list<std::string> more) {
  answers.insert(answers.end(), more.begin(), more.end());
  for (const std::string& a : answers) f.screen.answer(a);
  f.dialogue = std::make_unique<ExchangeDialogue>(RepairMode::Resolve, f.program(), f.view);
  const DialogueEnd end = f.dialogue->run(caseValue);
  EXPECT_EQ(f.screen.pendingAnswers(), 0u);
  return end;
}

TEST(ResolveDialogue, AChainOfLevelTwoSavedMovesThreeCells) {
  DialogueFixture f;
  morningScene(f);
  f.keepBefore();
  EXPECT_EQ(runWith(f, 3, toLevelTwo(), {"1", "A", "N", "Y", "M"}), DialogueEnd::Menu);
  EXPECT_EQ(f.casesDrawn(), (std::vector<int>{4, 3, 2, 1}));
  // 5 moves to the target 2, 3 from 10 to 20, 1 takes 10.
  EXPECT_EQ(f.changed(), (std::vector<std::string>{"L.txt 2 2", "L.txt 10 2", "L.txt 20 2", "V.txt 2 2", "V.txt 10 2",
                                                   "V.txt 20 2", "X.txt 1 2"}));
  EXPECT_EQ(f.cell(Shift::Morning, 1, 2, 2), 5);
  EXPECT_EQ(f.cell(Shift::Morning, 4, 2, 2), 3);
  EXPECT_EQ(f.cell(Shift::Morning, 2, 4, 2), 1);
  // The level II position prompt, then the save back at level I and a new instructor asked.
  const std::vector<InputRequest>& asked = f.screen.asked;
  ASSERT_GE(asked.size(), 7u);
  EXPECT_EQ(asked[6].prompt,
            "INTRODUCE THE DESIRED POSITION\r\n  \r\nR - For return to the Ist level of search\r\nM - For the MENU");
  EXPECT_EQ(asked[6].x, 11000);
  EXPECT_EQ(f.promptHeads().back(), " INSTRUCTOR  :");
  EXPECT_EQ(f.dialogue->engine().state().nivelcautare, 0);
  EXPECT_EQ(f.dialogue->engine().state().instructornivel1, 0);
  // T turned the background at once; the case given up for level II gave the level II look; the
  // save's "Y" the level I look.
  const std::vector<std::string>& ch = f.view.changes;
  const std::vector<std::string> looks{"back 255,217,233", "back 255,217,233", "caption - II -", "back 180,255,190",
                                       "caption - I -"};
  std::vector<std::string> seen;
  for (const std::string& c : ch)
    if (c.rfind("back", 0) == 0 || c.rfind("caption", 0) == 0) seen.push_back(c);
  EXPECT_EQ(seen, looks);
}

TEST(ResolveDialogue, RAtLevelTwoComesBackToTheRowShownWhenTWasPressed) {
  DialogueFixture f;
  morningScene(f);
  EXPECT_EQ(runWith(f, 3, toLevelTwo(), {"R", "2", "N", "M"}), DialogueEnd::Menu);
  // Level II's first case, then R: the same instructor's position screen, no instructor asked,
  // and the table of the same target starts at row 3 again.
  EXPECT_EQ(f.casesDrawn(), (std::vector<int>{4, 3, 2, 3}));
  const std::vector<std::string> heads = f.promptHeads();
  EXPECT_EQ(std::count(heads.begin(), heads.end(), " INSTRUCTOR  :"), 1);
  EXPECT_EQ(f.dialogue->engine().state().instructoranaliza, 1);
  EXPECT_EQ(f.dialogue->engine().state().instructornivel1, 0);
  EXPECT_EQ(f.view.back, (Rgb{180, 255, 190}));
}

TEST(ResolveDialogue, AfterAReturnFromLevelTwoAndASaveTheNextCaseAsksForAnInstructor) {
  DialogueFixture f;
  morningScene(f);
  EXPECT_EQ(runWith(f, 3, toLevelTwo(), {"R", "2", "N", "A", "N", "Y", "M"}), DialogueEnd::Menu);
  EXPECT_EQ(f.promptHeads().back(), " INSTRUCTOR  :");
  EXPECT_EQ(f.cell(Shift::Morning, 1, 2, 2), 3);
}

TEST(ResolveDialogue, TheAutomaticWalkOffersTheInstructorsWithUnplacedHoursInTurn) {
  DialogueFixture f;
  morningScene(f);
  f.unplaced(Shift::Morning, 6, 4, 1);
  f.morning(1, 5, 4, 7);
  // Instructor 1 with class 2 first; R at the position prompt gives him up for instructor 6 (class
  // 4); P keeps instructor 6 for another position.
  EXPECT_EQ(f.run(1, {"R", "1", "N", "P", "M"}), DialogueEnd::Menu);
  std::vector<std::string> instructors;
  for (const std::string& t : f.allTexts())
    if (t.rfind(" FOR INSTRUCTOR ", 0) == 0) instructors.push_back(t);
  EXPECT_EQ(instructors.size(), 3u);
  EXPECT_EQ(f.promptHeads(),
            (std::vector<std::string>{"INTRODUCE THE DESIRED POSITION", "INTRODUCE THE DESIRED POSITION",
                                      "SHOW AGAIN?  (Y/N)", "G - for guide", "INTRODUCE THE DESIRED POSITION"}));
  const std::vector<std::string> all = f.allTexts();
  std::vector<std::string> codes;
  for (std::size_t i = 0; i + 1 < all.size(); ++i)
    if (all[i] == " FOR INSTRUCTOR ") codes.push_back(all[i + 1]);
  EXPECT_EQ(codes, (std::vector<std::string>{" 1 ", " 6 ", " 6 "}));
}

TEST(ResolveDialogue, TheWalkEndsWhenAScanFindsNobody) {
  {
    // Nobody has an unplaced hour: the first scan ends the run.
    DialogueFixture f;
    morningScene(f);
    f.unplaced(Shift::Morning, 1, 2, 0);
    EXPECT_EQ(f.run(1, {""}), DialogueEnd::Menu);
    EXPECT_EQ(f.promptHeads(), (std::vector<std::string>{"Press Enter"}));
    EXPECT_TRUE(f.screen.printed("  THERE ARE NO INSTRUCTORS WITH NON PROGRAMMED HOURS"));
  }
  // The only hour placed: the scan goes on to the end, one more scan finds nobody, the run ends.
  DialogueFixture f;
  morningScene(f);
  EXPECT_EQ(f.run(1, {"2", "N", "3", "A", "N", "Y", ""}), DialogueEnd::Menu);
  EXPECT_EQ(f.promptHeads().back(), "Press Enter");
  EXPECT_TRUE(f.screen.printed("  THERE ARE NO INSTRUCTORS WITH NON PROGRAMMED HOURS"));
  EXPECT_EQ(f.cell(Shift::Morning, 1, 2, 2), 3);
}

TEST(ResolveDialogue, EAfterTheTableEndsTheProgramWithNothingWritten) {
  DialogueFixture f;
  morningScene(f);
  const auto before = test::sha256OfFiles(f.folder());
  EXPECT_EQ(f.run(3, {"1", "2", "2", "y", "D", "e"}), DialogueEnd::EndProgram);
  EXPECT_EQ(test::sha256OfFiles(f.folder()), before);
  // "y" and "D" printed the table again; the legend came with the first question only.
  const std::vector<std::string> texts = f.allTexts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "        TABLE OF THE INSTRUCTORS FOR THE CHANGE"), 3);
  EXPECT_EQ(f.view.changes,
            (std::vector<std::string>{"note on", "note off", "legend on", "legend off", "legend off", "legend off"}));
}

TEST(ResolveDialogue, TheGuidesOfBothLevelsInTheirFrame) {
  DialogueFixture f;
  morningScene(f);
  EXPECT_EQ(runWith(f, 3, toLevelTwo(), {"G", "", "M"}), DialogueEnd::Menu);
  // The level II guide, then Enter: the frame goes and the next row up is drawn.
  EXPECT_EQ(f.casesDrawn(), (std::vector<int>{4, 3, 2, 1}));
  const std::vector<std::string>& ch = f.view.changes;
  EXPECT_EQ(std::count(ch.begin(), ch.end(), "guide on"), 1);
  EXPECT_EQ(ch.back(), "guide off");
  EXPECT_TRUE(f.printedEver("  We are still at solution finding stage for non-subscription"));

  DialogueFixture one;
  morningScene(one);
  EXPECT_EQ(one.run(3, {"1", "2", "2", "N", "G", "M"}), DialogueEnd::Menu);
  // Guide lines 1 to 26 from Y 900, 200 apart, at X 9500; the prompt asked again.
  const std::vector<ScreenEvent> first = test::textsAt(one.screen, 9500, 900);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first[0].text, "  Solution finding for non-subscription of ");
  EXPECT_EQ(test::textsAt(one.screen, 9500, 5900)[0].text, "conditions which may be given up. ");
  EXPECT_EQ(test::textsAt(one.screen, 9500, 3700)[0].text,
            "  If the case presented is agreed, press \u2013A- and Enter..");
  EXPECT_EQ(one.promptHeads().back(), "G - for guide");
  EXPECT_EQ(one.view.changes.back(), "guide on");
}

// Instructor 1 in class 3 at Tuesday's sixth hour in V.txt but not in L.txt: the table, made from
// L.txt, would offer that hour while V.txt holds it taken ("Situation incompatible"). No step
// writes such files, and the start refuses them with both files named; nothing is asked but to
// go back. (The engine's own refusal of an incompatible case: RepairSave's tests.)
TEST(ResolveDialogue, AShiftFileThatDisagreesWithLtxtIsRefusedAtTheStart) {
  DialogueFixture f;
  morningScene(f);
  f.morning(2, 6, 2, 4);
  f.wf().get(WorkingFile::V, 12);
  f.wf().recv.setNumber(3, 1);
  f.wf().put(WorkingFile::V, 12);
  EXPECT_EQ(f.run(3, {""}), DialogueEnd::Menu);
  EXPECT_EQ(f.promptHeads(), (std::vector<std::string>{"Press Enter"}));
  EXPECT_TRUE(f.printedEver("   The saved timetable cannot be used: V.txt record 12 cell 3 holds 1, but L.txt record "
                            "12 cell 3, the same hour (day 2, hour row 6, class 3), holds 0"));
}

TEST(ResolveDialogue, AStartOnWorkingFilesBeyondTheTablesSaysWhyAndLeaves) {
  DialogueFixture f;
  morningScene(f);
  f.wf().get(WorkingFile::DI, 1);
  f.wf().recdi.setNumber(2, 999);
  f.wf().put(WorkingFile::DI, 1);
  EXPECT_EQ(f.run(3, {""}), DialogueEnd::Menu);
  EXPECT_EQ(f.promptHeads(), (std::vector<std::string>{"Press Enter"}));
  EXPECT_TRUE(f.printedEver("   The saved timetable cannot be used: "));
}

}  // namespace
}  // namespace kv
