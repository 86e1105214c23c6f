#pragma once
// The printer as the engines see it: lines of text with items at columns, new pages and an
// explicit end of each document. RecordingPrinter keeps the text for tests; the program's printer
// writes each document as a PDF into print/ of the data folder.
//
// A document that asks the planner for its page (lines a sheet, characters a line) names that
// sheet and starts every sheet itself; the printer then lays each sheet out as one page. A
// document that names no sheet runs on over as many pages as its lines take.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/print_item.h"
#include "platform/screen.h"

namespace kv {

class Printer {
 public:
  virtual ~Printer() = default;

  void print(std::initializer_list<PrintItem> items = {});
  void printOn(std::initializer_list<PrintItem> items);
  void newPage();
  void endDoc();
  // Column where the next item goes, counted from 1.
  int column() const { return static_cast<int>(textColumns(line_)) + 1; }
  void setFont(const Font& f) { font_ = f; }
  const Font& font() const { return font_; }
  // What the document being printed holds, in a few words fit for a file name
  // ("non-programmed-hours"); it holds until the document ends.
  void setDocName(std::string name) { docName_ = std::move(name); }
  const std::string& docName() const { return docName_; }

  // The sheet as the planner answered it: printed lines on a sheet, characters on a line. Zero
  // (the start of every document) is no sheet: the printer pages on its own. It holds until the
  // document ends.
  struct Sheet {
    double lines = 0;
    double width = 0;
    bool given() const { return lines > 0 || width > 0; }
  };
  void setSheet(double lines, double width) { sheet_ = {lines, width}; }
  const Sheet& sheet() const { return sheet_; }

 protected:
  virtual void lineDone(const std::string& text) = 0;
  virtual void pageDone() = 0;
  virtual void documentDone() = 0;

 private:
  void emitItems(std::initializer_list<PrintItem> items);
  std::string line_;
  bool lineOpen_ = false;
  std::string docName_;
  Sheet sheet_;
  Font font_{"Arial", 10, false, false, false};
};

// Keeps every document as pages of lines.
class RecordingPrinter : public Printer {
 public:
  using Page = std::vector<std::string>;
  using Document = std::vector<Page>;
  std::vector<Document> documents;  // ended documents
  std::vector<std::string> names;   // the name each ended document was given
  std::vector<Sheet> sheets;        // the sheet each ended document was given
  Document current{Page{}};         // the document being printed

  // Every line of the ended documents and of the current one, in order.
  std::vector<std::string> allLines() const;

 protected:
  void lineDone(const std::string& text) override;
  void pageDone() override;
  void documentDone() override;
};

}  // namespace kv
