// The set-up of a display: what it reads again, the title, the check for missing data.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/input_tables.h"
#include "display/display_fixture.h"
#include "platform/data_folder.h"
#include "support/pipe_guard.h"
#include "support/table_lock_elsewhere.h"

namespace kv::test {
namespace {

const char* const kNoData[] = {"   No basic data were introduced",
                               "    or the sub program was not performed  - execution timetable phase I - .",
                               "   Press Enter."};

struct MissingCase {
  const char* what;
  std::function<void(DisplayTest&)> prepare;
};

class MissingData : public DisplayTest {
 public:
  void prepareSaved() {
    makeSchool(SchoolShape{});
    save();
  }
  void setDiField(int field, double value) {
    WorkingFiles wf(program);
    wf.get(WorkingFile::DI, 1);
    wf.recdi.setNumber(field, value);
    wf.put(WorkingFile::DI, 1);
    wf.closeAll();
  }
};

TEST_F(MissingData, EveryCaseEndsWithTheMessageAndBackToTheMenu) {
  const MissingCase cases[] = {
      {"an empty data folder", [](DisplayTest&) {}},
      {"no timetable saved yet", [](DisplayTest& t) { t.makeSchool(SchoolShape{}); }},
      {"no instructors table",
       [](DisplayTest& t) {
         static_cast<MissingData&>(t).prepareSaved();
         std::filesystem::remove(inputTable("inst").path(t.program.folder));
       }},
      {"0 instructors saved",
       [](DisplayTest& t) {
         static_cast<MissingData&>(t).prepareSaved();
         static_cast<MissingData&>(t).setDiField(2, 0);
       }},
      {"0 hour rows saved",
       [](DisplayTest& t) {
         static_cast<MissingData&>(t).prepareSaved();
         static_cast<MissingData&>(t).setDiField(4, 0);
       }},
  };
  for (const MissingCase& c : cases) {
    for (int mod : {1, 5, 12}) {
      SCOPED_TRACE(std::string(c.what) + ", case " + std::to_string(mod));
      for (const auto& entry : std::filesystem::directory_iterator(temp.path())) std::filesystem::remove_all(entry);
      program = Program();
      program.folder = temp.path();
      program.data.nrinstructori = 57;
      c.prepare(*this);
      program.data.nrinstructori = 57;
      screen = ScriptedScreen();
      printer = RecordingPrinter();
      display(mod, {"anything"});
      ASSERT_EQ(screen.asked.size(), 1u);
      EXPECT_EQ(screen.asked[0].prompt, "Press Enter");
      EXPECT_EQ(screen.asked[0].defaultAnswer, "");
      EXPECT_EQ(screen.asked[0].x, 9000);
      EXPECT_EQ(screen.asked[0].y, 8300);
      auto lines = screen.lines();
      ASSERT_EQ(lines.size(), 4u);
      EXPECT_EQ(lines[0], "*** SHOW TIMETABLE ***");
      for (int i = 0; i < 3; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i) + 1], kNoData[i]);
      EXPECT_TRUE(printer.allLines().empty());
      EXPECT_EQ(program.data.nrinstructori, 57);
    }
  }
}

// The instructors' table locked by another program (its exclusive lock keeps every reader out) is
// told as locked, naming the file, not as data never introduced.
TEST_F(MissingData, ALockedInstructorsTableIsToldAsLockedNotAsMissing) {
  prepareSaved();
  {
    TableLockElsewhere lock(inputTable("inst").path(program.folder), TableLock::Exclusive);
    ASSERT_TRUE(lock.held());
    display(2, {""});
  }
  EXPECT_EQ(screen.asked.size(), 1u);
  EXPECT_TRUE(screen.printed("   The timetable cannot be shown:"));
  EXPECT_TRUE(screen.printed("   inst.db: the file is locked by another program; close it there and try again."));
  EXPECT_FALSE(screen.printed(kNoData[0]));
}

TEST_F(MissingData, SizesBeyondTheCapacitiesAreNamed) {
  struct Bad {
    int field;
    double value;
    const char* named;
  };
  for (Bad b : {Bad{3, 9, "DI.txt record 1 field 3"}, Bad{1, 300, "DI.txt record 1 field 1"},
                Bad{2, -4, "DI.txt record 1 field 2"}}) {
    SCOPED_TRACE(b.named);
    prepareSaved();
    setDiField(b.field, b.value);
    screen = ScriptedScreen();
    display(2, {""});
    EXPECT_EQ(screen.asked.size(), 1u);
    EXPECT_TRUE(screen.printed("   The saved timetable cannot be shown:"));
    EXPECT_TRUE(screen.printed(b.named));
    EXPECT_EQ(program.data.nrinstructori, 4);
  }
}

