#pragma once
// The texts of the guide, kept as text files built into the program: pages of labels (name, kind,
// place, colour, text) and pages printed line by line into their window or on the printer. The
// files are read here, so a text can be corrected without touching the windows.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace kv {

enum class LabelKind { Title, Heading, Number, Emphasis, Body };

// Where a label's top edge goes: at a fixed place, or after the label before it.
enum class TopRule { Fixed, Below, SameRow };

struct GuideLabel {
  std::string name;
  LabelKind kind = LabelKind::Body;
  int left = 0;  // for leftAfter: the gap after the label before
  bool leftAfter = false;
  int top = 0;  // for Below: the gap under the label before
  TopRule topRule = TopRule::Fixed;
  int width = 0;   // 0: as wide as its text on one line
  int height = 0;  // 0: as high as its wrapped text
  bool centred = false;
  std::optional<Rgb> color;
  std::string text;
};

struct GuideButton {
  std::string name;
  std::string caption;
  int left = 0, top = 0, width = 0, height = 0;
  std::string target;  // the window it shows
};

struct GuidePageText {
  std::string window;
  std::vector<GuideLabel> labels;
  std::vector<GuideButton> buttons;
};

struct PrintedText {
  std::string window;
  std::vector<std::string> lines;
};

// Reads a file of label pages. On a fault, error names the line and the result holds what came
// before it.
std::vector<GuidePageText> parseLabelPages(std::string_view text, std::string* error = nullptr);
// Reads a file of printed pages: every line after "page <window>" verbatim, up to the next one.
std::vector<PrintedText> parsePrintedPages(std::string_view text);

// The texts built into the program (nullptr for a window that has none).
const GuidePageText* guidePageText(std::string_view window);
const PrintedText* printedPageText(std::string_view window);
// The lines that the last working-path page sends to the printer.
const std::vector<std::string>& workingPathListing();
// Faults found while reading the built-in files (empty when they are sound).
const std::vector<std::string>& guideTextErrors();

}  // namespace kv
