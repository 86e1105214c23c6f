// The test helper that lists the cells in which two data folders differ, by each working file's
// record layout.

#include "support/changed_cells.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

TEST(ChangedCells, NamesTheFieldsOfEachLayoutThatDiffer) {
  test::TempFolder a, b;
  // DI.txt: fields of 6, 4 x 10, 6. Field 1 and field 12 of record 2 differ.
  const std::string di(52, ' ');
  std::string di2 = di;
  di2[0] = '5';
  di2[51] = '1';
  write(a.path() / "DI.txt", di + di);
  write(b.path() / "DI.txt", di + di2);
  // V.txt: cell 20 of record 1 differs, and record 2 is missing on one side but blank: no change.
  const std::string v(80, ' ');
  std::string v2 = v;
  v2[76] = '7';
  write(a.path() / "V.txt", v + v);
  write(b.path() / "V.txt", v2);
  // L.txt: a record that one side lacks, holding a code.
  write(a.path() / "L.txt", v);
  write(b.path() / "L.txt", v + v2);
  write(a.path() / "X.txt", v);
  write(b.path() / "X.txt", v);
  const std::vector<test::ChangedCell> cells = test::changedCells(a.path(), b.path());
  EXPECT_EQ(test::cellNames(cells),
            (std::vector<std::string>{"DI.txt 2 1", "DI.txt 2 12", "L.txt 2 20", "V.txt 1 20"}));
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[0].before, "      ");
  EXPECT_EQ(cells[0].after, "5     ");
  EXPECT_EQ(cells[3].after, "7   ");
  EXPECT_TRUE(test::changedCells(a.path(), a.path()).empty());
}

}  // namespace
}  // namespace kv
