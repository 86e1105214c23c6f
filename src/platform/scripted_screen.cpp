/*
 * Appends a ScreenEvent to events for each draw hook call and input box, and answers the boxes
 * from a queue filled beforehand. The readers build on each other: texts() picks the text events
 * after lastClear_, lines() joins them by y, text() joins the lines, and printed() searches the
 * result.
 */
#include "platform/scripted_screen.h"

#include <cmath>
#include <map>

namespace kv {

std::string ScriptedScreen::inputBox(const std::string& prompt, const std::string& title,
                                     const std::string& defaultAnswer, double x, double y) {
  // Both records are made before the answer is fetched, so a box that ends in UnansweredInput
  // still shows in asked and events.
  asked.push_back({prompt, title, defaultAnswer, x, y});
  ScreenEvent e;
  e.kind = ScreenEvent::Kind::Input;
  e.x = x;
  e.y = y;
  e.text = prompt;
  events.push_back(e);
  return nextAnswer(prompt, defaultAnswer);
}

std::string ScriptedScreen::nextAnswer(const std::string& prompt, const std::string& defaultAnswer) {
  if (answers_.empty()) throw UnansweredInput("no answer queued for the input box \"" + prompt + "\"");
  std::string a = answers_.front();
  answers_.pop_front();
  // An empty queued answer is returned as it is, which reads as Cancel; only kDefault is replaced.
  return a == kDefault ? defaultAnswer : a;
}

// A point is 20 twips, so half the size is size * 10: 8.25 points give 82.5, rounded to 83.
double WindowlessScreen::columnWidth() const { return std::round(font().size * 10); }
double WindowlessScreen::textWidth(std::string_view text) const {
  return columnWidth() * static_cast<double>(textColumns(text));
}
// At 8.25 points a line is 198 twips high.
double WindowlessScreen::textHeight() const { return std::round(font().size * 24); }

void ScriptedScreen::drawText(double x, double y, const std::string& text) {
  ScreenEvent e;
  e.kind = ScreenEvent::Kind::Text;
  e.x = x;
  e.y = y;
  e.text = text;
  e.color = foreColor();
  e.font = font();
  events.push_back(e);
}
void ScriptedScreen::drawPoint(double x, double y, Rgb color) {
  ScreenEvent e;
  e.kind = ScreenEvent::Kind::Point;
  e.x = x;
  e.y = y;
  e.color = color;
  events.push_back(e);
}
void ScriptedScreen::drawLine(double x1, double y1, double x2, double y2, Rgb color) {
  ScreenEvent e;
  e.kind = ScreenEvent::Kind::Line;
  e.x = x1;
  e.y = y1;
  e.x2 = x2;
  e.y2 = y2;
  e.color = color;
  events.push_back(e);
}
void ScriptedScreen::drawBox(double x1, double y1, double x2, double y2, Rgb color, bool filled) {
  ScreenEvent e;
  e.kind = ScreenEvent::Kind::Box;
  e.x = x1;
  e.y = y1;
  e.x2 = x2;
  e.y2 = y2;
  e.color = color;
  e.flag = filled;
  events.push_back(e);
}
void ScriptedScreen::clearAll() {
  ScreenEvent e;
  e.kind = ScreenEvent::Kind::Clear;
  events.push_back(e);
  // Taken after the push, so it points past the Clear event itself: a Clear at index 3 gives 4.
  lastClear_ = events.size();
}
void ScriptedScreen::busyChanged(bool busy) {
  ScreenEvent e;
  e.kind = ScreenEvent::Kind::Busy;
  e.flag = busy;
  events.push_back(e);
}

std::vector<ScreenEvent> ScriptedScreen::texts() const {
  std::vector<ScreenEvent> out;
  for (std::size_t i = lastClear_; i < events.size(); ++i)
    if (events[i].kind == ScreenEvent::Kind::Text) out.push_back(events[i]);
  return out;
}

std::vector<std::string> ScriptedScreen::lines() const {
  // Texts printed one after another at the same y belong to one line; a new y starts a new one.
  std::vector<std::string> out;
  // Without this flag a first text at y 0 would equal lastY's starting value, and out.back() would
  // run on an empty vector.
  bool have = false;
  double lastY = 0;
  for (const ScreenEvent& e : texts()) {
    // Only the previous text's y counts: texts at y 0, 198 and 0 again give three lines.
    if (!have || e.y != lastY) {
      out.emplace_back();
      have = true;
      lastY = e.y;
    }
    out.back() += e.text;
  }
  return out;
}

std::string ScriptedScreen::text() const {
  std::string all;
  for (const std::string& l : lines()) {
    if (!all.empty()) all += '\n';
    all += l;
  }
  return all;
}

bool ScriptedScreen::printed(const std::string& fragment) const {
  for (const ScreenEvent& e : texts())
    if (e.text.find(fragment) != std::string::npos) return true;
  // The joined text also finds a fragment spread over several texts: "ab" and "cd" printed on one
  // line contain "bc".
  return text().find(fragment) != std::string::npos;
}

}  // namespace kv
