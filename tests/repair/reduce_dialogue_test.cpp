// The reduce window's dialogue scripted on small timetables made by hand: the start check, the
// count of gaps and singular hours by which the scan keeps an instructor, the scan, the typed
// instructor and the position with their refusals, the hour taken out for the search and put back
// on every way out of a case, saves at both levels, the table given up, the key lists and the
// row kept within the table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue_fixture.h"
#include "dialogue_scenes.h"
#include "support/file_digests.h"

namespace kv {
namespace {

using test::DialogueFixture;
using test::fiveDays;

void gapScene(DialogueFixture& f) { test::reduceScene(f); }

// The engine's matrices are those of a start on the saved files, and no hour is out.
void expectNothingTakenOut(const RepairEngine& e, Program& program, int caseValue, const std::string& where) {
  EXPECT_FALSE(e.state().scoasa.held) << where;
  WorkingFiles wf(program);
  RepairEngine fresh(RepairMode::Reduce, program, wf);
  ASSERT_EQ(fresh.start(caseValue), RepairEngine::Start::Ready);
  EXPECT_TRUE(fresh.grids().grilaclase == e.grids().grilaclase) << where;
  EXPECT_TRUE(fresh.grids().hartainstructori == e.grids().hartainstructori) << where;
}

TEST(ReduceDialogue, ALevelOneSaveMovesTheHourAndLeavesTheHoursFilesAlone) {
  DialogueFixture f;
  gapScene(f);
  f.keepBefore();
  const auto before = test::sha256OfFiles(f.folder());
  // Instructor, no new one, position 4; the table; the first case (row 3); accepted; saved; left.
  EXPECT_EQ(f.run(1, {"1", "N", "4", "N", "A", "N", "N"}), DialogueEnd::Menu);
  EXPECT_EQ(f.promptHeads(),
            (std::vector<std::string>{"INSTRUCTOR :", " NEW INSTRUCTOR ?  (Y/N)", "POSITION FOR MODIFICATION  :",
                                      "SHOW AGAIN?  (Y/N)", "G - for guide", "SHOW AGAIN?  (Y/N)",
                                      "CONTINUE?  (Y/N) "}));
  const std::vector<std::string> defaults{"", "N", "", "N", "S", "Y", "Y"};
  for (std::size_t i = 0; i < f.screen.asked.size(); ++i) {
    EXPECT_EQ(f.screen.asked[i].x, 9000) << i;
    EXPECT_EQ(f.screen.asked[i].y, 8600) << i;
    EXPECT_EQ(f.screen.asked[i].defaultAnswer, defaults[i]) << i;
  }
  EXPECT_EQ(f.casesDrawn(), (std::vector<int>{3}));
  // 2 takes position 4 and 1 takes 2: instructor 1 has no gap left on Monday.
  EXPECT_EQ(f.changed(), (std::vector<std::string>{"L.txt 2 1", "L.txt 4 1", "V.txt 2 1", "V.txt 4 1"}));
  EXPECT_EQ(f.cell(Shift::Morning, 1, 2, 1), 1);
  EXPECT_EQ(f.cell(Shift::Morning, 1, 4, 1), 2);
  const auto after = test::sha256OfFiles(f.folder());
  EXPECT_EQ(after.at("X.txt"), before.at("X.txt"));
  EXPECT_EQ(after.at("Y.txt"), before.at("Y.txt"));
  const std::vector<ScreenEvent> saved = test::textsAt(f.screen, 5000, 7900);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].text, "S A V E D");
  // The save cleared the mark of the hour taken out; the matrices are the saved files'.
  expectNothingTakenOut(f.dialogue->engine(), f.program(), 1, "after the save");
  EXPECT_EQ(f.dialogue->engine().countGaps(1).gaps, 0);
}

