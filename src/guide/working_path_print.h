#pragma once
// Pages that print their text into the window line by line, and the working path on the printer.

#include <string>
#include <vector>

#include "platform/printer.h"
#include "platform/screen.h"

namespace kv {

// Prints the lines from the top-left corner of the window, one print each (an empty line is a
// line break alone).
void printPageLines(Screen& screen, const std::vector<std::string>& lines);

// Sends the whole working path to the printer as one document.
void printWorkingPath(Printer& printer);

}  // namespace kv
