#pragma once
// The program's printer: each document becomes a PDF in print/ of the data folder, one line of
// text per printed line in a fixed-pitch font so that print columns line up. The text stays
// inside margins that any printer can print, a wide document shrinking to fit between them.

#include <QString>
#include <filesystem>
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
  // The files written so far, and the last error (empty when all went well).
  const std::vector<std::filesystem::path>& written() const { return written_; }
  const std::string& error() const { return error_; }

 protected:
  void lineDone(const std::string& text) override;
  void pageDone() override;
  void documentDone() override;

 private:
  std::filesystem::path folder_;
  std::string name_;
  std::vector<std::vector<std::string>> pages_{{}};
  std::vector<std::filesystem::path> written_;
  std::string error_;
};

}  // namespace kv
