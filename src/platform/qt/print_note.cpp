/*
 * Builds the note from the list of written files and keeps it in one label per window, which later
 * prints look up by name and refill.
 */
#include "platform/qt/print_note.h"

#include "platform/qt/pdf_printer.h"
#include "platform/qt/whole_text.h"

namespace kv {

namespace {
constexpr const char* kNoteName = "printNote";
const Font kNoteFont{"MS Sans Serif", 8.25, true};
constexpr Rgb kNoteColour = rgb(0, 0, 128);
}  // namespace

std::string printNoteText(const std::vector<std::filesystem::path>& files) {
  if (files.empty()) return "";
  std::string names;
  for (const std::filesystem::path& f : files) names += (names.empty() ? "" : ", ") + f.filename().string();
  // The folder comes from the last file alone, so the files must share it: out/print/a-1.pdf and
  // out/print/a-2.pdf give "Printed: a-1.pdf, a-2.pdf" and out/print.
  return "Printed: " + names + "\nin the folder " + files.back().parent_path().string();
}

void showPrintNote(Form& window, const std::vector<std::filesystem::path>& files, TwipsRect where) {
  if (files.empty()) return;
  const QString text = QString::fromStdString(printNoteText(files));
  QLabel* note = window.label(kNoteName);
  // Only the call that creates the label uses the rectangle; a later call with another one leaves
  // the note where it stands.
  if (!note) note = window.addLabel(kNoteName, text, where, {{}, kNoteColour, kNoteFont, true});
  note->setText(text);
  note->show();
  note->raise();
}

void showPrintNoteWhole(Form& window, const std::vector<std::filesystem::path>& files, TwipsRect where) {
  if (files.empty()) return;
  showPrintNote(window, files, where);
  showWhole(window.label(kNoteName), QString::fromStdString(printNoteText(files)));
}

QLabel* printNoteOf(Form& window) { return window.label(kNoteName); }

void showPrintFailure(Form& window, const std::string& error) { window.canvas().inputBox(error + "\nPress Enter"); }

bool printWithNote(Form& window, const std::string& name, const std::function<void(Printer&)>& print, TwipsRect where) {
  PdfPrinter printer(window.program().folder, name);
  const bool printed = window.runStep([&] { print(printer); });
  // Reached after a failed step too: documents finished before the fault are in written() and
  // still get their note.
  showPrintNote(window, printer.written(), where);
  return printed;
}

}  // namespace kv
