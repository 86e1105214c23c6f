#pragma once
// The canvas of a window as the engines see it: a print position in twips, colours, a font,
// printing by the column rules of PrintItem, points, lines, boxes, the busy pointer and the
// input box. ScriptedScreen records it all for tests; the windows draw it with Qt.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print_item.h"

namespace kv {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
constexpr Rgb rgb(int r, int g, int b) { return Rgb{r, g, b}; }

struct Font {
  std::string name = "MS Sans Serif";
  double size = 8.25;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const Font&) const = default;
};

constexpr double kTwipsPerPixel = 15.0;

class Screen {
 public:
  virtual ~Screen() = default;

  double currentX() const { return x_; }
  double currentY() const { return y_; }
  void setCurrentX(double x) { x_ = x; }
  void setCurrentY(double y) { y_ = y; }

  Rgb foreColor() const { return fore_; }
  void setForeColor(Rgb c) { fore_ = c; }
  const Font& font() const { return font_; }
  void setFont(const Font& f);
  void setFontSize(double points);
  void setFontBold(bool bold);
  int drawWidth() const { return drawWidth_; }
  void setDrawWidth(int pixels) { drawWidth_ = pixels; }

  // Plots a point in the fore colour (or the one given) and moves the print position there.
  void pset(double x, double y);
  void pset(double x, double y, Rgb color);

  // Prints the items at the print position and ends the line.
  void print(std::initializer_list<PrintItem> items = {});
  // Prints the items and keeps the line open, as a print ending in a semicolon does.
  void printOn(std::initializer_list<PrintItem> items);
  // Prints texts the planner must read whole (a refusal naming a path, why a step stopped), each
  // on a line of its own from the print position's x down. A window breaks a text too long for
  // it at its right edge, the rest going on under the text's first word, keeps the texts in one
  // piece below any of its controls that would stand among their lines, and shows all of them in
  // a box as well when it has no room left for them. The print position ends as after a print.
  void printWhole(const std::vector<std::string>& texts) { printWholeLeftOf(texts, 0); }
  // The same with every line ending left of x `right` (twips), where an input box the window
  // shows next stands: the box would cover what runs on under it.
  void printWhole(const std::vector<std::string>& texts, double right) { printWholeLeftOf(texts, right); }

  // A line from (x1, y1) to (x2, y2), in the fore colour unless one is given.
  void line(double x1, double y1, double x2, double y2);
  void line(double x1, double y1, double x2, double y2, Rgb color);
  // A rectangle between two corners, filled with the colour or only its frame.
  void box(double x1, double y1, double x2, double y2, Rgb color, bool filled = true);
  // Clears everything printed and drawn; the print position returns to (0, 0).
  void cls();
  void setBusy(bool busy);
  bool busy() const { return busy_; }

  // Asks for one line of text; the prompt may hold line breaks. Position in twips from the
  // top-left corner of the screen, negative for the default place. "" on Cancel.
  virtual std::string inputBox(const std::string& prompt, const std::string& title = "",
                               const std::string& defaultAnswer = "", double x = -1, double y = -1) = 0;

  // Measures in twips with the current font.
  virtual double textWidth(std::string_view text) const = 0;
  virtual double textHeight() const = 0;
  // Width of one print column: the font's average character width.
  virtual double columnWidth() const = 0;

 protected:
  virtual void drawText(double x, double y, const std::string& text) = 0;
  virtual void drawPoint(double x, double y, Rgb color) = 0;
  virtual void drawLine(double x1, double y1, double x2, double y2, Rgb color) = 0;
  virtual void drawBox(double x1, double y1, double x2, double y2, Rgb color, bool filled) = 0;
  virtual void clearAll() = 0;
  virtual void busyChanged(bool) {}
  // printWhole's lines, up to `right` (0: the window's right edge).
  virtual void printWholeLeftOf(const std::vector<std::string>& texts, double right);
  virtual void fontChanged() {}

 private:
  void emitItems(std::initializer_list<PrintItem> items);
  void newLine();

  double x_ = 0, y_ = 0;
  Rgb fore_{0, 0, 0};
  Font font_;
  int drawWidth_ = 1;
  bool busy_ = false;
};

}  // namespace kv
