/*
 * Sends text one print call per line, either to a window cleared first or to the printer, where
 * endDoc closes the document after the last line.
 */
#include "guide/working_path_print.h"

#include "guide/guide_texts.h"

namespace kv {

void printPageLines(Screen& screen, const std::vector<std::string>& lines) {
  screen.cls();
  for (const std::string& line : lines) {
    if (line.empty())
      screen.print();
    else
      screen.print({line});
  }
}

void printWorkingPath(Printer& printer) {
  for (const std::string& line : workingPathListing()) {
    if (line.empty())
      printer.print();
    else
      printer.print({line});
  }
  printer.endDoc();
}

}  // namespace kv
