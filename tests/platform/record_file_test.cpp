/*
 * Checks files of fixed-length records, the table that hands out numbers for open files, and
 * arrays with declared bounds. Records count from 1, and a place never written reads as blanks of
 * the record length. File numbers also start at 1, which leaves 0 to report a failed open.
 */
#include "platform/record_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/bounded_array.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

class RecordFileTest : public ::testing::Test {
 protected:
  std::uintmax_t size(const char* name) { return std::filesystem::file_size(dir / name); }
  // Must stay declared before dir, which is initialised from its path.
  test::TempFolder temp;
  const std::filesystem::path dir = temp.path();
};

TEST_F(RecordFileTest, MissingFileIsCreatedEmptyAndReadsBlank) {
  RecordFile f;
  ASSERT_TRUE(f.open(dir / "DI.txt", 52));
  EXPECT_EQ(size("DI.txt"), 0u);
  EXPECT_EQ(f.get(1), std::string(52, ' '));
  // Asked after the read: reading a blank record must not add one to the file.
  EXPECT_EQ(f.recordCount(), 0);
}

TEST_F(RecordFileTest, ExistingFileIsNeverEmptied) {
  { std::ofstream(dir / "c.txt") << std::string(120, 'x'); }
  RecordFile f;
  ASSERT_TRUE(f.open(dir / "c.txt", 60));
  EXPECT_EQ(size("c.txt"), 120u);
  EXPECT_EQ(f.get(2), std::string(60, 'x'));
  EXPECT_EQ(f.get(3), std::string(60, ' ')) << "beyond the end reads blank";
}

TEST_F(RecordFileTest, WritesAreWholeRecordsAndGapsReadBlank) {
  RecordFile f;
  ASSERT_TRUE(f.open(dir / "ipze.txt", 1));
  // With records of one byte, writing the fifth makes the file five bytes long.
  ASSERT_TRUE(f.put(5, "Y"));
  EXPECT_EQ(size("ipze.txt"), 5u);
  for (long r = 1; r <= 4; ++r) EXPECT_EQ(f.get(r), " ");
  EXPECT_EQ(f.get(5), "Y");

  RecordFile g;
  ASSERT_TRUE(g.open(dir / "L.txt", 8));
  // Record 2 is written before record 1, and neither may spill into the other: two records of 8
  // bytes make 16.
  ASSERT_TRUE(g.put(2, "abcdefghijk"));  // cut at the record length
  ASSERT_TRUE(g.put(1, "12"));           // padded with blanks
  EXPECT_EQ(g.get(1), "12      ");
  EXPECT_EQ(g.get(2), "abcdefgh");
  EXPECT_EQ(size("L.txt"), 16u);
  EXPECT_FALSE(g.put(0, "x"));
}

// Nothing is closed or flushed between a write through one number and the read through the other,
// so a record held back in memory by either opening would fail here.
TEST_F(RecordFileTest, TwoOpeningsSeeEachOthersWritesAtOnce) {
  FileTable files;
  int a = files.open(dir / "V.txt", 80);
  int b = files.open(dir / "V.txt", 80);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  EXPECT_NE(a, b);
  ASSERT_TRUE(files.file(a).put(3, "7   -5  "));
  EXPECT_EQ(files.file(b).get(3).substr(0, 8), "7   -5  ");
  ASSERT_TRUE(files.file(b).put(3, "new"));
  EXPECT_EQ(files.file(a).get(3).substr(0, 3), "new");
}

TEST_F(RecordFileTest, FileNumbersAreReusedAndCloseAllClosesEvery) {
  FileTable files;
  int a = files.open(dir / "B.txt", 12);
  int b = files.open(dir / "N.txt", 48);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  files.close(a);
  EXPECT_FALSE(files.isOpen(a));
  EXPECT_EQ(files.open(dir / "X.txt", 80), 1) << "the lowest free number";
  files.closeAll();
  EXPECT_EQ(files.openCount(), 0u);
  EXPECT_THROW(files.file(b), std::out_of_range);
}

// A missing file is created on opening, but a missing folder is not.
TEST_F(RecordFileTest, OpenFailureIsReported) {
  FileTable files;
  EXPECT_EQ(files.open(dir / "missing-folder" / "L.txt", 80), 0);
  EXPECT_NE(files.lastError().find("missing-folder"), std::string::npos);
}

// Both bounds belong to the array, and dimensions count from 0: hi(1) is the 81 of the second
// pair.
TEST(BoundedArray, IndexesFromTheLowerBoundAndFaultsOutside) {
  Array2<int> a("optzi1", {{{0, 15}, {0, 81}}});
  a(15, 81) = 7;
  a(0, 0) = 1;
  EXPECT_EQ(a(15, 81), 7);
  EXPECT_EQ(a.lo(1), 0);
  EXPECT_EQ(a.hi(1), 81);
  EXPECT_TRUE(a.inBounds(3, 4));
  EXPECT_FALSE(a.inBounds(16, 0));
  EXPECT_THROW(
      {
        try {
          a(16, 3) = 1;
        } catch (const BoundsError& e) {
          // The message must name the array and the faulty index; the error is then thrown on, so
          // that the outer check still sees its type.
          EXPECT_NE(std::string(e.what()).find("optzi1"), std::string::npos) << e.what();
          EXPECT_NE(std::string(e.what()).find("16"), std::string::npos) << e.what();
          throw;
        }
      },
      BoundsError);
  Array1<int> b("numecolective", {{{1, 80}}});
  EXPECT_THROW(b(0), BoundsError);
  EXPECT_NO_THROW(b(80));
}

}  // namespace
}  // namespace kv
