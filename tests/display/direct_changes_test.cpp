// The direct changes: a round trip on a saved sample (the changed cells in the shift files and in
// L.txt, every other byte as it was), the refused answers with their reasons, the save question,
// the normalised rewrite and the rows of the extended shifts.

#include "display/direct_changes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "saved_files_fixture.h"
#include "support/comma_locale.h"
#include "support/file_digests.h"
#include "support/saved_timetable.h"
#include "support/unprivileged.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& p) { return test::bytesOfFile(p); }

// The 4 bytes of a cell of a timetable file.
std::string fieldOf(const std::string& file, long record, int field) {
  return file.substr(static_cast<std::size_t>((record - 1) * 80 + (field - 1) * 4), 4);
}
void setField(std::string& file, long record, int field, const std::string& four) {
  file.replace(static_cast<std::size_t>((record - 1) * 80 + (field - 1) * 4), 4, four);
}

// The small sample (8 morning and 4 afternoon classes, 5 days of 6 + 6 hours) after phase I,
// saved once; each test works on its own copy.
class DirectChangesOnSample : public test::TempFolderTest {
 protected:
  static void SetUpTestSuite() {
    saved_ = new test::TempFolder;
    test::makeSavedTimetable("small", saved_->path());
  }
  static void TearDownTestSuite() {
    delete saved_;
    saved_ = nullptr;
  }
  void SetUp() override {
    fs::copy(saved_->path(), folder(), fs::copy_options::recursive);
    program.folder = folder();
  }

  void run(std::initializer_list<std::string> answers) {
    screen.answers(answers);
    changes.run();
    EXPECT_EQ(screen.pendingAnswers(), 0u) << "every queued answer is used";
  }
  std::string file(const char* name) const { return bytesOf(folder() / name); }
  std::vector<std::string> prompts() const {
    std::vector<std::string> out;
    for (const InputRequest& q : screen.asked) out.push_back(q.prompt);
    return out;
  }

  static inline test::TempFolder* saved_ = nullptr;
  Program program;
  ScriptedScreen screen;
  DirectChanges changes{program, screen};
};

const std::string kHourPrompt = "HOUR  :\r\nDe la 1 la 12";

TEST_F(DirectChangesOnSample, RoundTripChangesTheCellsInTheShiftFilesAndInL) {
  std::string v = file("V.txt"), w = file("W.txt"), l = file("L.txt");
  // Monday hour 2 of class 3 (V.txt row 2, L.txt row 2); Tuesday hour 8 of class 10, the second
  // afternoon class (W.txt row 2 of Tuesday = record 8, L.txt row 8 of Tuesday = record 20).
  ASSERT_NE(fieldOf(v, 2, 3), "13  ");
  ASSERT_NE(fieldOf(w, 8, 2), "500 ");
  run({"1", "2", "3", "13", "2", "8", "10", "500", "0", "Y"});
  EXPECT_TRUE(changes.saved());
  EXPECT_EQ(changes.changesMade(), 2);

  setField(v, 2, 3, "13  ");
  setField(w, 8, 2, "500 ");
  setField(l, 2, 3, "13  ");
  setField(l, 20, 10, "500 ");
  EXPECT_EQ(file("V.txt"), v);
  EXPECT_EQ(file("W.txt"), w);
  EXPECT_EQ(file("L.txt"), l) << "the whole-day file follows the change";

  EXPECT_EQ(prompts(), (std::vector<std::string>{"DAY  :", kHourPrompt, "CLASS  :", "INSTRUCTOR  :", "DAY  :",
                                                 kHourPrompt, "CLASS  :", "INSTRUCTOR  :", "DAY  :", "SAVE ?  (Y/N)"}));
  for (const InputRequest& q : screen.asked) {
    EXPECT_EQ(q.title, "");
    EXPECT_EQ(q.defaultAnswer, q.prompt == "SAVE ?  (Y/N)" ? "N" : "");
    EXPECT_EQ(q.x, 9000);
    EXPECT_EQ(q.y, 8300);
  }
  // The window shows its title and nothing else.
  EXPECT_EQ(screen.lines(), std::vector<std::string>{"***   direct changes   in the timetable  ***"});
  EXPECT_EQ(screen.texts().at(0).color, rgb(255, 0, 0));
  EXPECT_EQ(screen.texts().at(0).x, 2800);
  EXPECT_EQ(screen.texts().at(0).y, 2250);
}