TEST(ReduceDialogue, ALevelTwoChainMovesThreeHours) {
  DialogueFixture f;
  gapScene(f);
  f.keepBefore();
  const auto before = test::sha256OfFiles(f.folder());
  // Row 2 (instructor 3 at 3), T; level II table: rows 1 (4, 8), 2 (2, 2); the first case saved.
  f.run(1, {"1", "N", "4", "N", "2", "T", "N", "A", "N", "N"});
  EXPECT_EQ(f.casesDrawn(), (std::vector<int>{3, 2, 2}));
  // 2 comes to 4, 3 moves from 3 to 2, 1 leaves 4 for 3.
  EXPECT_EQ(f.changed(), (std::vector<std::string>{"L.txt 2 1", "L.txt 3 1", "L.txt 4 1", "V.txt 2 1", "V.txt 3 1",
                                                   "V.txt 4 1"}));
  EXPECT_EQ(f.cell(Shift::Morning, 1, 2, 1), 3);
  EXPECT_EQ(f.cell(Shift::Morning, 1, 3, 1), 1);
  EXPECT_EQ(f.cell(Shift::Morning, 1, 4, 1), 2);
  const auto after = test::sha256OfFiles(f.folder());
  EXPECT_EQ(after.at("X.txt"), before.at("X.txt"));
  EXPECT_EQ(after.at("Y.txt"), before.at("Y.txt"));
  EXPECT_EQ(f.dialogue->engine().state().nivelcautare, 0);
  expectNothingTakenOut(f.dialogue->engine(), f.program(), 1, "after the chain");
  // The level II look: its caption and background when T was pressed.
  EXPECT_NE(std::find(f.view.changes.begin(), f.view.changes.end(), "caption - II -"), f.view.changes.end());
}

TEST(ReduceDialogue, TheKeyListsOfBothLevels) {
  DialogueFixture f;
  gapScene(f);
  f.run(1, {"1", "N", "4", "N", "T", "N", "M"});
  std::vector<std::string> keys;
  for (const InputRequest& r : f.screen.asked)
    if (r.prompt.rfind("G - for guide", 0) == 0) keys.push_back(r.prompt);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0],
            "G - for guide\r\nS -  for rolling upwards in the table previously displayed\r\n"
            "J - for rolling downwards in the table previously displayed\r\nR - give up the instructor under "
            "analysis\r\nT - turn to the second search level\r\nA - accept the option displayed on the monitor\r\n"
            "P - for other position timetable instructor in the analysis\r\nM - for the MENU");
  EXPECT_EQ(keys[1],
            "G - for guide\r\nS -  for rolling upwards in the table previously displayed\r\n"
            "J -  for rolling downwards in the table previously displayed\r\nR - return to the Ist level of "
            "search\r\nA -  accept the option displayed on the monitor\r\nM- for the MENU");
}

// Every way out of a case without a save puts the hour back before the dialogue goes on: looked
// at on the prompt that follows the way out.
TEST(ReduceDialogue, EveryWayOutOfACaseButASavePutsTheHourBack) {
  struct Way {
    const char* name;
    int caseValue;
    std::vector<std::string> answers;
    std::string nextPrompt;  // the prompt after the way out, where nothing may be out
    bool fixedPartners = false;
  };
  const std::vector<Way> ways = {
      {"P at level I", 1, {"1", "N", "4", "N", "P", "M"}, "POSITION FOR MODIFICATION  :"},
      {"R at level I", 1, {"1", "N", "4", "N", "R", "M"}, "INSTRUCTOR :"},
      {"the undo's default", 1, {"1", "N", "4", "N", "A", "", "M"}, "INSTRUCTOR :"},
      {"no candidate", 1, {"5", "N", "5", "M"}, "INSTRUCTOR :"},
      {"a level II search without candidates", 3, {"1", "N", "4", "N", "1", "T", "M"}, "INSTRUCTOR :"},
      {"the table given up", 1, {"1", "N", "4", "M"}, "INSTRUCTOR :", true},
      {"M at the key prompt", 1, {"1", "N", "4", "N", "M"}, ""},
      {"T, then R at level II, then M", 1, {"1", "N", "4", "N", "2", "T", "N", "R", "N", "M"}, ""},
      {"E after the table", 1, {"1", "N", "4", "E"}, ""},
  };
  for (const Way& w : ways) {
    DialogueFixture f;
    gapScene(f);
    // A level II search without candidates: instructor 4 at 8 has no partner in class 1 free at 4
    // once 2 and 3 are busy there in other classes.
    if (std::string(w.name) == "a level II search without candidates") f.morning(1, 4, 3, 2).morning(1, 4, 4, 3);
    if (w.fixedPartners) f.fixedOptions(2).fixedOptions(3).fixedOptions(4);
    const auto before = test::sha256OfFiles(f.folder());
    bool seen = false;
    f.screen.onAsk = [&](const std::string& prompt) {
      if (seen || w.nextPrompt.empty() || prompt.rfind(w.nextPrompt, 0) != 0 || f.screen.asked.size() < 2) return;
      seen = true;
      expectNothingTakenOut(f.dialogue->engine(), f.program(), w.caseValue, w.name);
    };
    f.screen.answers({});
    for (const std::string& a : w.answers) f.screen.answer(a);
    f.dialogue = std::make_unique<ExchangeDialogue>(RepairMode::Reduce, f.program(), f.view);
    f.dialogue->run(w.caseValue);
    EXPECT_EQ(f.screen.pendingAnswers(), 0u) << w.name;
    EXPECT_EQ(seen, !w.nextPrompt.empty()) << w.name;
    expectNothingTakenOut(f.dialogue->engine(), f.program(), w.caseValue, std::string(w.name) + ", at the end");
    EXPECT_EQ(test::sha256OfFiles(f.folder()), before) << w.name;
  }
}

