#pragma once
// Small saved timetables written straight into the working files, and the window's text read
// back as lines of columns, so a page on the window and one on paper compare the same way.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/program.h"
#include "platform/printer.h"
#include "platform/scripted_screen.h"
#include "records/general_files.h"
#include "records/working_files.h"
#include "support/saved_sizes.h"
#include "support/temp_folder.h"

namespace kv::test {

struct SavedLayout {
  int days = 5;
  int morningHours = 2;
  int afternoonHours = 0;
  int extendedMorning = 0;
  int extendedAfternoon = 0;
  int morningClasses = 2;
  int afternoonClasses = 0;
  int instructors = 3;
};

class SavedFilesTest : public TempFolderTest {
 protected:
  void SetUp() override { program.folder = folder(); }

  // DI.txt record 1 and B.txt records 2 and 3 as a save of the construction leaves them.
  void saveLayout(const SavedLayout& l) {
    layout = l;
    WorkingFiles wf(program);
    wf.get(WorkingFile::DI, 1);
    const int fields[][2] = {{1, l.morningClasses + l.afternoonClasses},
                             {2, l.instructors},
                             {3, l.days},
                             {4, l.morningHours + l.afternoonHours},
                             {5, 0},
                             {7, 10},
                             {8, l.morningHours},
                             {9, l.afternoonHours},
                             {10, l.morningClasses},
                             {11, l.afternoonClasses},
                             {12, l.instructors}};
    for (const auto& f : fields) wf.recdi.setNumber(f[0], f[1]);
    wf.put(WorkingFile::DI, 1);
    const int flags[][2] = {
        {2, l.extendedMorning}, {3, l.extendedAfternoon}, {4, l.morningClasses}, {5, l.afternoonClasses}};
    for (const auto& f : flags) {
      wf.get(WorkingFile::B, f[0]);
      wf.recb.setNumber(2, f[1]);
      wf.put(WorkingFile::B, f[0]);
    }
    padSavedSet(wf);
    wf.closeAll();
  }

  GridShape shapeOf(WorkingFile f) const {
    const SavedLayout& l = layout;
    if (f == WorkingFile::V) return {l.days, l.morningHours + l.extendedMorning, l.morningClasses};
    if (f == WorkingFile::W) return {l.days, l.afternoonHours + l.extendedAfternoon, l.afternoonClasses};
    return {l.days, l.morningHours + l.afternoonHours, l.morningClasses + l.afternoonClasses};
  }

  // Writes the text of one cell (day, row of the file, column of the file), and of the same cell
  // in the whole-day file or the shift's file, as every step that writes a lesson does: the steps
  // that read the set refuse it when the two disagree.
  void cell(WorkingFile f, int day, int row, int column, const std::string& text) {
    writeCell(f, day, row, column, text);
    const SavedLayout& l = layout;
    const int afternoonFirst = l.morningHours - l.extendedAfternoon;  // whole-day row of W.txt row 0
    auto within = [](const GridShape& g, int r, int c) {
      return r >= 1 && r <= g.rowsPerDay && c >= 1 && c <= g.columns;
    };
    const GridShape whole = shapeOf(WorkingFile::L), v = shapeOf(WorkingFile::V), w = shapeOf(WorkingFile::W);
    if (f == WorkingFile::V && within(v, row, column) && within(whole, row, column)) {
      writeCell(WorkingFile::L, day, row, column, text);
    } else if (f == WorkingFile::W && within(w, row, column) && within(whole, afternoonFirst + row, l.morningClasses + column)) {
      writeCell(WorkingFile::L, day, afternoonFirst + row, l.morningClasses + column, text);
    } else if (f == WorkingFile::L && within(whole, row, column)) {
      if (within(v, row, column))
        writeCell(WorkingFile::V, day, row, column, text);
      else if (within(w, row - afternoonFirst, column - l.morningClasses))
        writeCell(WorkingFile::W, day, row - afternoonFirst, column - l.morningClasses, text);
    }
  }

  // Writes the text of one cell of one file only.
  void writeCell(WorkingFile f, int day, int row, int column, const std::string& text) {
    WorkingFiles wf(program);
    const CellPlace p = shapeOf(f).locate(day, row, column);
    tipcelule rec;
    wf.get(f, p.record, rec);
    rec.setText(p.field, text);
    wf.put(f, p.record, rec);
    wf.closeAll();
  }

  // Fills every record a grid file's shape covers with "0" cells, as a save does.
  void zeroGrid(WorkingFile f) {
    WorkingFiles wf(program);
    tipcelule rec;
    for (int k = 1; k <= 20; ++k) rec.setText(k, "0");
    for (long r = 1; r <= shapeOf(f).recordCount(); ++r) wf.put(f, r, rec);
    wf.closeAll();
  }

  // N.txt record i: instructor name, class name, instructor surname, subject.
  void names(int record, const std::string& instructor, const std::string& cls, const std::string& surname = "",
             const std::string& subject = "") {
    WorkingFiles wf(program);
    wf.get(WorkingFile::N, record);
    wf.recn.setText(1, instructor);
    wf.recn.setText(2, cls);
    wf.recn.setText(3, surname);
    wf.recn.setText(4, subject);
    wf.put(WorkingFile::N, record);
    wf.closeAll();
  }

  Program program;
  ScriptedScreen screen;
  RecordingPrinter printer;
  SavedLayout layout;
};

// The text printed on the window since its last clear, as lines of characters: every text at
// the column and line its position gives (the scripted screen's characters all have one width).
inline std::vector<std::string> windowLines(const ScriptedScreen& s) {
  std::vector<std::string> lines;
  const double cw = s.columnWidth(), lh = s.textHeight();
  for (const ScreenEvent& e : s.texts()) {
    const auto row = static_cast<std::size_t>(std::lround(e.y / lh));
    const auto col = static_cast<std::size_t>(std::lround(e.x / cw));
    if (lines.size() <= row) lines.resize(row + 1);
    std::string& l = lines[row];
    if (l.size() < col) l.resize(col, ' ');
    l.replace(col, std::min(e.text.size(), l.size() - col), e.text);
  }
  return lines;
}

// A line built of items at columns counted from 1.
inline std::string atColumns(const std::vector<std::pair<int, std::string>>& items) {
  std::string l;
  for (const auto& [column, text] : items) {
    if (static_cast<int>(l.size()) < column - 1) l.resize(static_cast<std::size_t>(column - 1), ' ');
    l += text;
  }
  return l;
}

inline std::string rule(int blanks, int underscores) {
  return std::string(static_cast<std::size_t>(blanks), ' ') + std::string(static_cast<std::size_t>(underscores), '_');
}

}  // namespace kv::test
