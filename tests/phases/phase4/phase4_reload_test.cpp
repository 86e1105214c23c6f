// The reload of L.txt into the options: records per row by the number of classes, the first
// record's 20 cells always taken, the later ones up to the last class, a short file, and the
// saved row count in place of the loaded one.

#include "phases/phase4/phase4_reload.h"

#include <gtest/gtest.h>

#include "platform/scripted_screen.h"
#include "records/working_files.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

// What the test file holds at (day, row, column of the row).
int code(int d, int h, int column) { return d * 1000 + h * 100 + column; }

class Reload : public test::TempFolderTest {
 protected:
  // Writes `days` x `rows` rows of `blocks` records, every one of the 20 cells of each filled.
  void writeL(int days, int rows, int blocks) {
    Program p;
    p.folder = folder();
    WorkingFiles wf(p);
    long r = 0;
    for (int d = 1; d <= days; ++d)
      for (int h = 1; h <= rows; ++h)
        for (int b = 0; b < blocks; ++b) {
          for (int k = 1; k <= 20; ++k) wf.scrierel(k, code(d, h, b * 20 + k));
          wf.put(WorkingFile::L, ++r);
        }
    p.files.closeAll();
  }
  void writeSavedRows(int rows) {
    Program p;
    p.folder = folder();
    WorkingFiles wf(p);
    wf.recdi.setNumber(4, rows);
    wf.put(WorkingFile::DI, 1);
    p.files.closeAll();
  }
};

constexpr Integer kUntouched = 7777;

TEST_F(Reload, RecordsPerRowFollowTheClasses) {
  struct Case {
    int classes;
    int blocks;    // records per row in the file
    int lastRead;  // the last column that the reload takes
  };
  const Case cases[] = {{5, 1, 20}, {20, 1, 20}, {21, 2, 21}, {25, 2, 25}, {40, 2, 40}, {41, 3, 41}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classes);
    std::filesystem::remove(folder() / "L.txt");
    writeL(2, 3, c.blocks);
    Program p;
    p.folder = folder();
    p.data.nrzile = 2;
    p.data.nrcolective = static_cast<Integer>(c.classes);
    for (int d = 1; d <= 2; ++d) p.data.optzi(d).fill(kUntouched);
    WorkingFiles wf(p);
    ReloadedTable table;
    reloadSavedTimetable(wf, p.data, 3, table);
    p.files.closeAll();
    for (int d = 1; d <= 2; ++d)
      for (int h = 1; h <= 3; ++h)
        for (int col = 1; col <= 60; ++col)
          EXPECT_EQ(p.data.optzi(d)(h, col), col <= c.lastRead ? code(d, h, col) : kUntouched)
              << "day " << d << " row " << h << " column " << col;
    // Rows past the saved ones keep their options.
    EXPECT_EQ(p.data.optzi(1)(4, 1), kUntouched);
  }
}

TEST_F(Reload, SavedZerosReplaceOptionsAndAShortFileReadsEmpty) {
  writeL(1, 1, 1);  // only day 1 row 1
  Program p;
  p.folder = folder();
  p.data.nrzile = 2;
  p.data.nrcolective = 3;
  p.data.optzi(1)(2, 1) = 500;
  p.data.optzi(2)(1, 2) = 17;
  WorkingFiles wf(p);
  ReloadedTable table;
  reloadSavedTimetable(wf, p.data, 2, table);
  p.files.closeAll();
  EXPECT_EQ(p.data.optzi(1)(1, 1), code(1, 1, 1));
  EXPECT_EQ(p.data.optzi(1)(2, 1), 0);
  EXPECT_EQ(p.data.optzi(2)(1, 2), 0);
}

TEST_F(Reload, TableByInstructorAndTheTwoDisplays) {
  Program p;
  p.folder = folder();
  {
    WorkingFiles wf(p);
    // Day 1: row 1 instructor 2 in class 1, row 2 instructor 2 in class 3; day 2 row 1: 500.
    const int cells[4][3] = {{2, 0, 0}, {0, 0, 2}, {500, 0, 0}, {0, 0, 0}};
    for (int r = 0; r < 4; ++r) {
      for (int k = 1; k <= 20; ++k) wf.scrierel(k, k <= 3 ? cells[r][k - 1] : 0);
      wf.put(WorkingFile::L, r + 1);
    }
    p.files.closeAll();
  }
  p.data.nrzile = 2;
  p.data.nrcolective = 3;
  p.data.nrinstructori = 2;
  WorkingFiles wf(p);
  ReloadedTable table;
  reloadSavedTimetable(wf, p.data, 2, table);
  p.files.closeAll();
  EXPECT_EQ(table.tabelreincarcat(1, 2), 1);
  EXPECT_EQ(table.tabelreincarcat(2, 2), 3);
  EXPECT_EQ(table.tabelreincarcat(3, 2), 0);

  Phase4Run run;
  run.savedRows = 2;
  ScriptedScreen screen;
  screen.answers({"9", "g"});
  EXPECT_EQ(askContinuation(p.data, table, run, screen), Continuation::GoOn) << "9 at the first question does nothing";
  EXPECT_EQ(run.raspunscontinuare, "g");
  ASSERT_EQ(screen.asked.size(), 2u);
  for (const auto& q : screen.asked) {
    EXPECT_EQ(q.prompt, "Continuati orarul inceput ? (d / n )");
    EXPECT_EQ(q.defaultAnswer, "d");
    EXPECT_EQ(q.x, 9000);
    EXPECT_EQ(q.y, 8000);
  }
  // After the clear: Monday's rows, every class printed.
  const std::vector<std::string> lines = screen.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], " 2  0  0 ");
  EXPECT_EQ(lines[1], " 0  0  2 ");

  ScriptedScreen nine;
  nine.answers({"d", "9"});
  EXPECT_EQ(askContinuation(p.data, table, run, nine), Continuation::EndProgram);
}

// A morning with its extension row and no afternoon: the chain counts one row more than the
// save wrote; the reload takes the saved count.
TEST_F(Reload, RowsComeFromTheSavedSizes) {
  Program p;
  p.folder = folder();
  p.data.nrorezi = 6;
  EXPECT_EQ(savedHourRows(p), 6) << "no DI.txt: the loaded rows";
  writeSavedRows(5);
  EXPECT_EQ(savedHourRows(p), 5);
  writeSavedRows(0);
  EXPECT_EQ(savedHourRows(p), 6) << "no row count saved";
  writeSavedRows(16);
  EXPECT_EQ(savedHourRows(p), 6) << "beyond the capacity";
}

}  // namespace
}  // namespace kv
