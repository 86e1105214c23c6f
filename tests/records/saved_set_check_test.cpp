// What the files of a saved timetable must agree on: nothing saved yet is no damage (and an empty
// DI.txt, or one counting no instructors, beside anything saved is), the sizes in
// DI.txt and B.txt agree with each other, files longer than the sizes (a smaller save after a
// larger one) are sound, cells hold numbers as the program writes them, and something other than
// a file under a name of the set is named.

#include "records/saved_set_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/program.h"
#include "platform/file_journal.h"
#include "records/working_files.h"
#include "support/file_digests.h"
#include "support/lock_elsewhere.h"
#include "support/saved_sizes.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

struct Sizes {
  int days = 2, morningHours = 3, afternoonHours = 2;
  int morningClasses = 3, afternoonClasses = 2, instructors = 4;
  int extendedMorning = 0, extendedAfternoon = 0;
};

class SavedSetCheckTest : public test::TempFolderTest {
 protected:
  void SetUp() override { program.folder = folder(); }
  void save(const Sizes& s = {}) {
    WorkingFiles wf(program);
    test::writeSavedSizes(wf, s);
    wf.closeAll();
  }
  // Changes one number field of DI.txt record 1 or of B.txt.
  void set(WorkingFile f, long r, int field, double value) {
    WorkingFiles wf(program);
    wf.get(f, r);
    if (f == WorkingFile::DI)
      wf.recdi.setNumber(field, value);
    else
      wf.recb.setNumber(field, value);
    wf.put(f, r);
    wf.closeAll();
  }
  std::string problem() const { return checkSavedSet(folder()).problem; }
  Program program;
};

TEST_F(SavedSetCheckTest, NothingSavedIsNoDamage) {
  EXPECT_TRUE(checkSavedSet(folder()).nothingSaved()) << "an empty folder";
  save();
  EXPECT_EQ(checkSavedSet(folder()).state, SavedSetCheck::State::Sound) << problem();
  // DI.txt giving no instructors is the readers' own sign that nothing is saved.
  set(WorkingFile::DI, 1, 2, 0);
  EXPECT_TRUE(checkSavedSet(folder()).nothingSaved());
  // No DI.txt at all while the other files hold a timetable is a damaged set.
  fs::remove(folder() / "DI.txt");
  EXPECT_EQ(problem(), "DI.txt is missing from the data folder " + folder().string() + " while B.txt holds 60 bytes");
}

// Whichever file of the set alone still holds something, DI.txt emptied is damage, not a folder
// where nothing was saved.
TEST_F(SavedSetCheckTest, AnEmptyDItxtBesideAnyFileThatHoldsSomethingIsDamage) {
  const char* const files[] = {"B.txt", "N.txt", "L.txt", "V.txt", "W.txt", "X.txt", "Y.txt"};
  for (const char* kept : files) {
    SCOPED_TRACE(kept);
    save();
    fs::resize_file(folder() / "DI.txt", 0);
    for (const char* f : files)
      if (std::string(f) != kept) fs::resize_file(folder() / f, 0);
    EXPECT_EQ(problem(), std::string("DI.txt is empty while ") + kept + " holds " +
                             std::to_string(fs::file_size(folder() / kept)) + " bytes");
  }
}

// A count of DI.txt record 1 at 0 says that nothing is saved only while L.txt holds no lesson: a
// lesson in the first cell, in the last cell of a full record, or in the last cell of the file
// makes it damage. 25 classes: each hour row takes two records of L.txt, the second with 5 cells.
TEST_F(SavedSetCheckTest, NoInstructorsBesideALessonAnywhereInLtxtIsDamage) {
  struct Case {
    long record;
    int cell;
  };
  for (const Case c : {Case{1, 1}, Case{19, 20}, Case{20, 5}}) {
    SCOPED_TRACE(std::to_string(c.record) + "," + std::to_string(c.cell));
    save({.morningClasses = 15, .afternoonClasses = 10});
    set(WorkingFile::DI, 1, 2, 0);
    ASSERT_TRUE(checkSavedSet(folder()).nothingSaved()) << problem();
    {
      WorkingFiles wf(program);
      ASSERT_EQ(wf.recordCount(WorkingFile::L), 20);
      tipcelule rec;
      wf.get(WorkingFile::L, c.record, rec);
      rec.setNumber(c.cell, 3);
      wf.put(WorkingFile::L, c.record, rec);
      wf.closeAll();
    }
    EXPECT_EQ(problem(), "DI.txt record 1 field 2 (instructors) holds 0, but L.txt holds a timetable: L.txt record " +
                             std::to_string(c.record) + " cell " + std::to_string(c.cell) + " holds 3");
    for (const char* name : {"DI.txt", "B.txt", "L.txt"}) fs::remove(folder() / name);
  }
}

