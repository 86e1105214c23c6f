#pragma once
// The Screen of a window: what the engines print and draw is kept as a list of items and painted
// by the window; input boxes are Qt dialogs, or answers queued by a test.

#include <QColor>
#include <QFont>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace kv {

QColor toQColor(Rgb c);
// The Linux font that stands in for a font named by the program (metric-compatible).
QFont toQFont(const Font& f);

// True while the events are taken from inside a window's work (an input box waiting for its
// answer, a long run painting what it drew), not by the program's own event loop.
bool insideWork();

// Where input boxes get their answers: the planner by default, a queue in tests.
class InputSource {
 public:
  // A queued answer when there is one; otherwise the planner is asked with a dialog.
  std::string ask(QWidget* parent, const std::string& prompt, const std::string& title,
                  const std::string& defaultAnswer, double x, double y);
  void queue(const std::string& answer) { answers_.push_back(answer); }
  std::size_t pending() const { return answers_.size(); }
  // In tests: an input box with no queued answer is a fault rather than a dialog.
  void setScripted(bool scripted) { scripted_ = scripted; }
  bool scripted() const { return scripted_; }
  std::vector<std::string> prompts;  // every prompt asked, in order
  // Called with each prompt before it is answered (tests look at the window the planner sees then).
  std::function<void(const std::string& prompt)> onAsk;
  static InputSource& global();

 private:
  std::deque<std::string> answers_;
  bool scripted_ = false;
};

class QtScreen : public Screen {
 public:
  explicit QtScreen(QWidget* owner);

  std::string inputBox(const std::string& prompt, const std::string& title = "", const std::string& defaultAnswer = "",
                       double x = -1, double y = -1) override;
  double textWidth(std::string_view text) const override;
  double textHeight() const override;
  double columnWidth() const override;

  // Paints the kept items; the owner calls it from its paint event.
  void paint(QPainter& p) const;
  // Every text printed since the last clear, in order (for tests).
  std::vector<std::string> printedTexts() const;
  // The same with where each stands: its place in twips and the width and height its font gives it.
  struct PlacedText {
    double x, y, width, height;
    std::string text;
    Rgb color;
  };
  std::vector<PlacedText> placedTexts() const;
  // The texts given to printWhole since the last clear, as they were given (for tests).
  const std::vector<std::string>& wholeTexts() const { return wholeTexts_; }

  // What is printed while `on` holds is a notice (Form::printNotice): a step's refusal, which the
  // step's next run takes away again with withdrawNotices() rather than print over it.
  void setPrintingNotice(bool on) { notice_ = on; }
  void withdrawNotices();

 protected:
  void drawText(double x, double y, const std::string& text) override;
  void drawPoint(double x, double y, Rgb color) override;
  void drawLine(double x1, double y1, double x2, double y2, Rgb color) override;
  void drawBox(double x1, double y1, double x2, double y2, Rgb color, bool filled) override;
  void clearAll() override;
  void busyChanged(bool busy) override;
  // Broken at the owner's right edge (or before `right`), below its controls, in a box when it
  // has no room left.
  void printWholeLeftOf(const std::vector<std::string>& texts, double right) override;

 private:
  mutable Font columnFont_{"", 0};
  mutable double columnWidth_ = 0;
  struct Item {
    enum Kind { Text, Point, Line, Box } kind;
    double x1, y1, x2, y2;
    std::string text;
    Rgb color;
    Font font;
    int width;
    bool filled;
    bool notice = false;
    bool operator==(const Item&) const = default;
  };
  // Keeps what is drawn. A drawing the same as one of the last few, at the same place, takes that
  // one's place at the top: the window shows the same, and a step run again and again (its mark
  // and "SOLVED" at their place) keeps one copy, not one per run.
  void add(Item item);
  void changed();
  QWidget* owner_;
  std::vector<Item> items_;
  std::vector<std::string> wholeTexts_;
  std::vector<bool> wholeNotices_;  // which of wholeTexts_ a notice gave
  bool notice_ = false;
};

}  // namespace kv
