// Bytes of a saved timetable flipped one bit at a time, each flip on a copy of its own. A flip in
// a cell of V.txt or W.txt, or in a cell of L.txt that one of them holds as well, is refused by
// the check every reader makes, naming the file, the record and the cell, unless the cell still
// reads what it read (a "0" that became a blank). A cell of L.txt no shift's file holds (an hour
// outside its class's shift) may become another cell code unseen. A flip in the sizes of DI.txt
// and B.txt is refused naming the file, or changes only what a save may write as well.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include "records/general_files.h"
#include "records/saved_set_check.h"
#include "records/working_files.h"
#include "support/file_digests.h"
#include "support/sample_runs.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

SavedSizes sizesOf(const fs::path& folder) {
  Program program;
  program.folder = folder;
  WorkingFiles wf(program);
  const SavedSizes s = readSavedSizes(wf);
  program.files.closeAll();
  return s;
}

bool isCellCode(double v, int instructors) {
  return v == 0 || (v >= 1 && v <= instructors) || (v >= 201 && v <= 500);
}

// Flips bit `bit` of byte `at` of the file, runs the check, and puts the byte back.
SavedSetCheck withFlip(const fs::path& file, std::string& bytes, std::size_t at, int bit) {
  const char was = bytes[at];
  bytes[at] = static_cast<char>(was ^ (1 << bit));
  writeBytes(file, bytes);
  const SavedSetCheck check = checkSavedSet(file.parent_path());
  bytes[at] = was;
  return check;
}

class SavedSetFuzz : public ::testing::TestWithParam<std::string> {};

TEST_P(SavedSetFuzz, AFlippedBitInATimetableCellIsRefusedOrReadsTheSame) {
  test::TempFolder folder;
  test::copyPhase1Folder(GetParam(), 5, folder.path());
  const fs::path f = folder.path();
  const SavedSizes s = sizesOf(f);
  ASSERT_EQ(checkSavedSet(f).state, SavedSetCheck::State::Sound);

  // The cells of L.txt that a shift's file holds as well.
  std::set<std::pair<long, int>> mirrored;
  for (Shift shift : {Shift::Morning, Shift::Afternoon}) {
    const GridShape g = s.grid(shift);
    for (int day = 1; day <= g.days; ++day)
      for (int row = 1; row <= g.rowsPerDay; ++row) {
        const int whole = s.wholeDayRow(shift, row);
        if (whole < 1 || whole > s.rowsPerDay) continue;
        for (int c = 1; c <= g.columns; ++c) {
          const CellPlace p = s.grid(WorkingFile::L).locate(day, whole, s.wholeDayClass(shift, c));
          mirrored.insert({p.record, p.field});
        }
      }
  }

  int flips = 0, refused = 0, unseen = 0, nth = 0;
  for (WorkingFile which : {WorkingFile::L, WorkingFile::V, WorkingFile::W}) {
    const char* name = workingFileInfo(which).name;
    const fs::path file = f / name;
    std::string bytes = test::bytesOfFile(file);
    const GridShape g = s.grid(which);
    const int nb = g.blocks();
    // Every twelfth cell of the file's classes (of all the files in turn), each of its bytes,
    // each of its bits.
    for (long r = 1; r <= g.recordCount(); ++r)
      for (int cell = 1; cell <= kCellsPerRecord; ++cell) {
        if (static_cast<int>((r - 1) % nb) * kCellsPerRecord + cell > g.columns || nth++ % 12 != 0) continue;
        const std::size_t start = static_cast<std::size_t>((r - 1) * tipcelule::length + tipcelule::offset(cell));
        const double was = fieldValue(std::string_view(bytes).substr(start, 4));
        const std::string where = std::string(name) + " record " + std::to_string(r) + " cell " + std::to_string(cell);
        for (std::size_t at = start; at < start + 4; ++at)
          for (int bit = 0; bit < 8; ++bit) {
            const char flipped = static_cast<char>(bytes[at] ^ (1 << bit));
            std::string text = bytes.substr(start, 4);
            text[at - start] = flipped;
            const SavedSetCheck check = withFlip(file, bytes, at, bit);
            ++flips;
            SCOPED_TRACE(where + " as \"" + text + "\"");
            if (check.damaged()) {
              ++refused;
              EXPECT_NE(check.problem.find(where), std::string::npos) << check.problem;
              continue;
            }
            const double now = fieldValue(text);
            if (now == was) continue;
            const bool lOnly = which == WorkingFile::L && !mirrored.count({r, cell});
            EXPECT_TRUE(lOnly && isCellCode(now, s.instructors)) << "accepted, reading " << now << " for " << was;
            ++unseen;
          }
      }
    writeBytes(file, bytes);
  }
  std::printf("%s: %d flips, %d refused, %d unseen in cells of L.txt alone\n", GetParam().c_str(), flips, refused,
              unseen);
  EXPECT_EQ(checkSavedSet(f).state, SavedSetCheck::State::Sound) << "every byte put back";
}

