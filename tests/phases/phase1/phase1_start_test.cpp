// The run of the phase I start button as the planner meets it: the two questions, the result
// lines, the save question, the files written, the window the run ends on, and the daily limit
// given back after every kind of exit.

#include "phases/phase1/phase1_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/chain_loaders.h"
#include "app/loading_chain.h"
#include "phases/phase1/phase1.h"
#include "platform/scripted_screen.h"
#include "records/general_files.h"
#include "records/timetable_files.h"
#include "records/working_files.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using Kind = ScreenEvent::Kind;

// Runs the whole start button against a scripted screen: answers are queued first, then
// runStartButton asks its questions, builds the timetable and saves it or not. The tests look at
// the boxes asked, the texts with their places, the control flags, the files on disk and the
// window noted by RecordedExits. The daily limit typed by the user holds only during the run, so
// WatchingScreen reads it at each input box, and the tests compare it with the value left
// afterwards. The last test calls the run and the save directly and reads the working files back
// against the run in memory.
const std::string kWarning = "Pay attention! Re-introduce the option.";
const std::string kDashes(70, '-');
const std::string kDefault = ScriptedScreen::kDefault;
// The files a completed save leaves in the data folder. The tests count how many of them exist, so
// a file added to the save or taken from it must be changed here and in the expected count of 10.
const char* const kWorkingFiles[] = {"L.txt", "V.txt",  "W.txt", "A.txt",   "X.txt",
                                     "Y.txt", "DI.txt", "B.txt", "nep.txt", "N.txt"};

// Remembers the limit in force whenever an input box is shown, so a test sees the value the
// run works with as well as the one it leaves.
class WatchingScreen : public ScriptedScreen {
 public:
  explicit WatchingScreen(const SchoolData& data) : data_(data) {}
  std::string inputBox(const std::string& prompt, const std::string& title, const std::string& defaultAnswer, double x,
                       double y) override {
    // Read before the answer is given, so the entry is the limit in force as the box opens.
    // Entries run parallel to asked: the last one belongs to the last box, which in a run that
    // reaches the save question is that question, still ahead of the moment the old limit is given
    // back.
    limits.push_back(data_.maxorezi);
    return ScriptedScreen::inputBox(prompt, title, defaultAnswer, x, y);
  }
  std::vector<int> limits;

 private:
  // A reference and not a copy, because the run changes maxorezi while the screen is in use. The
  // school data must therefore outlive the screen.
  const SchoolData& data_;
};

// Stands in for the windows the run can end on and notes their names in order. An empty list means
// that the run opened no other window, as after a declined save.
struct RecordedExits : Phase1Exits {
  void showMenu() override { shown.push_back("frmmenu"); }
  void showSequencer() override { shown.push_back("frmcomasare"); }
  std::vector<std::string> shown;
};

// Two days of two morning rows; two classes of 4 hours, each taught 2 hours by each of two
// instructors; instructor 1 is free on both days, so his 4 hours can never be placed, while
// instructor 2 (junctions allowed) gets his pairs.
void smallSchool(SchoolData& d) {
  d.nrzile = 2;
  d.nroredi = 2;
  d.nroreda = 0;
  d.nrorezi = 2;
  d.zonextdi = "N";
  d.zonextda = "N";
  d.nrinstructori = 2;
  d.nrcolective = 2;
  // Above the two rows of a day, which leaves room for the answers 2, 2.5, 3, 3.5 and 4 to be
  // taken, while 5 is refused.
  d.maxorezi = 4;
  d.nrinregistrari = 2;
  for (int i = 1; i <= 2; ++i) {
    // The totals must agree with the assignments below, or the check before the run stops it: 2
    // hours in each of two classes make the instructor's 4, and 2 hours from each of two
    // instructors make the class's 4.
    d.oreinstructori(i) = 4;
    d.orecolective(i) = 4;
    d.programcolective(i) = "DI";
    d.numeinstructori(i) = i == 1 ? "Popescu" : "Ionescu";
    d.numecolective(i) = i == 1 ? "9A" : "9B";
    for (int c = 1; c <= 2; ++c) d.repartizareore(i, c) = 2;
  }
  d.nrconditii1 = 2;
  d.zilelibere(1, 1) = "y";
  d.zilelibere(1, 2) = "y";
  d.jonctiuni(2) = "y";
}

