#include <gtest/gtest.h>

#include <QLabel>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/qt/pdf_printer.h"
#include "platform/qt/window_print.h"
#include "support/full_disk.h"
#include "support/qt/pdf_text.h"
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

// The two ways a print is made, a document of lines and the image of a window, share how its
// file is made and written.
struct Printed {
  std::filesystem::path file;  // empty when nothing was printed
  std::string error;
  std::string thrown;
};
struct PrintWay {
  const char* name;
  const char* fileName;
  bool throws;  // a failure is thrown too
  std::function<Printed(const std::filesystem::path& folder)> print;
};
const PrintWay kPrintWays[] = {
    {"a document", "orar", true,
     [](const std::filesystem::path& folder) {
       PdfPrinter p(folder, "orar");
       p.print({"SHOW TIMETABLE"});
       Printed r;
       try {
         p.endDoc();
       } catch (const std::runtime_error& e) {
         r.thrown = e.what();
       }
       EXPECT_LE(p.written().size(), 1u);
       if (!p.written().empty()) r.file = p.written()[0];
       r.error = p.error();
       return r;
     }},
    {"the image of a window", "chart", false,
     [](const std::filesystem::path& folder) {
       QLabel window("SCHEME");
       window.resize(300, 200);
       Printed r;
       r.file = printWindowImage(window, folder, "chart", &r.error);
       return r;
     }},
};

std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A name of the print folder where anything stands is taken, a link too (even one to nothing):
// the print is never written through it.
TEST(PrintFile, ANameWhereALinkStandsIsPassedOver) {
  for (const PrintWay& way : kPrintWays) {
    SCOPED_TRACE(way.name);
    test::TempFolder temp, outside;
    const std::filesystem::path& dir = temp.path();
    const std::string name = way.fileName;
    std::filesystem::create_directories(dir / "print");
    std::filesystem::create_symlink(outside.path() / "made.pdf", dir / "print" / (name + "-1.pdf"));
    std::ofstream(outside.path() / "notes.txt") << "notes";
    std::filesystem::create_symlink(outside.path() / "notes.txt", dir / "print" / (name + "-2.pdf"));
    const Printed printed = way.print(dir);
    EXPECT_EQ(printed.error, "");
    EXPECT_EQ(printed.file, dir / "print" / (name + "-3.pdf"));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(printed.file)));
    EXPECT_FALSE(std::filesystem::exists(outside.path() / "made.pdf"));
    EXPECT_EQ(bytesOf(outside.path() / "notes.txt"), "notes");
  }
}