// What stands at the name of a working file the display reads (L.txt; N.txt, whose names it
// reads first of all), told in the words of the steps that write the working files: a file that
// is not there is missing from the data folder, not empty; anything but a regular file is named as
// no regular file (and never opened: a pipe would hold the display for ever).
TEST_F(MissingData, WhatStandsAtAWorkingFilesNameIsTold) {
  namespace fs = std::filesystem;
  const auto notRegular = [&](const char* file) {
    return std::string("   ") + file + " in " + temp.path().string() +
           " is not a regular file (a link, a folder or a pipe stands under its name): move it out of the data folder "
           "and try again";
  };
  struct Case {
    const char* file;
    const char* what;
    std::function<void(const fs::path&)> plant;
    std::string told;  // the line after "The saved timetable cannot be shown:", or its start
  };
  const Case cases[] = {
      {"L.txt", "missing", [](const fs::path& f) { fs::remove(f); },
       "   L.txt is missing from the data folder " + temp.path().string() + ", but DI.txt record 1 fields 3, 4 and 1"},
      {"L.txt", "a link to a file", [&](const fs::path& f) { fs::create_symlink(temp.path() / "elsewhere.txt", f); },
       notRegular("L.txt")},
      {"L.txt", "a pipe", [](const fs::path& f) { test::putPipeAt(f); }, notRegular("L.txt")},
      {"L.txt", "a folder", [](const fs::path& f) { fs::create_directory(f); }, notRegular("L.txt")},
      {"N.txt", "a link to a file", [&](const fs::path& f) { fs::create_symlink(temp.path() / "elsewhere.txt", f); },
       notRegular("N.txt")},
      {"N.txt", "a pipe", [](const fs::path& f) { test::putPipeAt(f); }, notRegular("N.txt")},
      {"N.txt", "a folder", [](const fs::path& f) { fs::create_directory(f); }, notRegular("N.txt")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.what);
    const fs::path file = temp.path() / c.file;
    prepareSaved();
    fs::rename(file, temp.path() / "elsewhere.txt");
    c.plant(file);
    screen = ScriptedScreen();
    test::endsAtOnce(file, [&] { display(1, {"Enter"}); });
    ASSERT_EQ(screen.asked.size(), 1u);
    EXPECT_EQ(screen.asked[0].prompt, "Press Enter");
    const std::vector<std::string> lines = screen.lines();
    const auto head = std::find(lines.begin(), lines.end(), "   The saved timetable cannot be shown:");
    ASSERT_NE(head, lines.end()) << screen.text();
    ASSERT_NE(head + 1, lines.end());
    EXPECT_EQ((head + 1)->substr(0, c.told.size()), c.told) << screen.text();
    EXPECT_EQ(program.data.nrinstructori, 4);
    fs::remove(file);
    fs::remove(temp.path() / "elsewhere.txt");
  }
}

// The program started with KVARTELO_DATA naming its folder through a link followed by ".."
// (.../work/lnk/../school, with lnk leading to real/deep and the school in real/school) works on
// the folder the system reaches by that name: the display shows the timetable saved there as it
// does through the folder's plain path.
TEST_F(DisplayTest, ADataFolderNamedThroughALinkAndDotDotShowsTheTimetableSavedThere) {
  namespace fs = std::filesystem;
  const fs::path school = temp.path() / "real" / "school";
  fs::create_directories(temp.path() / "real" / "deep");
  fs::create_directories(temp.path() / "work");
  fs::create_directory_symlink("../real/deep", temp.path() / "work" / "lnk");
  const std::string named = (temp.path() / "work" / "lnk" / ".." / "school").string();
  const DataFolder opened = openDataFolder(
      [&](const char* variable) { return std::string_view(variable) == "KVARTELO_DATA" ? named.c_str() : nullptr; },
      {});
  ASSERT_EQ(opened.problem, "");
  EXPECT_TRUE(fs::is_directory(school));
  EXPECT_FALSE(fs::exists(temp.path() / "work" / "school"));

  program.folder = school;
  makeSchool(SchoolShape{});
  cell(1, 1, 1, 1), cell(1, 2, 2, 2), cell(1, 4, 4, 3);
  save();
  std::vector<std::vector<std::vector<std::string>>> shown;
  for (const fs::path& folder : {school, opened.path}) {
    program.folder = folder;
    screen = ScriptedScreen();
    display(1, {"1", "4", "", "m"});
    shown.push_back(screensAtBoxes(screen));
  }
  ASSERT_EQ(shown[0].size(), 4u) << screen.text();
  EXPECT_EQ(shown[1], shown[0]) << screen.text();
}

TEST_F(DisplayTest, TitleAndWhatTheSetUpReadsAgain) {
  makeSchool(SchoolShape{});
  save();
  // The display reads the names again from the instructors table and the class names from N.txt.
  ASSERT_TRUE(writeInputTable(program.folder, inputTable("inst"),
                              {{"1", "Ionescu", "Ion", "Fizica", "18"}, {"2", "Pop", "Ana", "Chimie", "7"}})
                  .ok);
  program.data.numecolective(1) = "changed";
  display(5, {"m"});
  SchoolData& d = program.data;
  EXPECT_EQ(d.nrinregistrari, 2);
  EXPECT_EQ(d.numeinstructori(1), "Ionescu");
  EXPECT_EQ(d.prenumeinstructori(2), "Ana");
  EXPECT_EQ(d.disciplineinstructori(1), "Fizica");
  EXPECT_EQ(d.oreinstructori(2), 7);
  EXPECT_EQ(d.numecolective(1), "Class1   ");
  EXPECT_EQ(d.numecolective(6), "         ");

  const ScreenEvent& point = screen.events[1];
  EXPECT_EQ(point.kind, ScreenEvent::Kind::Point);
  EXPECT_EQ(point.x, 3600);
  EXPECT_EQ(point.y, 2250);
  EXPECT_EQ(point.color, rgb(0, 0, 200));
  const ScreenEvent& title = screen.events[2];
  EXPECT_EQ(title.text, "*** SHOW TIMETABLE ***");
  EXPECT_EQ(title.x, 3600);
  EXPECT_EQ(title.y, 2250);
}

}  // namespace
}  // namespace kv::test
