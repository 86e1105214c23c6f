/*
 * Builds the closing sentence of a refusal from button captions and menu titles, each first passed
 * through captionRead so that its layout blanks do not show inside the quotes.
 */
#include "data/ways_back.h"

namespace kv {

std::string captionRead(const std::string& caption) {
  std::string out;
  for (char c : caption) {
    if (c == '\n') c = ' ';
    // A blank is kept only after a non-blank, so "MENU  PHASE  II" gives "MENU PHASE II" and at
    // most one blank is left at the end for the pop below.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string wayBack(std::initializer_list<const char*> buttons, const char* choice) {
  const auto quoted = [](const char* caption) { return "\"" + captionRead(caption) + "\""; };
  const std::string choose = "choose " + quoted(choice) + " again: it reads the school's tables as they are now.";
  if (buttons.size() == 0) return "Back in the main menu, " + choose;
  std::string way;
  std::size_t i = 0;
  for (const char* b : buttons) way += (i++ == 0 ? "" : ", then ") + quoted(b);
  return "Go back to the main menu (" + way + ") and " + choose;
}

std::string caseAgain(const char* menuTitle, int caseCaption) {
  return "Back in the menu \"" + captionRead(menuTitle) + "\", choose \"" + std::to_string(caseCaption) +
         "\" again: it reads the timetable as it is now.";
}

}  // namespace kv