TEST(ReduceDialogue, AComplyingTableWhoseEveryRowIsFlaggedIsGivenUp) {
  for (int caseValue : {1, 3}) {
    DialogueFixture f;
    gapScene(f);
    f.fixedOptions(2).fixedOptions(3).fixedOptions(4);
    const bool complying = caseValue == 1;
    if (complying)
      f.run(caseValue, {"1", "N", "4", "M"});
    else
      f.run(caseValue, {"1", "N", "4", "N", "M"});
    const std::vector<std::string> texts = f.allTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "  There are no instructors for the change to comply with the demands"),
              complying ? 1 : 0);
    EXPECT_EQ(f.casesDrawn().empty(), complying) << caseValue;
    EXPECT_EQ(f.promptHeads().back(), complying ? "INSTRUCTOR :" : "G - for guide");
  }
}

TEST(ReduceDialogue, RefusedInstructorsAndPositionsAreAskedAgain) {
  DialogueFixture f;
  gapScene(f);
  f.run(1, {"0", "10", "-2", "x", "1", "N", "0", "31", "-3", "y", "G", "4", "N", "M"});
  const std::vector<std::string> heads = f.promptHeads();
  EXPECT_EQ(std::count(heads.begin(), heads.end(), "INSTRUCTOR :"), 5);
  EXPECT_EQ(std::count(heads.begin(), heads.end(), "POSITION FOR MODIFICATION  :"), 6);
  int codeMessages = 0, positionMessages = 0;
  for (const ScreenEvent& e : f.screen.events) {
    if (e.kind != ScreenEvent::Kind::Text) continue;
    codeMessages += e.text == "Pay attention to the code of the instructor!";
    if (e.text == "   Pay attention to the value introduced!") {
      ++positionMessages;
      EXPECT_EQ(e.x, 500);
      EXPECT_EQ(e.y, 8500);
    }
  }
  EXPECT_EQ(codeMessages, 4);
  EXPECT_EQ(positionMessages, 4);
  // G shows the frame and the guide; the next answer hides the frame.
  EXPECT_TRUE(f.printedEver("    Choose a position from the timetable of instructor "));
  const std::vector<std::string>& changes = f.view.changes;
  const auto on = std::find(changes.begin(), changes.end(), "guide on");
  ASSERT_NE(on, changes.end());
  EXPECT_EQ(*(on + 1), "guide off");
  // Position 4 was taken: the table and its first case followed.
  EXPECT_EQ(heads.back(), "G - for guide");
}

