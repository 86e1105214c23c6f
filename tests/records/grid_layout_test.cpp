/*
 * Checks the arithmetic that spreads a wide table row over several records of 20 fields each. The
 * number of columns fixes how many records, or blocks, a row takes, and both shapes build on that
 * count to turn a cell into a record and a field, counted from 1.
 */
#include "records/grid_layout.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// The count is the columns divided by 20, rounded up and held between 1 and 8: 41 columns need 3
// blocks, none still takes 1, and 300 stops at 8.
TEST(Blocks, TwentyClassesARecordUpToEightRecords) {
  struct Case {
    int columns, blocks;
  } cases[] = {{0, 1},  {1, 1},  {20, 1}, {21, 2},  {40, 2},  {41, 3},  {45, 3}, {60, 3},
               {61, 4}, {80, 4}, {81, 5}, {140, 7}, {141, 8}, {160, 8}, {300, 8}};
  for (const Case& c : cases) EXPECT_EQ(blocksForColumns(c.columns), c.blocks) << c.columns;
}

// Rows run on through the days. With 6 rows a day, day 2 row 3 is the 9th row; 8 rows of 3 records
// precede it, and column 45 falls in the third block, giving record 27, field 5.
TEST(GridShape, RecordAndFieldOfACell) {
  struct Case {
    GridShape shape;
    int day, row, column;
    CellPlace place;
  } cases[] = {
      // 45 classes, 5 days of 6 rows: three records a row.
      {{5, 6, 45}, 2, 3, 45, {27, 5}}, {{5, 6, 45}, 1, 1, 1, {1, 1}},  {{5, 6, 45}, 5, 6, 41, {90, 1}},
      {{1, 1, 80}, 1, 1, 41, {3, 1}},  {{1, 1, 80}, 1, 1, 62, {4, 2}}, {{1, 1, 80}, 1, 1, 80, {4, 20}},
      {{2, 7, 20}, 2, 1, 20, {8, 20}}, {{2, 7, 21}, 1, 2, 21, {4, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.shape.locate(c.day, c.row, c.column), c.place)
        << c.shape.columns << " classes, day " << c.day << " row " << c.row << " column " << c.column;
    // Going through the row's position must reach the same place as locating the cell directly.
    EXPECT_EQ(c.shape.atPosition(c.shape.position(c.day, c.row), c.column), c.place);
  }
  EXPECT_EQ((GridShape{5, 6, 45}).recordCount(), 90);
  EXPECT_EQ((GridShape{5, 6, 0}).recordCount(), 30);
}

TEST(HoursShape, RecordAndFieldOfAnInstructorsClass) {
  struct Case {
    HoursShape shape;
    int instructor, column;
    CellPlace place;
  } cases[] = {
      {{12, 30}, 7, 1, {13, 1}},                              // 30 morning classes: block 0 of instructor 7
      {{12, 30}, 7, 21, {14, 1}},                             // its block 1 holds classes 21 to 30
      {{12, 12}, 7, 12, {7, 12}},                             // 12 afternoon classes, one record a row
      {{12, 42}, 12, 42, {36, 2}}, {{5, 25}, 3, 28, {6, 8}},  // column 28 of Y.txt (class 40 after 12 morning classes)
  };
  // The last case asks for column 28 of a shape with 25: its two blocks have room for 40, so the
  // place is still record 6, field 8.
  for (const Case& c : cases) EXPECT_EQ(c.shape.locate(c.instructor, c.column), c.place);
  EXPECT_EQ((HoursShape{12, 30}).recordCount(), 24);
  EXPECT_EQ((HoursShape{12, 12}).recordCount(), 12);
  EXPECT_EQ((HoursShape{12, 42}).recordCount(), 36);
  EXPECT_EQ((HoursShape{12, 0}).recordCount(), 12);
}

}  // namespace
}  // namespace kv