// A print that cannot be written whole (a full disk) is not passed off as printed: it says why,
// a document throws so that its window tells the planner, and no cut file stays under its name.
TEST(PrintFile, APrintThatCannotBeWrittenWholeSaysSoAndLeavesNoFile) {
  for (const PrintWay& way : kPrintWays) {
    SCOPED_TRACE(way.name);
    test::TempFolder temp;
    const std::filesystem::path print = temp.path() / "print";
    const std::filesystem::path first = print / (std::string(way.fileName) + "-1.pdf");
    Printed printed;
    {
      test::FullDisk full(512);
      printed = way.print(temp.path());
    }
    EXPECT_EQ(printed.file, std::filesystem::path());
    EXPECT_EQ(printed.error, "The document was not printed: the file " + first.string() +
                                 " could not be written whole (" + std::strerror(EFBIG) +
                                 "), so it was removed. Print the document again once the disk can take it.");
    EXPECT_EQ(printed.thrown, way.throws ? printed.error : "");
    EXPECT_TRUE(std::filesystem::is_empty(print));
    // With room again, the print takes the first number, whole.
    printed = way.print(temp.path());
    EXPECT_EQ(printed.error, "");
    EXPECT_EQ(printed.file, first);
    const std::string bytes = bytesOf(first);
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    EXPECT_NE(bytes.find("%%EOF", bytes.size() - 8), std::string::npos);
  }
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

using Lines = std::vector<std::string>;

Lines numbered(const std::string& what, int count) {
  Lines out;
  for (int i = 1; i <= count; ++i) out.push_back(what + " row" + std::to_string(i));
  return out;
}

// Prints the sheets one after another on a sheet of `lines` by `width`, each started with a new
// page, and returns the PDF written.
std::filesystem::path printSheets(const std::filesystem::path& folder, const std::vector<Lines>& sheets, double lines,
                                  double width) {
  PdfPrinter p(folder, "sheets");
  p.setSheet(lines, width);
  for (std::size_t n = 0; n < sheets.size(); ++n) {
    if (n > 0) p.newPage();
    for (const std::string& l : sheets[n]) p.print({l});
  }
  p.endDoc();
  EXPECT_EQ(p.written().size(), 1u) << p.error();
  return p.written().empty() ? std::filesystem::path() : p.written().back();
}

// Each sheet the document starts is one page, whole: the answered size, one that runs past the
// answered lines and one past the answered width (both shrunk to fit), and a sheet with nothing
// to print, which takes no paper. Every word stays inside the margins.
TEST(PdfPrinter, EverySheetIsOnePageWhateverItHolds) {
  if (!test::havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  test::TempFolder temp;
  Lines wide = numbered("third", 5);
  wide.push_back(std::string(100, 'w') + " END");
  // A hundred lines take more than a page in the printer's own font.
  const std::vector<Lines> sheets = {numbered("first", 100), numbered("second", 130), {"", "", ""}, wide};
  const std::filesystem::path pdf = printSheets(temp.path(), sheets, 100, 60);
  const std::vector<Lines> pages = test::pdfPageLines(pdf);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(test::wordsOf(pages[0]), test::wordsOf(sheets[0]));
  EXPECT_EQ(test::wordsOf(pages[1]), test::wordsOf(sheets[1]));
  EXPECT_EQ(test::wordsOf(pages[2]), test::wordsOf(sheets[3]));
  const double margin = PdfPrinter::kMarginMm / 25.4 * 72;
  for (const test::PdfPage& page : test::textBoxes(pdf))
    for (const test::TextBox& w : page.words) {
      EXPECT_GE(w.xMin, margin - 0.5) << w.word;
      EXPECT_GE(w.yMin, margin - 0.5) << w.word;
      EXPECT_LE(w.xMax, page.width - margin + 0.5) << w.word;
      EXPECT_LE(w.yMax, page.height - margin + 0.5) << w.word;
    }
}

// Whatever the planner answered, each sheet is one page holding all its words: a sheet of
// astronomic size, a negative count of lines (each sheet as large as the largest needs), a
// fraction.
TEST(PdfPrinter, AnySheetAnsweredGivesPagesHoldingTheirText) {
  if (!test::havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  test::TempFolder temp;
  struct SheetCase {
    double lines, width;
  };
  const SheetCase cases[] = {{1e300, 1e300}, {-3, 150}, {-1e300, 1e300}, {80.5, 150.75}, {1, 1}};
  const std::vector<Lines> sheets = {numbered("first", 12), numbered("second", 30)};
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " x " + std::to_string(c.width));
    const std::vector<Lines> pages = test::pdfPageLines(printSheets(temp.path(), sheets, c.lines, c.width));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(test::wordsOf(pages[0]), test::wordsOf(sheets[0]));
    EXPECT_EQ(test::wordsOf(pages[1]), test::wordsOf(sheets[1]));
  }
}

// The answered lines and width set the size of the text: twice the lines, half the height of a
// line; a sheet wider than high turns the page sideways, one higher than wide keeps it upright.
// The text of a sheet that holds less than it could keeps the sheet's size.
TEST(PdfPrinter, TheSheetSetsTheSizeOfTheTextAndTheWayThePageTurns) {
  if (!test::havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  test::TempFolder temp;
  struct SheetCase {
    double lines, width;
    bool sideways;
  };
  const SheetCase cases[] = {{40, 30, false}, {80, 30, false}, {20, 200, true}, {100, 30, false}};
  std::vector<double> heights;
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " x " + std::to_string(c.width));
    const std::vector<test::PdfPage> pages =
        test::textBoxes(printSheets(temp.path(), {numbered("line", 10)}, c.lines, c.width));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].width > pages[0].height, c.sideways);
    ASSERT_FALSE(pages[0].words.empty());
    // The pitch of the lines: from the first line to the tenth.
    heights.push_back((pages[0].words.back().yMin - pages[0].words.front().yMin) / 9);
  }
  EXPECT_NEAR(heights[1] / heights[0], 0.5, 0.02);
  // Lines of 30 characters upright: the lines decide the size, not the width.
  EXPECT_NEAR(heights[3] / heights[0], 0.4, 0.02);
}

// A document that names no sheet runs on to a new page wherever a page is full: every line once,
// in order, every page but the last as full as the others.
TEST(PdfPrinter, WithoutASheetTheLinesRunOnOverThePages) {
  if (!test::havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  test::TempFolder temp;
  PdfPrinter p(temp.path(), "long");
  const Lines lines = numbered("line", 300);
  for (const std::string& l : lines) p.print({l});
  p.endDoc();
  ASSERT_EQ(p.written().size(), 1u) << p.error();
  const std::vector<Lines> pages = test::pdfPageLines(p.written()[0]);
  ASSERT_GE(pages.size(), 3u);
  std::vector<std::string> all;
  std::vector<std::size_t> perPage;
  for (const Lines& page : pages) {
    const std::vector<std::string> w = test::wordsOf(page);
    all.insert(all.end(), w.begin(), w.end());
    perPage.push_back(w.size());
  }
  EXPECT_EQ(all, test::wordsOf(lines));
  for (std::size_t n = 1; n + 1 < perPage.size(); ++n) EXPECT_EQ(perPage[n], perPage[0]);
}

}  // namespace
}  // namespace kv
