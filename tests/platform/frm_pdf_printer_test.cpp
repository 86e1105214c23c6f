#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/qt/pdf_printer.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

TEST(PdfPrinter, EachDocumentLandsInPrintFolderWithoutOverwriting) {
  test::TempFolder temp;
  const std::filesystem::path& dir = temp.path();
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
}

TEST(PdfPrinter, AWideLineStillFitsTheWidthOfThePage) {
  if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
  test::TempFolder temp;
  const std::filesystem::path& dir = temp.path();
  PdfPrinter p(dir, "wide");
  std::string line;
  for (int i = 1; i <= 20; ++i) line += "column" + std::to_string(100 + i) + " ";
  line += "END";
  p.print({line});
  p.endDoc();
  ASSERT_EQ(p.written().size(), 1u) << p.error();
  auto text = dir / "wide.txt";
  std::string cmd = "pdftotext -layout '" + p.written()[0].string() + "' '" + text.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(text);
  std::string got((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(got.find("column120 END"), std::string::npos) << got;
}

}  // namespace
}  // namespace kv