TEST_F(SavedSetCheckTest, TheSizesAgree) {
  struct Case {
    const char* name;
    WorkingFile file;
    long record;
    int field;
    double value;
    std::string problem;
  };
  const Case cases[] = {
      {"hour rows", WorkingFile::DI, 1, 4, 6,
       "DI.txt record 1: field 4 (hour rows a day) holds 6, but fields 8 and 9 "
       "(morning and afternoon hours) add up to 5"},
      {"classes", WorkingFile::DI, 1, 1, 4,
       "DI.txt record 1: field 1 (classes) holds 4, but fields 10 and 11 (morning "
       "and afternoon classes) add up to 5"},
      {"morning classes in B.txt", WorkingFile::B, 4, 2, 2,
       "B.txt record 4 field 2 (morning classes) holds 2, but DI.txt record 1 field 10 holds 3"},
      {"afternoon classes in B.txt", WorkingFile::B, 5, 2, 3,
       "B.txt record 5 field 2 (afternoon classes) holds 3, more than the 2 of DI.txt record 1 field 11"},
      {"fixed options", WorkingFile::B, 3, 1, 2, "B.txt record 3 field 1 (fixed options) holds 2, outside 0..1"},
      {"afternoon hours without afternoon classes", WorkingFile::B, 5, 2, 0,
       "B.txt record 5 field 2 (afternoon classes) holds 0, but DI.txt record 1 field 9 gives the afternoon 2 hours"},
      // A flag out of range narrows the range of the hours: the flag is named, not the hours.
      {"extension flag", WorkingFile::B, 2, 2, 777, "B.txt record 2 field 2 (morning extension) holds 777, outside 0..1"},
      {"records of the instructors table", WorkingFile::DI, 1, 12, 777,
       "DI.txt record 1 field 12 (records of the instructors table) holds 777, outside 0..200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    save();
    set(c.file, c.record, c.field, c.value);
    EXPECT_EQ(problem(), c.problem);
    for (const char* f : {"DI.txt", "B.txt"}) fs::remove(folder() / f);
  }
}

// A save for fewer days and classes leaves the later records of a larger one: never read, sound.
TEST_F(SavedSetCheckTest, FilesLongerThanTheSizesAreSound) {
  save({.days = 5,
        .morningHours = 6,
        .afternoonHours = 6,
        .morningClasses = 30,
        .afternoonClasses = 20,
        .instructors = 9});
  save();
  EXPECT_EQ(checkSavedSet(folder()).state, SavedSetCheck::State::Sound) << problem();
}

// A class of neither shift counts in DI.txt's afternoon classes and not in B.txt's: a save writes
// fewer afternoon classes in B.txt then, and the set is sound.
TEST_F(SavedSetCheckTest, FewerAfternoonClassesInBtxtAreSound) {
  save({.afternoonClasses = 3});
  set(WorkingFile::B, 5, 2, 2);
  EXPECT_EQ(checkSavedSet(folder()).state, SavedSetCheck::State::Sound) << problem();
}

// What the program writes into a cell: a whole number's digits at the left (a minus sign first
// when negative), blanks after them, or blanks only. Anything else, though it reads as a number,
// is a changed byte.
TEST_F(SavedSetCheckTest, CellsHoldNumbersAsTheProgramWritesThem) {
  struct Case {
    std::string text;
    std::string shown;  // as the problem shows it; empty when the cell is sound
  };
  const Case cases[] = {
      {"7", ""},         {"", ""},          {"0", ""},       {"12", ""},           {"500", ""},
      {"07", "07"},      {" 7", " 7"},      {"7 7", "7 7"},  {"7\x01", "7\\x01"}, {"-0", "-0"},
      {"+7", "+7"},      {"7.0", "7.0"},    {"7a", "7a"},    {std::string("0\0", 2), "0\\x00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    save({.instructors = 12});
    // Day 1, hour 2 of morning class 3, in V.txt and in L.txt alike.
    for (WorkingFile f : {WorkingFile::V, WorkingFile::L}) {
      WorkingFiles wf(program);
      tipcelule rec;
      wf.get(f, 2, rec);
      rec.setRaw(3, c.text);
      wf.put(f, 2, rec);
      wf.closeAll();
    }
    const SavedSetCheck check = checkSavedSet(folder());
    if (c.shown.empty())
      EXPECT_EQ(check.state, SavedSetCheck::State::Sound) << check.problem;
    else
      EXPECT_EQ(check.problem, "L.txt record 2 cell 3 holds \"" + c.shown + "\", not a number as the program writes one");
    for (const char* name : {"DI.txt", "B.txt", "L.txt", "V.txt"}) fs::remove(folder() / name);
  }
}

TEST_F(SavedSetCheckTest, SomethingElseUnderAFileNameIsNamed) {
  save();
  fs::remove(folder() / "X.txt");
  fs::create_directory(folder() / "X.txt");
  EXPECT_EQ(problem(), "X.txt in " + folder().string() +
                           " is not a regular file (a link, a folder or a pipe stands under its name): move it out of "
                           "the data folder and try again");
}

// A window's reading that undid a step left unfinished lets the folder go while the planner reads
// what was undone: a step of another window may run meanwhile. Then it reads the set again.
TEST_F(SavedSetCheckTest, WhatAPlaybackUndidIsToldWithTheFolderLetGo) {
  save();
  const fs::path l = folder() / "L.txt";
  const std::string before = test::bytesOfFile(l);
  { FileJournal left(folder(), {{"L.txt", before}}); }  // a step killed after it changed L.txt
  std::ofstream(l, std::ios::binary | std::ios::app) << "half written";
  std::vector<std::string> told;
  const auto reading = startReading(folder(), [&](const std::string& undone) {
    told.push_back(undone);
    EXPECT_TRUE(test::anotherCouldLock(folder())) << "the folder is held while the planner reads";
  });
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("It was undone"), std::string::npos) << told[0];
  EXPECT_EQ(reading->check().state, SavedSetCheck::State::Sound) << reading->check().problem;
  EXPECT_EQ(test::bytesOfFile(l), before);
  EXPECT_FALSE(test::anotherCouldLock(folder())) << "the set is read under the lock";
}

}  // namespace
}  // namespace kv