class Phase1StartTest : public test::TempFolderTest {
 protected:
  void SetUp() override {
    program.folder = folder();
    smallSchool(program.data);
  }
  Phase1End run(std::initializer_list<std::string> answers) {
    screen.answers(answers);
    Phase1End end = runStartButton(program, screen, exits);
    // A leftover answer means that the run asked fewer questions than the test expects, for
    // instance because it stopped early or took an answer that should have been refused.
    EXPECT_EQ(screen.pendingAnswers(), 0u) << "every queued answer is used";
    return end;
  }
  std::vector<std::string> filesPresent() const {
    std::vector<std::string> out;
    for (const char* f : kWorkingFiles)
      if (fs::exists(folder() / f)) out.push_back(f);
    return out;
  }
  // The text events printed at exactly (x, y).
  std::vector<std::string> textsAt(double x, double y) const {
    // Selects by place, whatever the text. Exact comparison of the doubles works because the
    // coordinates asked for are whole numbers, which a double holds exactly.
    std::vector<std::string> out;
    for (const ScreenEvent& e : screen.events)
      if (e.kind == Kind::Text && e.x == x && e.y == y) out.push_back(e.text);
    return out;
  }

  // The texts printed at height y, in order.
  std::vector<std::string> textsOnLine(double y) const {
    std::vector<std::string> out;
    for (const ScreenEvent& e : screen.events)
      if (e.kind == Kind::Text && e.y == y) out.push_back(e.text);
    return out;
  }

  Program program;
  // Bound to the data of the program above, so the program has to be declared first: members are
  // destroyed in reverse order, and the screen goes before the data it refers to.
  WatchingScreen screen{program.data};
  RecordedExits exits;
};

TEST_F(Phase1StartTest, RefusedAnswersAreWarnedAndAskedAgainThenStruckThrough) {
  // Version answers that are not a whole number 1..11, then one that is; hours below 2, above
  // the limit and unreadable, then 2.5 (taken, rounded to 2 for the run).
  EXPECT_EQ(run({"0", "12", "-3", "2.5", "abc", "", "7", "1", "5", "abc", "", "2.5", "N"}), Phase1End::Declined);

  // Seven askings of the version, five of the hours and one save question. The same text can fare
  // differently in the two: 2.5 is refused as a version, which must be whole, and taken as a
  // number of hours.
  ASSERT_EQ(screen.asked.size(), 13u);
  for (int k = 0; k < 7; ++k) {
    const InputRequest& q = screen.asked[k];
    EXPECT_EQ(q.prompt, "Enter the version of execution (1 ..... 11)");
    EXPECT_EQ(q.title, "");
    EXPECT_EQ(q.defaultAnswer, "11");
    EXPECT_EQ(q.x, 9500);
    EXPECT_EQ(q.y, 8300);
  }
  for (int k = 7; k < 12; ++k) {
    const InputRequest& q = screen.asked[k];
    EXPECT_EQ(q.prompt, "Enter number hour day instructor for  phase I\nminimum : 2\nmaximum : value implicita");
    EXPECT_EQ(q.title, "");
    EXPECT_EQ(q.defaultAnswer, "4") << "the general data's maximum";
    EXPECT_EQ(q.x, 9500);
    EXPECT_EQ(q.y, 8300);
  }
  // Six refusals of the version, four of the hours; one dashed line each, after the last.
  EXPECT_EQ(textsAt(4000, 5000), std::vector<std::string>(6, kWarning));
  EXPECT_EQ(textsAt(3500, 5000), std::vector<std::string>{kDashes});
  EXPECT_EQ(textsAt(4000, 5400), std::vector<std::string>(4, kWarning));
  EXPECT_EQ(textsAt(3500, 5400), std::vector<std::string>{kDashes});
  EXPECT_EQ(textsAt(3100, 3050), std::vector<std::string>{"THE EXECUTION OF THE FIRST PHASE IN OF THE TIMETABLE"});

  EXPECT_EQ(program.results.varianta, "7");
  EXPECT_EQ(program.results.orezifaza1, "2.5");
  // The result line shows the answer as typed, 2.5, and not the 2 the run worked with.
  EXPECT_EQ(textsAt(4100, 6400), std::vector<std::string>{"Number hour day instructor for  phase I = 2.5"});
  EXPECT_EQ(screen.limits.back(), 2) << "the run works with the rounded answer";
  EXPECT_EQ(program.data.maxorezi, 4) << "and gives the general data's value back";
}

