// The list of instructors accepted in the extended zone and its file ipze.txt.

#include "options/extended_zone_marks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/scripted_screen.h"
#include "records/working_files_step.h"
#include "support/step_elsewhere.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

class ExtendedZoneMarks : public test::TempFolderTest {
 protected:
  Program program;
  ScriptedScreen screen;
  ExtendedZoneMarks() {
    program.folder = folder();
    setInstructors(3);
  }
  void setInstructors(int n) {
    program.data.nrinstructori = static_cast<Integer>(n);
    for (int i = 1; i <= n; ++i) {
      program.data.numeinstructori(i) = "Pop" + std::to_string(i);
      program.data.prenumeinstructori(i) = "Ana";
      program.data.disciplineinstructori(i) = "Istorie";
    }
  }
  std::string file() const {
    std::ifstream in(folder() / "ipze.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(ExtendedZoneMarks, TheExampleAndTheBytesOfTheFile) {
  screen.answers({"2", "y"});
  screen.answer("");  // ends
  ASSERT_TRUE(markExtendedZoneInstructors(program, screen));
  EXPECT_EQ(screen.asked[0].prompt,
            "enter the code instructor for  placement opportunity in the area extended\r\n0 (zero) to exit");
  EXPECT_EQ(screen.asked[0].x, 13000);
  EXPECT_EQ(screen.asked[1].prompt, "Selected instructor accepted in area extended  y/n");
  EXPECT_EQ(screen.lines(), std::vector<std::string>{"2  - Y"});
  // One byte a record: record 2 written, record 1 never written (a blank, read as "n"), no
  // record 3.
  EXPECT_EQ(file(), " Y");
  EXPECT_EQ(program.data.acceptzonext(2), "Y");
  EXPECT_EQ(program.data.acceptzonext(1), "n");

  // Listed again: instructor 2 accepted, the others not.
  ScriptedScreen again;
  again.answer("0");
  ASSERT_TRUE(markExtendedZoneInstructors(program, again));
  EXPECT_EQ(again.lines(), (std::vector<std::string>{" 1  - Pop1 Ana - Istorie = n", " 2  - Pop2 Ana - Istorie = Y",
                                                     " 3  - Pop3 Ana - Istorie = n"}));
  EXPECT_EQ(again.texts()[0].x, 250);
  EXPECT_EQ(again.texts()[0].y, 200);
  EXPECT_EQ(file(), " Y");  // listing changes nothing
}

TEST_F(ExtendedZoneMarks, ACodeIsAWholeNumberFromOneTo200OrItIsAskedAgain) {
  screen.answers({"201", "2.5", "-1", "3", "yes", ""});
  ASSERT_TRUE(markExtendedZoneInstructors(program, screen));
  ASSERT_EQ(screen.asked.size(), 6u);
  EXPECT_EQ(screen.asked[3].prompt.substr(0, 14), "enter the code");
  EXPECT_EQ(screen.asked[4].prompt, "Selected instructor accepted in area extended  y/n");
  EXPECT_EQ(program.data.acceptzonext(3), "n");  // more than one letter
  EXPECT_EQ(file(), "  n");
}

TEST_F(ExtendedZoneMarks, FiftyInstructorsAPage) {
  setInstructors(51);
  screen.answers({"", "0"});
  ASSERT_TRUE(markExtendedZoneInstructors(program, screen));
  EXPECT_EQ(screen.asked[0].prompt, "To continue type the ENTER");
  EXPECT_EQ(screen.lines(), std::vector<std::string>{" 51  - Pop51 Ana - Istorie = n"});
  EXPECT_EQ(screen.texts()[0].y, 200);
}

// The list is read whole beside another process's step: as that step leaves ipze.txt when it ends
// within the wait, else refused in the list's words (nothing of a step's "nothing was written").
TEST_F(ExtendedZoneMarks, TheListIsReadWholeBesideAnotherProcessesStepOrSaysItRuns) {
  for (const bool endsWithinTheWait : {true, false}) {
    SCOPED_TRACE(endsWithinTheWait ? "the step ends within the wait" : "it does not");
    std::ofstream(folder() / "ipze.txt", std::ios::binary | std::ios::trunc) << "";
    ScriptedScreen s;
    s.answer("0");
    bool listed = false;
    {
      test::StepElsewhere other(
          folder(), endsWithinTheWait ? std::chrono::milliseconds(300) : kReadingWait + std::chrono::seconds(1),
          [&] { std::ofstream(folder() / "ipze.txt", std::ios::binary) << " YY"; });
      listed = markExtendedZoneInstructors(program, s);
    }
    EXPECT_EQ(listed, endsWithinTheWait);
    if (endsWithinTheWait) {
      EXPECT_EQ(s.lines(), (std::vector<std::string>{" 1  - Pop1 Ana - Istorie = n", " 2  - Pop2 Ana - Istorie = Y",
                                                     " 3  - Pop3 Ana - Istorie = Y"}));
    } else {
      EXPECT_EQ(s.lines(), std::vector<std::string>{
                               "The list of the instructors accepted in the extended zone cannot be read: another step "
                               "is running on the data folder " +
                               folder().string() +
                               " (in another kvartelo window or program), so the timetable cannot be read now. Try "
                               "again once it has ended."});
      EXPECT_TRUE(s.asked.empty());
    }
  }
}

}  // namespace
}  // namespace kv
