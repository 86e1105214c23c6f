#pragma once
// Screens with no window behind them, for tests and headless runs. Text widths use a fixed model
// (every character half the font's size wide), so positions are reproducible.

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace kv {

struct ScreenEvent {
  enum class Kind { Text, Point, Line, Box, Clear, Busy, Input };
  Kind kind = Kind::Text;
  double x = 0, y = 0, x2 = 0, y2 = 0;
  std::string text;  // printed text, or the prompt of an input box
  Rgb color;
  Font font;
  bool flag = false;  // filled box, busy on
};

struct InputRequest {
  std::string prompt, title, defaultAnswer;
  double x = -1, y = -1;
};

class UnansweredInput : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The fixed text model alone: what such a screen keeps of its drawing is its own choice.
class WindowlessScreen : public Screen {
 public:
  double textWidth(std::string_view text) const override;
  double textHeight() const override;
  double columnWidth() const override;
};

// Answers to input boxes are queued beforehand, and everything printed or drawn is recorded with
// its position, colour and font: the whole history, which tests look back on. A long session
// that looks only at what it prints wants a screen that keeps less.
class ScriptedScreen : public WindowlessScreen {
 public:
  // Queue the next answers; a special answer kDefault takes the box's default.
  void answer(const std::string& text) { answers_.push_back(text); }
  void answers(std::initializer_list<std::string> texts) {
    for (const auto& t : texts) answers_.push_back(t);
  }
  static inline const std::string kDefault = "\x01" "default";
  std::size_t pendingAnswers() const { return answers_.size(); }

  std::string inputBox(const std::string& prompt, const std::string& title = "",
                       const std::string& defaultAnswer = "", double x = -1, double y = -1) override;

  std::vector<ScreenEvent> events;      // since the last clear as well as before it
  std::vector<InputRequest> asked;      // every input box, in order
  // The texts printed since the last clear, joined into lines by their y position, in order.
  std::vector<std::string> lines() const;
  // Every text printed since the last clear, concatenated with line breaks between lines.
  std::string text() const;
  // True when some text printed since the last clear contains the fragment.
  bool printed(const std::string& fragment) const;
  // The text events since the last clear.
  std::vector<ScreenEvent> texts() const;

 protected:
  void drawText(double x, double y, const std::string& text) override;
  void drawPoint(double x, double y, Rgb color) override;
  void drawLine(double x1, double y1, double x2, double y2, Rgb color) override;
  void drawBox(double x1, double y1, double x2, double y2, Rgb color, bool filled) override;
  void clearAll() override;
  void busyChanged(bool busy) override;
  // The next queued answer (kDefault giving `defaultAnswer`), recording nothing; UnansweredInput
  // when none is left.
  std::string nextAnswer(const std::string& prompt, const std::string& defaultAnswer);

 private:
  std::deque<std::string> answers_;
  std::size_t lastClear_ = 0;  // index into events after the last clear
};

}  // namespace kv