TEST_F(Phase1StartTest, DefaultsAndTakenAnswersPrintNoWarning) {
  struct Case {
    std::vector<std::string> answers;
    std::string varianta, orezifaza1;
    int limitDuringRun;
  };
  // The default for the hours is the general data's own maximum, 4. An answer of 3.5 is rounded up
  // to 4, which still does not pass that maximum.
  const Case cases[] = {
      {{kDefault, kDefault, "N"}, "11", "4", 4},
      {{" 5", "2", "N"}, " 5", "2", 2},  // the blank stays in the stored text
      {{"1", "3.5", "N"}, "1", "3.5", 4},
      {{"11", "4", "N"}, "11", "4", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers[0] + " / " + c.answers[1]);
    Program p;
    // The cases can share one folder because they all decline the save, and a declined save writes
    // no file.
    p.folder = folder();
    smallSchool(p.data);
    // Each case has its own program, screen and exits in place of the fixture's, so no answer,
    // printed text or changed limit carries over to the next one.
    WatchingScreen s(p.data);
    for (const std::string& a : c.answers) s.answer(a);
    RecordedExits x;
    EXPECT_EQ(runStartButton(p, s, x), Phase1End::Declined);
    EXPECT_EQ(s.asked.size(), 3u);
    EXPECT_FALSE(s.printed(kWarning));
    EXPECT_FALSE(s.printed(kDashes));
    EXPECT_EQ(p.results.varianta, c.varianta);
    EXPECT_EQ(p.results.orezifaza1, c.orezifaza1);
    EXPECT_EQ(s.limits.back(), c.limitDuringRun);
    EXPECT_EQ(p.data.maxorezi, 4);
  }
}

TEST_F(Phase1StartTest, ResultLinesAtTheirPlaces) {
  // Instructor 1 is free on both days: his 4 hours stay unplaced; instructor 2's 4 are placed.
  ASSERT_EQ(run({"3", "2", "N"}), Phase1End::Declined);
  EXPECT_EQ(textsAt(4100, 5800), std::vector<std::string>{"The option of execution : 3"});
  EXPECT_EQ(textsAt(4100, 6100), std::vector<std::string>{"Non-programmed hours :  "});
  // The line is printed in nine pieces at one height, and they must come in this order. Together
  // they say 4 + 0 = 4: the morning's unplaced hours, the afternoon's and their sum.
  EXPECT_EQ(textsOnLine(6100), (std::vector<std::string>{"Non-programmed hours :  ", " 4 ", "(for MO) ", "+", " ",
                                                         " 0 ", "(for AN)", " = ", " 4 "}));
  EXPECT_EQ(textsAt(4100, 6400), std::vector<std::string>{"Number hour day instructor for  phase I = 2"});
  // The counts stay in the program's results although the save was declined.
  EXPECT_EQ(program.results.neprogramaridi, 4);
  EXPECT_EQ(program.results.neprogramarida, 0);
  // The hourglass from the set-up to the result lines, the normal pointer after them.
  std::vector<bool> busy;
  for (const ScreenEvent& e : screen.events)
    if (e.kind == Kind::Busy) busy.push_back(e.flag);
  // Exactly two changes of the pointer are allowed. A second switch to the hourglass, or a missing
  // switch back, would change the list.
  EXPECT_EQ(busy, (std::vector<bool>{true, false}));
  EXPECT_FALSE(screen.busy());
}