// A row outside the table is never taken: a typed 0 rolls one row up, a row past the last is
// refused, and a table whose every candidate is left out shows no case, which A cannot accept.
TEST(ReduceDialogue, TheRowStaysWithinTheTable) {
  {
    DialogueFixture f;
    gapScene(f);
    f.run(3, {"1", "N", "4", "N", "0", "4", "-1", "M"});
    EXPECT_EQ(f.casesDrawn(), (std::vector<int>{3, 2}));
    EXPECT_TRUE(f.printedEver("PAY ATTENTION TO THE ROW CHOSEN !  ( 1 .. 3 )"));
  }
  {
    // The only partners in class 1 are a coupling's code and the free hour's: no row.
    DialogueFixture f;
    f.mode = RepairMode::Reduce;
    f.morning(1, 1, 1, 1).morning(1, 4, 1, 1).morning(1, 2, 1, 201).morning(1, 3, 1, 500);
    f.wf().open(WorkingFile::A);
  f.wf().open(WorkingFile::X);
    f.wf().open(WorkingFile::Y);
    f.wf().open(WorkingFile::W);
    f.keepBefore();
    f.run(3, {"1", "N", "4", "N", "A", "M"});
    EXPECT_EQ(f.casesDrawn(), (std::vector<int>{0}));
    EXPECT_TRUE(f.printedEver("THERE IS NO CASE ON THE SCREEN !"));
    const std::vector<std::string> heads = f.promptHeads();
    EXPECT_EQ(std::count(heads.begin(), heads.end(), "G - for guide"), 2);
    EXPECT_EQ(f.changed(), std::vector<std::string>{});
    expectNothingTakenOut(f.dialogue->engine(), f.program(), 3, "after the refused key");
  }
}

TEST(ReduceDialogue, TheStartCheckLeavesWhenNoTimetableWasSaved) {
  test::TempFolder folder;
  Program program;
  program.folder = folder.path();
  ScriptedScreen screen;
  RecordingDialogueView view(screen);
  screen.answer("");
  ExchangeDialogue dialogue(RepairMode::Reduce, program, view);
  EXPECT_EQ(dialogue.run(5), DialogueEnd::Menu);
  ASSERT_EQ(screen.asked.size(), 1u);
  EXPECT_EQ(screen.asked[0].prompt, "Tastati Enter");
  EXPECT_EQ(screen.asked[0].x, 9000);
  EXPECT_EQ(screen.asked[0].y, 8300);
  EXPECT_TRUE(screen.printed("   Nu s-au introdus datele de pornire"));
  EXPECT_TRUE(screen.printed("   sau nu s-a executatat subprogramul - realizare orar faza I -."));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "V.txt"));
  program.files.closeAll();
}

// The scan keeps the instructors with a gap or a singular hour, one after the other in a circle;
// with nobody left it ends after looking at one more instructor than there are.
TEST(ReduceDialogue, TheScanWalksTheInstructorsWithGapsInACircleAndEnds) {
  {
    DialogueFixture f;
    gapScene(f);
    // Instructors 1 (a gap) and 5 (a single hour) are kept; 2, 3 and 4 teach two hours in a row.
    f.morning(1, 1, 3, 2).morning(1, 4, 3, 3).morning(2, 1, 3, 4);
    f.run(5, {"Y", "Y", "Y", "M", "M"});
    std::vector<std::string> shown;
    const std::vector<ScreenEvent>& ev = f.screen.events;
    for (std::size_t i = 0; i + 1 < ev.size(); ++i)
      if (ev[i].kind == ScreenEvent::Kind::Text && ev[i].text == "THE TIMETABLE OF INSTRUCTOR ")
        shown.push_back(ev[i + 1].text);
    EXPECT_EQ(shown, (std::vector<std::string>{" 1 ", " 5 ", " 1 ", " 5 "}));
  }
  {
    // Every week without gaps and singular hours: ten instructors looked at (nine, the first again).
    DialogueFixture f;
    f.mode = RepairMode::Reduce;
    f.morning(1, 1, 1, 1).morning(1, 2, 1, 1);
    f.wf().open(WorkingFile::A);
  f.wf().open(WorkingFile::X);
    f.wf().open(WorkingFile::Y);
    f.wf().open(WorkingFile::W);
    f.run(5, {""});
    EXPECT_EQ(f.promptHeads(), (std::vector<std::string>{"PRESS ENTER"}));
    EXPECT_TRUE(f.printedEver("     NOT BREAKS OR SINGULAR HRS !"));
    int clears = 0;
    for (const ScreenEvent& e : f.screen.events) clears += e.kind == ScreenEvent::Kind::Clear;
    EXPECT_EQ(clears, 1 + 10);
  }
}

}  // namespace
}  // namespace kv
