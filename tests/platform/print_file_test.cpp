// A print is told printed only once its file is whole on the disk: a power cut after the planner
// was told must not leave part of the document, or none, where the print is said to be.

#include "platform/print_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/write_points.h"
#include "support/file_digests.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

TEST(PrintFile, IsFlushedWholeBeforeItIsToldPrinted) {
  test::TempFolder data;
  const std::string pdf = "%PDF-1.4\n" + std::string(70000, 'x') + "\n%%EOF\n";
  struct Flush {
    std::string file, bytes;
  };
  std::vector<Flush> flushes;
  watchWritePoints(
      [&](long point, const char* what) {
        if (point == 0) flushes.push_back({what, test::bytesOfFile(what)});
      },
      true);
  const PrintFile printed = writePrintFile(data.path(), "classes", pdf);
  watchWritePoints(nullptr);
  ASSERT_EQ(printed.error, "");
  EXPECT_EQ(printed.path, data.path() / "print" / "classes-1.pdf");
  const auto flushed =
      std::find_if(flushes.begin(), flushes.end(), [&](const Flush& f) { return f.file == printed.path.string(); });
  ASSERT_NE(flushed, flushes.end()) << "the file flushed before the print is told";
  EXPECT_TRUE(flushed->bytes == pdf) << "flushed whole: " << flushed->bytes.size() << " bytes";
}

}  // namespace
}  // namespace kv
