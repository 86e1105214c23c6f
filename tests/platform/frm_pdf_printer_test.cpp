#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/qt/pdf_printer.h"

namespace kv {
namespace {

TEST(PdfPrinter, EachDocumentLandsInPrintFolderWithoutOverwriting) {
  auto dir = std::filesystem::temp_directory_path() / "kv-pdf-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  PdfPrinter p(dir, "orar");
  p.print({"SHOW TIMETABLE", tab(30), 7});
  p.newPage();
  p.print({"second page"});
  p.endDoc();
  p.print({"again"});
  p.endDoc();
  ASSERT_EQ(p.written().size(), 2u) << p.error();
  EXPECT_EQ(p.written()[0], dir / "print" / "orar-1.pdf");
  EXPECT_EQ(p.written()[1], dir / "print" / "orar-2.pdf");
  std::ifstream in(p.written()[0], std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kv
