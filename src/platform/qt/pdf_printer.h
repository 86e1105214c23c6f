#pragma once
// The program's printer: each document becomes a PDF in print/ of the data folder, one line of
// text per printed line in a fixed-pitch font so that print columns line up. The text stays
// inside margins that any printer can print.
//
// A document that names its sheet (lines a sheet, characters a line) gets one page per sheet: the
// font is as large as lets the whole sheet fit the page, the page turned sideways where that
// keeps it larger, and a sheet holding more than it should shrinks to fit its page. A document
// that names none prints in the printer's own font, shrunk only to keep its widest line inside
// the margins, and runs on to a new page wherever a page is full.

#include <QString>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/printer.h"

namespace kv {

class PdfPrinter : public Printer {
 public:
  // Margin on every side of the sheet.
  static constexpr double kMarginMm = 15;

  // Documents are written as <folder>/print/<name>-<n>.pdf, n counting up from 1; the name is
  // the document's own (setDocName) when the printing engine gave one, else this one.
  PdfPrinter(std::filesystem::path dataFolder, std::string name);
  // The files written so far, and the last error (empty when all went well). A document that
  // cannot be written whole (print_file.h) is not listed, leaves no file, and also throws
  // std::runtime_error with the error from its end, so the window that printed it tells the
  // planner instead of passing it for printed.
  const std::vector<std::filesystem::path>& written() const { return written_; }
  const std::string& error() const { return error_; }
  // Called with each file as soon as it is written, while the printing engine goes on.
  void whenWritten(std::function<void(const std::filesystem::path&)> f) { whenWritten_ = std::move(f); }

 protected:
  void lineDone(const std::string& text) override;
  void pageDone() override;
  void documentDone() override;

 private:
  [[noreturn]] void fail(const std::string& error);
  std::filesystem::path folder_;
  std::string name_;
  std::vector<std::vector<std::string>> pages_{{}};
  std::vector<std::filesystem::path> written_;
  std::string error_;
  std::function<void(const std::filesystem::path&)> whenWritten_;
};

}  // namespace kv