// What a flip of DI.txt record 1 or of B.txt records 2 to 5 (field 2) may change unrefused: what
// no step reads (DI.txt fields 5 and 7), the groups (the records past the count hold what an earlier
// save left), fewer days (a smaller save leaves the records of a larger one), fewer records of
// the instructors table, fewer afternoon classes in B.txt (a class of neither shift).
bool mayChangeUnseen(const SavedSizes& was, const SavedSizes& now) {
  SavedSizes a = was, b = now;
  for (SavedSizes* z : {&a, &b}) z->listLength = z->groups = 0;
  if (b.days < a.days) b.days = a.days;
  if (b.instructorRecords < a.instructorRecords) b.instructorRecords = a.instructorRecords;
  if (b.afternoonClassCount < a.afternoonClassCount && b.afternoonClassCount > 0)
    b.afternoonClassCount = a.afternoonClassCount;
  auto fields = [](const SavedSizes& z) {
    return std::array{z.classes,       z.instructors,    z.days,           z.rowsPerDay,        z.morningHours,
                      z.afternoonHours, z.morningClasses, z.otherClasses,  z.instructorRecords, z.extendedMorning,
                      z.extendedAfternoon, z.morningClassCount, z.afternoonClassCount};
  };
  return fields(a) == fields(b);
}

TEST_P(SavedSetFuzz, AFlippedBitInTheSizesIsRefusedOrChangesWhatASaveMayWriteToo) {
  test::TempFolder folder;
  test::copyPhase1Folder(GetParam(), 5, folder.path());
  const fs::path f = folder.path();
  const SavedSizes was = sizesOf(f);
  int flips = 0, refused = 0;
  struct Range {
    const char* file;
    std::size_t from, to;
  } ranges[] = {{"DI.txt", 0, tipdi::length}, {"B.txt", tipb::length, 5 * tipb::length}};
  for (const Range& range : ranges) {
    const fs::path file = f / range.file;
    std::string bytes = test::bytesOfFile(file);
    for (std::size_t at = range.from; at < range.to; ++at) {
      // B.txt: field 2 of records 2 to 5 only (field 1 holds fixed options).
      if (std::string(range.file) == "B.txt" && at % tipb::length < static_cast<std::size_t>(tipb::offset(2))) continue;
      for (int bit = 0; bit < 8; ++bit) {
        const SavedSetCheck check = withFlip(file, bytes, at, bit);
        ++flips;
        SCOPED_TRACE(std::string(range.file) + " byte " + std::to_string(at) + " bit " + std::to_string(bit));
        if (check.damaged()) {
          ++refused;
          EXPECT_NE(check.problem.find(range.file), std::string::npos) << check.problem;
          continue;
        }
        // Read the flipped sizes as the readers do.
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
        writeBytes(file, bytes);
        const SavedSizes now = sizesOf(f);
        bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
        EXPECT_TRUE(mayChangeUnseen(was, now));
      }
    }
    writeBytes(file, bytes);
  }
  std::printf("%s: %d flips of the sizes, %d refused\n", GetParam().c_str(), flips, refused);
  EXPECT_EQ(checkSavedSet(f).state, SavedSetCheck::State::Sound) << "every byte put back";
}

// The small sample, and a school with an extended afternoon, whose shift file's first row is a
// row of the morning in L.txt.
INSTANTIATE_TEST_SUITE_P(Schools, SavedSetFuzz, ::testing::Values("small", "small-afternoon-extended"),
                         [](const auto& info) { return std::string(info.param == "small" ? "small" : "extended"); });

}  // namespace
}  // namespace kv
