#pragma once
// After a print the window tells the planner where the document went: a note naming the PDF
// files and their folder, which waits for nothing and stays until the next print or until the
// window closes.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "platform/qt/form.h"

namespace kv {

// The note's text: "Printed: a.pdf" with the folder on a line of its own; "" for no file.
std::string printNoteText(const std::vector<std::filesystem::path>& files);

// Shows the note for `files` on `window` in the rectangle `where`, replacing an earlier one;
// nothing when no file was written.
void showPrintNote(Form& window, const std::vector<std::filesystem::path>& files, TwipsRect where);

// The same for a window that leaves the note little room: its lines broken where it stands, and
// the whole note in the window's box as well when they do not all fit there (showWhole).
void showPrintNoteWhole(Form& window, const std::vector<std::filesystem::path>& files, TwipsRect where);
// The note the window shows or showed; nullptr before its first print.
QLabel* printNoteOf(Form& window);

// Tells the planner that a print failed and why, in a box over the window that waits for Enter:
// the message is read whole, and what the window shows (its note of earlier prints among it) stays.
void showPrintFailure(Form& window, const std::string& error);

// Prints through `print` into print/ of the window's data folder (files named `name` unless the
// document names itself) as a step of the window, then shows the note in `where`. False when the
// print failed: the window has shown why.
bool printWithNote(Form& window, const std::string& name, const std::function<void(Printer&)>& print, TwipsRect where);

}  // namespace kv