TEST_F(DirectChangesOnSample, RefusedCellsAreAskedWholeThenSayWhyAndAskTheDayAgain) {
  struct Case {
    std::vector<std::string> answers;  // day, hour, class, code
    std::string reason;
  };
  const Case cases[] = {
      {{"9", "2", "3", "4"}, "The day must be a number from 1 to 5 (1 = Monday)."},
      {{"x", "2", "3", "4"}, "The day must be a number from 1 to 5 (1 = Monday)."},
      {{"-2", "2", "3", "4"}, "The day must be a number from 1 to 5 (1 = Monday)."},
      {{"1", "13", "3", "4"}, "The hour must be a number from 1 to 12."},
      {{"1", "abc", "3", "4"}, "The hour must be a number from 1 to 12."},
      {{"1", "", "3", "4"}, "The hour must be a number from 1 to 12."},
      {{"1", "2", "13", "4"}, "The class must be a number from 1 to 12."},
      {{"1", "2", "3b", "4"}, "The class must be a number from 1 to 12."},
      {{"1", "7", "3", "4"}, "Class 3 is a morning class: its hours are 1 to 6."},
      {{"1", "6", "9", "4"}, "Class 9 is an afternoon class: its hours are 7 to 12."},
      {{"1", "2", "3", "abc"}, "The code must be empty or a whole number from 0 to 500:"},
      // Codes of no instructor of the school: every later step would refuse the timetable saved.
      {{"1", "2", "3", "28"}, "The school has 27 instructors: no instructor has the code 28."},
      {{"1", "2", "3", "200"}, "The school has 27 instructors: no instructor has the code 200."},
      // With more than one answer wrong, the first question's reason is given.
      {{"9", "13", "13", "abc"}, "The day must be a number from 1 to 5 (1 = Monday)."},
  };
  const std::string before = file("V.txt") + file("W.txt") + file("L.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason + " after " + c.answers[0] + "," + c.answers[1] + "," + c.answers[2] + "," + c.answers[3]);
    ScriptedScreen s;
    DirectChanges dc(program, s);
    for (const std::string& a : c.answers) s.answer(a);
    s.answers({"0", "Y"});
    dc.run();
    EXPECT_EQ(s.pendingAnswers(), 0u);
    EXPECT_EQ(dc.changesMade(), 0);
    EXPECT_TRUE(s.printed(c.reason)) << s.text();
    ASSERT_EQ(s.asked.size(), 6u);
    std::vector<std::string> asked;
    for (const auto& q : s.asked) asked.push_back(q.prompt);
    EXPECT_EQ(asked,
              (std::vector<std::string>{"DAY  :", kHourPrompt, "CLASS  :", "INSTRUCTOR  :", "DAY  :", "SAVE ?  (Y/N)"}))
        << "all four questions come before the refusal, then the day again";
  }
  EXPECT_EQ(file("V.txt") + file("W.txt") + file("L.txt"), before) << "saving nothing changed leaves every byte";
}

TEST_F(DirectChangesOnSample, InstructorAnswerMustBeACellCode) {
  // Letters, above the codes, five digits, negative and a fraction are refused; each time the
  // change is asked again from its day.
  std::vector<std::string> answers;
  for (const char* code : {"abc", "501", "12345", "-1", "7.5", " 012 "})
    answers.insert(answers.end(), {"1", "1", "1", code});
  answers.insert(answers.end(), {"0", "Y"});
  for (const std::string& a : answers) screen.answer(a);
  changes.run();
  EXPECT_EQ(screen.pendingAnswers(), 0u);
  EXPECT_EQ(changes.changesMade(), 1);
  const std::vector<std::string> p = prompts();
  EXPECT_EQ(std::count(p.begin(), p.end(), "INSTRUCTOR  :"), 6);
  EXPECT_EQ(std::count(p.begin(), p.end(), "DAY  :"), 7);
  int reasons = 0;
  for (const ScreenEvent& e : screen.events)
    reasons += e.kind == ScreenEvent::Kind::Text && e.text == "The code must be empty or a whole number from 0 to 500:";
  EXPECT_EQ(reasons, 5);
  EXPECT_EQ(fieldOf(file("V.txt"), 1, 1), "12  ");
  EXPECT_EQ(fieldOf(file("L.txt"), 1, 1), "12  ");
  EXPECT_EQ(screen.lines().size(), 1u) << "an accepted code clears the reason away";
}

