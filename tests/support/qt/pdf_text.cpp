/*
 * The pdftotext program writes its result beside the PDF, as .txt for laid-out lines or .html for
 * word boxes, and that output is parsed back into pages. A run of the tool that fails is recorded
 * as a test failure, and parsing still goes on with what the output file gives. Callers can ask
 * first whether the tool is there.
 */
#include "support/qt/pdf_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "support/file_digests.h"

namespace kv::test {

std::vector<std::string> wordsOf(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    std::istringstream in(l);
    // Extraction splits at whitespace, so runs of blanks and empty lines add no words.
    for (std::string w; in >> w;) out.push_back(w);
  }
  return out;
}

bool havePdfToText() { return std::system("command -v pdftotext > /dev/null 2>&1") == 0; }

std::vector<std::vector<std::string>> pdfPageLines(const std::filesystem::path& pdf) {
  const std::filesystem::path txt = pdf.string() + ".txt";
  EXPECT_EQ(std::system(("pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'").c_str()), 0);
  // One page is open from the start, so lines before the first form feed have a place to go.
  std::vector<std::vector<std::string>> pages(1);
  std::istringstream lines(bytesOfFile(txt));
  for (std::string l; std::getline(lines, l);) {
    // A form feed ends a page; what follows it is the next page's first line.
    for (auto ff = l.find('\f'); ff != std::string::npos; ff = l.find('\f')) {
      // The line "a\fb" puts "a" at the end of this page and "b" at the start of the next; with
      // several form feeds the loop opens a page for each.
      pages.back().push_back(l.substr(0, ff));
      pages.emplace_back();
      l.erase(0, ff + 1);
    }
    pages.back().push_back(l);
  }
  // A page without lines is blank too. Trimming works from the end, so a blank page in the middle
  // keeps its place and the page numbers still match.
  auto blank = [](const std::vector<std::string>& page) {
    for (const std::string& l : page)
      if (l.find_first_not_of(' ') != std::string::npos) return false;
    return true;
  };
  while (!pages.empty() && blank(pages.back())) pages.pop_back();
  return pages;
}

std::vector<PdfPage> textBoxes(const std::filesystem::path& pdf) {
  const std::filesystem::path html = pdf.string() + ".html";
  EXPECT_EQ(std::system(("pdftotext -bbox '" + pdf.string() + "' '" + html.string() + "'").c_str()), 0);
  const std::string text = bytesOfFile(html);
  std::vector<PdfPage> pages;
  // The window tests run under a locale that writes decimals with a comma: read the point as
  // pdftotext writes it, not as the locale would.
  auto decimal = [](const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
  };
  // clang-format off
  const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
  const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  // Finds page and word tags in document order; the two stricter patterns then pick out the
  // numbers. A word goes to the page opened last.
  const std::regex either(R"re((<page [^>]*>)|(<word [^>]*>[^<]*</word>))re");
  // clang-format on
  for (std::sregex_iterator it(text.begin(), text.end(), either), end; it != end; ++it) {
    std::smatch m;
    // Kept as a named string because the match results point into it.
    const std::string piece = it->str();
    if (std::regex_match(piece, m, page)) {
      pages.push_back({decimal(m[1]), decimal(m[2]), {}});
    } else if (std::regex_match(piece, m, word) && !pages.empty()) {
      // The word is stored as the HTML spells it, escapes included.
      pages.back().words.push_back({decimal(m[1]), decimal(m[2]), decimal(m[3]), decimal(m[4]), m[5]});
    }
  }
  return pages;
}

}  // namespace kv::test
