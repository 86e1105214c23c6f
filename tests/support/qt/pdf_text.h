#pragma once
// The text of a printed PDF read back with pdftotext: the lines of each page, and the box of
// every word.

#include <filesystem>
#include <string>
#include <vector>

namespace kv::test {

// True when pdftotext can be run.
bool havePdfToText();

// The words of some lines, in order: what a page says, whatever its spacing.
std::vector<std::string> wordsOf(const std::vector<std::string>& lines);

// The lines of each page as pdftotext lays them out, blank pages at the end left out.
std::vector<std::vector<std::string>> pdfPageLines(const std::filesystem::path& pdf);

struct TextBox {
  double xMin, yMin, xMax, yMax;  // points from the top-left corner of the page
  std::string word;
};
struct PdfPage {
  double width = 0, height = 0;  // points
  std::vector<TextBox> words;
};
// The pages of a PDF and the box of every word on them.
std::vector<PdfPage> textBoxes(const std::filesystem::path& pdf);

}  // namespace kv::test