TEST_F(Phase1StartTest, SaveQuestionTakesOnlyTheSingleLetterY) {
  struct Case {
    std::string answer;
    bool saves;
  };
  // The answer is compared whole, in either case of the letter and without trimming, so "Yes" and
  // " Y" both decline. The default is N, so accepting the box unchanged declines too.
  const Case cases[] = {{"Y", true},    {"y", true},   {"N", false},  {"n", false},     {"", false},
                        {"Yes", false}, {" Y", false}, {"Y ", false}, {kDefault, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("answer \"" + c.answer + "\"");
    test::TempFolder temp;
    Program p;
    p.folder = temp.path();
    smallSchool(p.data);
    ScriptedScreen s;
    s.answers({"5", "4", c.answer});
    RecordedExits x;
    const Phase1End end = runStartButton(p, s, x);
    ASSERT_EQ(s.asked.size(), 3u);
    EXPECT_EQ(s.asked[2].prompt, " Save?  (Y/N)");
    EXPECT_EQ(s.asked[2].title, "Save timetable");
    EXPECT_EQ(s.asked[2].defaultAnswer, "N");
    EXPECT_EQ(s.asked[2].x, 8300);
    EXPECT_EQ(s.asked[2].y, 9500);
    EXPECT_EQ(end, c.saves ? Phase1End::Saved : Phase1End::Declined);
    EXPECT_EQ(p.control.faza1salvata, c.saves ? 1 : 0);
    EXPECT_EQ(x.shown, c.saves ? std::vector<std::string>{"frmmenu"} : std::vector<std::string>{});
    int present = 0;
    for (const char* f : kWorkingFiles) present += fs::exists(temp.path() / f) ? 1 : 0;
    // The four hours that cannot be placed do not stand in the way of a save: an accepted one
    // leaves all ten files.
    EXPECT_EQ(present, c.saves ? 10 : 0) << "a declined save writes nothing";
    EXPECT_EQ(p.files.openCount(), 0u);
  }
}

TEST_F(Phase1StartTest, EveryExitEndsOnItsWindowWithTheFlagsAndTheLimitItShould) {
  enum class Fixture { Plain, FailedCheck, LimitOfOne, AfternoonHoursWithoutClasses, UnwritableFolder };
  // One way through the run. With comasarefaze at 1 the run belongs to the unification: it saves
  // without asking and, if the save succeeds, goes on to frmcomasare; a stop or a failed save
  // leads to frmmenu as it does outside the unification.
  struct Case {
    const char* name;
    Fixture fixture;
    int comasarefaze;
    std::vector<std::string> answers;
    Phase1End end;
    std::vector<std::string> shown;
    int startcomasareAfter;
    int faza1salvataAfter;
  };
  // An empty answer at the end of a row closes the notice of a stop or of a failed save. The rows
  // of the unification hold no answer for the save question, so a question asked by mistake would
  // use up the wrong answer or find none.
  const Case cases[] = {
      {"failed check", Fixture::FailedCheck, 0, {""}, Phase1End::Stopped, {"frmmenu"}, 0, 0},
      {"failed check in the unification", Fixture::FailedCheck, 1, {""}, Phase1End::Stopped, {"frmmenu"}, 0, 0},
      {"daily limit of one", Fixture::LimitOfOne, 0, {""}, Phase1End::Stopped, {"frmmenu"}, 0, 0},
      {"afternoon hours, no afternoon class",
       Fixture::AfternoonHoursWithoutClasses,
       1,
       {""},
       Phase1End::Stopped,
       {"frmmenu"},
       0,
       0},
      {"declined", Fixture::Plain, 0, {"5", "3", "N"}, Phase1End::Declined, {}, 0, 0},
      {"saved", Fixture::Plain, 0, {"5", "3", "Y"}, Phase1End::Saved, {"frmmenu"}, 0, 1},
      {"saved in the unification, unasked", Fixture::Plain, 1, {"5", "3"}, Phase1End::Saved, {"frmcomasare"}, 1, 1},
      {"save fails", Fixture::UnwritableFolder, 0, {"5", "3", "Y", ""}, Phase1End::SaveFailed, {"frmmenu"}, 0, 0},
      {"save fails in the unification",
       Fixture::UnwritableFolder,
       1,
       {"5", "3", ""},
       Phase1End::SaveFailed,
       {"frmmenu"},
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    Program p;
    p.folder = temp.path();
    smallSchool(p.data);
    switch (c.fixture) {
      case Fixture::Plain:
        break;
      case Fixture::FailedCheck:
        // The instructor's total says 5 while his assignments add up to 2 + 2 = 4, so the check of
        // the hours fails before the first question.
        p.data.oreinstructori(1) = 5;
        break;
      case Fixture::LimitOfOne:
        p.data.maxorezi = 1;
        break;
      case Fixture::AfternoonHoursWithoutClasses:
        // Two afternoon rows, while both classes of the small school are marked DI.
        p.data.nroreda = 2;
        break;
      case Fixture::UnwritableFolder: {
        // The data folder's place is taken by a plain file: nothing can be opened in it.
        std::ofstream(temp.path() / "file") << "x";
        // A path that leads through a plain file fails with "Not a directory" for each user, root
        // included, whereas a folder without write permission would not stop root.
        p.folder = temp.path() / "file" / "kvartelo";
        break;
      }
    }
    // Taken after the fixture has made its change, so the case with a limit of one expects 1 back
    // and not the 4 of the small school.
    const Integer limitBefore = p.data.maxorezi;
    ControlState& k = p.control;
    k.comasarefaze = static_cast<Integer>(c.comasarefaze);
    // Leftovers of an earlier unification, which every run clears first.
    k.pascomasare = 3;
    k.faza2terminata = 1;
    // Starts at 1 so that the rows expecting 0 prove that the run cleared it.
    k.startcomasare = 1;
    k.nepcitit = 1;
    ScriptedScreen s;
    for (const std::string& a : c.answers) s.answer(a);
    RecordedExits x;

    EXPECT_EQ(runStartButton(p, s, x), c.end);
    // Together with the fixed answers this pins the number of boxes: each queued answer was asked
    // for.
    EXPECT_EQ(s.pendingAnswers(), 0u);
    EXPECT_EQ(x.shown, c.shown);
    EXPECT_EQ(p.data.maxorezi, limitBefore);
    EXPECT_EQ(k.startcomasare, c.startcomasareAfter);
    EXPECT_EQ(k.pascomasare, 0);
    EXPECT_EQ(k.faza2terminata, 0);
    EXPECT_EQ(k.nepcitit, 0);
    EXPECT_EQ(k.faza1salvata, c.faza1salvataAfter);
    EXPECT_EQ(p.files.openCount(), 0u);
    if (c.comasarefaze == 1) {
      for (const InputRequest& q : s.asked) EXPECT_NE(q.prompt, " Save?  (Y/N)") << "the unification does not ask";
    }
    if (c.end == Phase1End::Stopped) {
      // The set-up prints this heading, so its absence shows that the stop came before the set-up,
      // and the missing L.txt that nothing was saved.
      EXPECT_FALSE(s.printed("THE EXECUTION OF THE FIRST PHASE")) << "no question after a stop";
      EXPECT_FALSE(fs::exists(temp.path() / "L.txt"));
    }
    if (c.end == Phase1End::SaveFailed) {
      // The message names the folder and carries the system's own reason, so the expected text is
      // built from the path of this case.
      EXPECT_TRUE(
          s.printed("The timetable was NOT saved. The data folder " + p.folder.string() +
                    " cannot be opened: Not a directory; nothing was written."))
          << s.text();
      EXPECT_TRUE(s.printed("   For the MENU press Enter."));
      EXPECT_EQ(s.asked.back().prompt, "Tastati Enter");
      for (const ScreenEvent& e : s.texts()) {
        // Only the line with the bad news has its colour checked; the other texts on the screen
        // may have theirs.
        if (e.text.find("NOT saved") != std::string::npos) {
          EXPECT_EQ(e.color, (Rgb{250, 0, 0}));
        }
      }
    }
  }
}

// The save question is the only one skipped by the unification; the notices keep theirs.
TEST_F(Phase1StartTest, NoticesShowTheirLinesAndOneBox) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; each spoils
    // the small school in one way before the run.
    void (*change)(SchoolData&);
    std::string firstLine;
    std::string prompt;
  };
  // The prompts differ in their full stop: the two notices about the general data end in "Enter.",
  // the two about the shifts in "Enter". The comparison is exact, so the difference must be kept.
  const Case cases[] = {
      {"daily limit of one", [](SchoolData& d) { d.maxorezi = 1; },
       "   Pay attention to filling in the table of general data!", "Tastati Enter."},
      {"general data with a zero", [](SchoolData& d) { d.maxorezi = 0; },
       "   Pay attention to filling in the table of general data!", "Tastati Enter."},
      {"no class in either shift",
       [](SchoolData& d) {
         // Nothing assigned anywhere, so only the shifts are wrong.
         for (int k = 1; k <= 2; ++k) {
           d.oreinstructori(k) = 0;
           d.orecolective(k) = 0;
           d.programcolective(k) = "mo";
           for (int c = 1; c <= 2; ++c) d.repartizareore(k, c) = 0;
         }
       },
       "       Fill in –class table -", "Tastati Enter"},
      {"afternoon only",
       [](SchoolData& d) {
         d.nroredi = 0;
         d.nroreda = 2;
         d.programcolective(1) = d.programcolective(2) = "DA";
       },
       "              PAY ATTENTION!", "Tastati Enter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program p;
    p.folder = folder();
    smallSchool(p.data);
    c.change(p.data);
    ScriptedScreen s;
    s.answer("");
    RecordedExits x;
    EXPECT_EQ(runStartButton(p, s, x), Phase1End::Stopped);
    // The notice box is the only one: the run stops before the version is asked.
    ASSERT_EQ(s.asked.size(), 1u);
    EXPECT_EQ(s.asked[0].prompt, c.prompt);
    EXPECT_EQ(s.asked[0].title, "");
    EXPECT_EQ(s.asked[0].x, 9500);
    EXPECT_EQ(s.asked[0].y, 8300);
    // Stays false if the line was not printed at all, so the check covers both its presence and
    // its place at the left edge, height 5000.
    bool atNoticePlace = false;
    for (const ScreenEvent& e : s.texts())
      if (e.text == c.firstLine) atNoticePlace = e.x == 0 && e.y == 5000;
    EXPECT_TRUE(atNoticePlace);
    EXPECT_EQ(x.shown, std::vector<std::string>{"frmmenu"});
  }
}

TEST_F(Phase1StartTest, FailedCheckShowsTheStopBox) {
  // A total of 6 against 2 + 2 = 4 assigned hours gives the 2 missing hours named in the message
  // below.
  program.data.oreinstructori(1) = 6;
  EXPECT_EQ(run({""}), Phase1End::Stopped);
  ASSERT_EQ(screen.asked.size(), 1u);
  EXPECT_EQ(screen.asked[0].prompt, "Pentru Menu\npress Enter");
  EXPECT_EQ(screen.asked[0].title, "Execution timetable");
  EXPECT_EQ(screen.asked[0].defaultAnswer, "");
  EXPECT_TRUE(screen.printed("  Instructor  1  has a minus  2  hours"));
  EXPECT_EQ(exits.shown, std::vector<std::string>{"frmmenu"});
}

TEST_F(Phase1StartTest, FailedSaveKeepsAnEarlierSavedFlag) {
  // A save of an earlier run stands; this failure must neither clear nor confirm it.
  program.control.faza1salvata = 1;
  std::ofstream(folder() / "file") << "x";
  // Here the data folder is itself a plain file, so the save cannot open it as a folder. The empty
  // last answer closes the notice of the failed save.
  program.folder = folder() / "file";
  EXPECT_EQ(run({"5", "3", "Y", ""}), Phase1End::SaveFailed);
  EXPECT_EQ(program.control.faza1salvata, 1);
  EXPECT_EQ(exits.shown, std::vector<std::string>{"frmmenu"});
}

TEST(Phase1ProgressFrame, FourRedSidesTopRightBottomLeft) {
  ScriptedScreen s;
  drawProgressFrame(s);
  struct Side {
    double x1, y1, x2, y2;
  };
  // Each side is a line of its own, given as start and end: a frame 5000 wide and 300 high. The
  // bottom runs from left to right like the top, so the four do not form one continuous path.
  const Side sides[] = {
      {3050, 4000, 8050, 4000}, {8050, 4000, 8050, 4300}, {3050, 4300, 8050, 4300}, {3050, 4000, 3050, 4300}};
  ASSERT_EQ(s.events.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    const ScreenEvent& e = s.events[k];
    EXPECT_EQ(e.kind, Kind::Line);
    // Comparing the four coordinates as one vector shows the whole side when a check fails.
    EXPECT_EQ((std::vector<double>{e.x, e.y, e.x2, e.y2}),
              (std::vector<double>{sides[k].x1, sides[k].y1, sides[k].x2, sides[k].y2}));
    EXPECT_EQ(e.color, (Rgb{255, 0, 0}));
  }
}

// Reads the tables of the sample school along the route of phase I.
void loadPhase1Route(Program& p) {
  // A control state of its own drives the loading, so the flags in p.control, which the save
  // changes later, are not touched by it.
  ControlState control;
  control.stare = starefaza1;
  std::string opened;
  DataChainHost host(
      p.data, control, p.folder, [&](std::string_view w) { opened = w; },
      [](const LoadResult& r) { ASSERT_TRUE(r.ok) << r.text(); });
  runLoadingPass(control, host);
  // The window opened last tells that the pass reached the end of the route. Had it stopped at an
  // earlier table, the name would be another one or still empty.
  ASSERT_EQ(opened, "frmalgoritmf5");
}

TEST(Phase1SaveOnSample, WorkingFilesReadBackAsTheConstructedTimetable) {
  test::SampleDataFolder sample("small");
  Program p;
  p.folder = sample.path();
  loadPhase1Route(p);
  // A copy from before the run, for the sizes and names the files must give back. The run works on
  // p.data itself and takes the hours it places off repartizareore.
  const SchoolData loaded = p.data;
  const Integer limit = p.data.maxorezi;

  Phase1Run run;
  SearchState search;
  ScriptedScreen s;
  // One below the maximum, so the value read back from the files can be told from the default. The
  // "Y" stays queued through runPhase1 and answers the question of savePhase1.
  s.answers({"5", std::to_string(limit - 1), "Y"});
  ASSERT_EQ(runPhase1(p.data, run, search, s), Phase1Outcome::Built) << s.text();
  ASSERT_EQ(savePhase1(p, run, s), SaveOutcome::Saved) << s.text();
  EXPECT_EQ(p.control.faza1salvata, 1);

  WorkingFiles wf(p);
  // The sizes come first because the readers below need them to know how many days, rows and
  // classes to read.
  const SavedSizes sizes = readSavedSizes(wf);
  EXPECT_EQ(sizes.capacityProblem(), "");
  EXPECT_EQ(sizes.classes, loaded.nrcolective);
  EXPECT_EQ(sizes.instructors, loaded.nrinstructori);
  EXPECT_EQ(sizes.days, loaded.nrzile);
  EXPECT_EQ(sizes.morningHours, loaded.nroredi);
  EXPECT_EQ(sizes.afternoonHours, loaded.nroreda);
  EXPECT_EQ(sizes.morningClasses, run.numarcolectivedi);
  EXPECT_EQ(sizes.morningClassCount, run.numarcolectivedi);
  EXPECT_EQ(sizes.afternoonClassCount, run.numarcolectiveda);
  ASSERT_GT(run.numarcolectivedi, 0);
  ASSERT_GT(run.numarcolectiveda, 0) << "the sample has both shifts, so both shift files are read";

  // L.txt: every cell of the whole day; V.txt and W.txt: every cell of each shift's own rows.
  TimetableMatrix whole = makeTimetableMatrix("L"), shifts = makeTimetableMatrix("VW");
  readWholeDay(wf, sizes, whole);
  readShift(wf, sizes, Shift::Morning, shifts);
  readShift(wf, sizes, Shift::Afternoon, shifts);
  int placed = 0;
  for (int d = 1; d <= loaded.nrzile; ++d)
    for (int c = 1; c <= loaded.nrcolective; ++c) {
      // Morning classes hold the first columns and afternoon classes follow them, so the class
      // number alone tells the shift.
      const bool morning = c <= run.numarcolectivedi;
      for (int h = 1; h <= loaded.nroredi + loaded.nroreda; ++h) {
        // The run counts days from 0 and the saved matrix from 1, hence d - 1 on this side only.
        const int built = run.matricelucru(d - 1, h, c);
        ASSERT_EQ(whole(d, h, c), built) << "L.txt day " << d << " row " << h << " class " << c;
        // A shift's file covers its own rows and its extension into the other shift. With six
        // morning rows, an extinsdi of 1 takes morning classes to row 7, and an extinsda of 1 lets
        // afternoon classes begin at row 6.
        const bool ownRow = morning ? h <= loaded.nroredi + run.extinsdi : h >= loaded.nroredi + 1 - run.extinsda;
        if (ownRow) {
          ASSERT_EQ(shifts(d, h, c), built) << "V/W.txt day " << d << " row " << h << " class " << c;
        }
        // Counts the cells that hold an instructor's number. Without it the comparison would also
        // pass on two empty timetables.
        if (built >= 1 && built <= loaded.nrinstructori) ++placed;
      }
    }
  EXPECT_GT(placed, 0);

  // X.txt and Y.txt: the hours still to place of each instructor in each class of the shift.
  for (Shift shift : {Shift::Morning, Shift::Afternoon}) {
    // The matrix read for a shift lands in wf.tabelneprogramari, so it is compared before the
    // other shift is loaded.
    loadShiftMatrix(wf, sizes, shift);
    // Each shift's file counts its classes from 1. With ten morning classes, column 1 of the
    // afternoon file is class 11 of the school.
    const int first = shift == Shift::Morning ? 0 : run.numarcolectivedi;
    const int columns = shift == Shift::Morning ? run.numarcolectivedi : run.numarcolectiveda;
    for (int i = 1; i <= loaded.nrinstructori; ++i)
      for (int k = 1; k <= columns; ++k)
        ASSERT_EQ(wf.tabelneprogramari(i, k), p.data.repartizareore(i, first + k))
            << "instructor " << i << " class " << first + k;
  }

  const NepValues nep = readNep(wf);
  EXPECT_EQ(nep.neprogramaridi, run.neprogramaridi);
  EXPECT_EQ(nep.neprogramarida, run.neprogramarida);
  EXPECT_EQ(nep.orezifaza1, std::to_string(limit - 1));

  // Starts without the loaded names, so what is compared below can only have come from the files.
  SchoolData names;
  readSavedNames(wf, loaded.nrinregistrari, names);
  // Drops the blanks at the end of a name. For a text of blanks only, find_last_not_of gives npos,
  // npos + 1 wraps to 0 and the whole text is erased.
  auto trimmed = [](std::string t) { return t.erase(t.find_last_not_of(' ') + 1); };
  for (int i = 1; i <= loaded.nrinregistrari; ++i) {
    EXPECT_EQ(trimmed(names.numeinstructori(i)), loaded.numeinstructori(i));
    // The loop runs over the records, which may outnumber the classes, so class names are compared
    // only up to nrcolective.
    if (i <= loaded.nrcolective) {
      EXPECT_EQ(trimmed(names.numecolective(i)), loaded.numecolective(i));
    }
  }
  wf.closeAll();
}

}  // namespace
}  // namespace kv
