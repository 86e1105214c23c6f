/*
 * Gathers items into one pending line and passes it to lineDone when print() ends it, a tab points
 * behind it, or a page or document closes. RecordingPrinter files those lines by page and
 * document.
 */
#include "platform/printer.h"

namespace kv {

void Printer::print(std::initializer_list<PrintItem> items) {
  emitItems(items);
  lineDone(line_);
  line_.clear();
  lineOpen_ = false;
}

void Printer::printOn(std::initializer_list<PrintItem> items) { emitItems(items); }

void Printer::emitItems(std::initializer_list<PrintItem> items) {
  lineOpen_ = true;
  for (const PrintItem& item : items) {
    if (item.kind() == PrintItem::Kind::Tab) {
      int target = item.column() > 1 ? item.column() : 1;
      // At column 8, a tab to 5 ends the line and starts the next with 4 spaces; at column 5 it
      // adds none.
      if (column() > target) {
        lineDone(line_);
        line_.clear();
      }
      line_.append(static_cast<std::size_t>(target - column()), ' ');
      continue;
    }
    line_ += item.printed();
  }
}

void Printer::newPage() {
  // Text left by printOn() belongs to the page being closed.
  if (!line_.empty()) {
    lineDone(line_);
    line_.clear();
  }
  pageDone();
}

void Printer::endDoc() {
  if (!line_.empty()) {
    lineDone(line_);
    line_.clear();
  }
  lineOpen_ = false;
  // Runs before the name and sheet are cleared, since documentDone may read both.
  documentDone();
  docName_.clear();
  sheet_ = {};
}

void RecordingPrinter::lineDone(const std::string& text) { current.back().push_back(text); }
void RecordingPrinter::pageDone() { current.emplace_back(); }
void RecordingPrinter::documentDone() {
  documents.push_back(current);
  names.push_back(docName());
  sheets.push_back(sheet());
  // lineDone needs a last page to write to.
  current = Document{Page{}};
}

std::vector<std::string> RecordingPrinter::allLines() const {
  std::vector<std::string> out;
  auto add = [&](const Document& d) {
    for (const Page& p : d)
      for (const std::string& l : p) out.push_back(l);
  };
  for (const Document& d : documents) add(d);
  add(current);
  return out;
}

}  // namespace kv