TEST_F(DirectChangesOnSample, OnlyTheOneLetterYesAnswersSave) {
  struct Case {
    std::string answer;
    bool saves;
  };
  const Case cases[] = {{"Y", true},   {"y", true},  {"D", true}, {"d", true},  {"yes", false},
                        {" Y", false}, {"N", false}, {"", false}, {"da", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("answer \"" + c.answer + "\"");
    test::TempFolder copy;
    fs::copy(saved_->path(), copy.path(), fs::copy_options::recursive);
    Program p;
    p.folder = copy.path();
    ScriptedScreen s;
    DirectChanges dc(p, s);
    // An empty code clears the cell.
    s.answers({"3", "4", "5", "", "0", c.answer});
    dc.run();
    EXPECT_EQ(dc.saved(), c.saves);
    const std::string expected = c.saves ? "    " : fieldOf(bytesOf(saved_->path() / "V.txt"), 16, 5);
    EXPECT_EQ(fieldOf(bytesOf(copy.path() / "V.txt"), 16, 5), expected);
    EXPECT_EQ(fieldOf(bytesOf(copy.path() / "L.txt"), 28, 5),
              c.saves ? "    " : fieldOf(bytesOf(saved_->path() / "L.txt"), 28, 5));
  }
}

TEST_F(DirectChangesOnSample, TheLaterOfTwoChangesOfACellWins) {
  run({"5", "12", "12", "9", "5", "12", "12", "11", "0", "d"});
  // Friday hour 12 of class 12: W.txt row 6 of Friday = record 30, field 4; L.txt record 60.
  EXPECT_EQ(fieldOf(file("W.txt"), 30, 4), "11  ");
  EXPECT_EQ(fieldOf(file("L.txt"), 60, 12), "11  ");
}

// A fault at L.txt, the last file of the save, comes after V.txt and W.txt were rewritten: every
// file of the folder is put back byte for byte and the window says the changes were not saved.
// Something that is not a file under L.txt's name is found before any change is asked for.
TEST_F(DirectChangesOnSample, AFailedSaveLeavesEveryFileAsItWas) {
  struct Case {
    const char* name;
    bool readOnly;  // else L.txt is replaced by a folder
    std::initializer_list<std::string> answers;
    std::string firstLine, secondLine;
  };
  const Case cases[] = {
      {"L.txt a folder",
       false,
       {""},
       "The saved timetable cannot be changed:",
       "L.txt in " + folder().string() +
           " is not a regular file (a link, a folder or a pipe stands under its name): move it out of the data folder "
           "and try again"},
      {"L.txt read-only",
       true,
       {"1", "2", "3", "13", "0", "Y", ""},
       "The changes were NOT saved: The working file L.txt cannot be opened",
       "The timetable files are as they were before the save."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::runUnprivileged(folder(), [&] {
      const fs::path l = folder() / "L.txt";
      const std::string kept = file("L.txt");
      if (c.readOnly) {
        ::chmod(l.c_str(), 0444);
      } else {
        fs::remove(l);
        fs::create_directory(l);
      }
      const auto before = test::sha256OfFiles(folder());
      screen.asked.clear();
      run(c.answers);
      EXPECT_FALSE(changes.saved());
      EXPECT_EQ(test::sha256OfFiles(folder()), before);
      const std::vector<std::string> lines = screen.lines();
      ASSERT_GE(lines.size(), 3u);
      EXPECT_EQ(lines[lines.size() - 2].rfind(c.firstLine, 0), 0u) << lines[lines.size() - 2];
      EXPECT_EQ(lines.back(), c.secondLine);
      EXPECT_EQ(screen.asked.back().prompt, "Press Enter");
      // Put the fault away for the next case.
      if (c.readOnly) {
        ::chmod(l.c_str(), 0644);
      } else {
        fs::remove(l);
        std::ofstream(l, std::ios::binary) << kept;
      }
    });
  }
}

// ---------------------------------------------------------------------------------------------
// Small layouts written by hand.

class DirectChangesTest : public test::SavedFilesTest {
 protected:
  void run(std::initializer_list<std::string> answers) {
    screen.answers(answers);
    DirectChanges dc(program, screen);
    dc.run();
    EXPECT_EQ(screen.pendingAnswers(), 0u);
  }
  std::string file(const char* name) const { return bytesOf(folder() / name); }
};

TEST_F(DirectChangesTest, SavingWithoutChangesNormalisesTheCellsItHandles) {
  saveLayout({.days = 1,
              .morningHours = 1,
              .afternoonHours = 1,
              .morningClasses = 2,
              .afternoonClasses = 1,
              .instructors = 5});
  cell(WorkingFile::V, 1, 1, 1, "5");
  cell(WorkingFile::V, 1, 1, 7, "x");  // beyond the morning classes
  {
    WorkingFiles wf(program);
    tipcelule junk;
    junk.setText(1, "junk");
    wf.put(WorkingFile::V, 2, junk);  // a record beyond those the layout handles
  }
  cell(WorkingFile::W, 1, 1, 1, "");
  const std::string l = file("L.txt");

  run({"0", "Y"});
  std::string zeros;
  for (int k = 0; k < 19; ++k) zeros += "0   ";
  EXPECT_EQ(file("V.txt"), "5   " + zeros + "junk" + std::string(76, ' '));
  EXPECT_EQ(file("W.txt"), "0   " + zeros);
  EXPECT_EQ(file("L.txt"), l) << "no change, nothing written to the whole-day file";
}

// A fractional cell is written by no step: the set is refused, shown with its point on a desktop
// that writes decimals with a comma too, and left as it was.
TEST_F(DirectChangesTest, AFractionalCellIsRefusedUnderACommaLocaleToo) {
  test::CommaNumbers locale;
  if (!locale.active()) GTEST_SKIP() << "no comma locale on this machine";
  saveLayout({.days = 1, .morningHours = 1, .afternoonHours = 1, .morningClasses = 2, .afternoonClasses = 1});
  cell(WorkingFile::V, 1, 1, 1, "2.5");
  const std::string before = file("V.txt") + file("W.txt") + file("L.txt");
  run({""});
  EXPECT_TRUE(screen.printed("The saved timetable cannot be changed:")) << screen.text();
  EXPECT_TRUE(screen.printed("L.txt record 1 cell 1 holds \"2.5\", not a number as the program writes one"))
      << screen.text();
  EXPECT_EQ(file("V.txt") + file("W.txt") + file("L.txt"), before);
}

TEST_F(DirectChangesTest, ExtensionRowsBelongToTheirShift) {
  // Morning of 2 hours extended by a third; afternoon of 2 extended by one before it, so its
  // first row is hour 2 of the day.
  saveLayout({.days = 1,
              .morningHours = 2,
              .afternoonHours = 2,
              .extendedMorning = 1,
              .extendedAfternoon = 1,
              .morningClasses = 1,
              .afternoonClasses = 1,
              .instructors = 7});
  zeroGrid(WorkingFile::V);
  zeroGrid(WorkingFile::W);
  zeroGrid(WorkingFile::L);
  run({"1", "3", "1", "4", "1", "2", "2", "6", "1", "1", "2", "7", "0", "Y"});
  EXPECT_TRUE(screen.printed("Class 2 is an afternoon class: its hours are 2 to 4.")) << screen.text();
  EXPECT_EQ(fieldOf(file("V.txt"), 3, 1), "4   ") << "the morning's extension row";
  EXPECT_EQ(fieldOf(file("W.txt"), 1, 1), "6   ") << "the afternoon's extension row is its row 1";
  EXPECT_EQ(fieldOf(file("L.txt"), 3, 1), "4   ");
  EXPECT_EQ(fieldOf(file("L.txt"), 2, 2), "6   ");
}

TEST_F(DirectChangesTest, MorningExtensionWithoutAfternoonHasNoRowInL) {
  saveLayout({.days = 1, .morningHours = 2, .extendedMorning = 1, .morningClasses = 1, .instructors = 9});
  zeroGrid(WorkingFile::V);
  zeroGrid(WorkingFile::L);
  const std::string l = file("L.txt");
  run({"1", "3", "1", "9", "0", "Y"});
  EXPECT_EQ(fieldOf(file("V.txt"), 3, 1), "9   ");
  EXPECT_EQ(file("L.txt"), l) << "L.txt holds two rows a day: nothing is written into another row";
}

TEST_F(DirectChangesTest, NothingSavedRefusesEveryDay) {
  run({"1", "1", "1", "1", "0", "Y"});
  EXPECT_TRUE(screen.printed("No timetable has been saved yet: there is no cell to change.")) << screen.text();
  EXPECT_EQ(file("V.txt"), "");
  EXPECT_EQ(file("L.txt"), "");
}

TEST_F(DirectChangesTest, OversizedTimetableIsNotTouched) {
  saveLayout({.days = 7});
  run({""});
  EXPECT_TRUE(screen.printed("DI.txt record 1 field 3 (days) holds 7, outside 0..6")) << screen.text();
  EXPECT_EQ(screen.asked.at(0).prompt, "Press Enter");
}

}  // namespace
}  // namespace kv
