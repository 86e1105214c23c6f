/*
 * Turns printing and drawing calls into the draw hooks a subclass supplies, and moves the shared
 * print position x_, y_ along with them. Printed items pass through emitItems, which advances x_
 * by each text's width; newLine then ends the line. The font setters store the change before
 * calling fontChanged, so the hook sees the new font.
 */
#include "platform/screen.h"

namespace kv {

void Screen::setFont(const Font& f) {
  font_ = f;
  fontChanged();
}
void Screen::setFontSize(double points) {
  font_.size = points;
  fontChanged();
}
void Screen::setFontBold(bool bold) {
  font_.bold = bold;
  fontChanged();
}

void Screen::pset(double x, double y) { pset(x, y, fore_); }
void Screen::pset(double x, double y, Rgb color) {
  drawPoint(x, y, color);
  x_ = x;
  y_ = y;
}

void Screen::print(std::initializer_list<PrintItem> items) {
  emitItems(items);
  newLine();
}
void Screen::printOn(std::initializer_list<PrintItem> items) { emitItems(items); }

void Screen::printWholeLeftOf(const std::vector<std::string>& texts, double /*right*/) {
  const double x = x_;
  for (const std::string& t : texts) {
    // The print before this one left x_ at 0.
    x_ = x;
    print({t});
  }
}

void Screen::newLine() {
  x_ = 0;
  y_ += textHeight();
}

void Screen::emitItems(std::initializer_list<PrintItem> items) {
  for (const PrintItem& item : items) {
    if (item.kind() == PrintItem::Kind::Tab) {
      // Columns count from 1: with a columnWidth() of 83, column 5 starts at 4 * 83 = 332.
      double target = (item.column() > 1 ? item.column() - 1 : 0) * columnWidth();
      // A column already passed is taken on the next line; half a twip absorbs rounding in x_.
      if (x_ > target + 0.5) newLine();
      x_ = target;
      continue;
    }
    std::string t = item.printed();
    if (t.empty()) continue;
    drawText(x_, y_, t);
    x_ += textWidth(t);
  }
}

void Screen::line(double x1, double y1, double x2, double y2) { line(x1, y1, x2, y2, fore_); }
void Screen::line(double x1, double y1, double x2, double y2, Rgb color) {
  drawLine(x1, y1, x2, y2, color);
  x_ = x2;
  y_ = y2;
}
void Screen::box(double x1, double y1, double x2, double y2, Rgb color, bool filled) {
  drawBox(x1, y1, x2, y2, color, filled);
  x_ = x2;
  y_ = y2;
}
void Screen::cls() {
  clearAll();
  x_ = 0;
  y_ = 0;
}
void Screen::setBusy(bool busy) {
  busy_ = busy;
  busyChanged(busy);
}

}  // namespace kv
