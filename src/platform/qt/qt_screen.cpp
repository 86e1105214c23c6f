#include "platform/qt/qt_screen.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QInputDialog>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/qt/style_pictures.h"
#include "platform/qt/whole_text.h"

namespace kv {

QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

QFont toQFont(const Font& f) {
  // The fonts the windows were drawn for are not on Linux; these keep their metrics.
  struct Map {
    const char* from;
    const char* to;
    bool forceBold;
  };
  static const Map maps[] = {
      {"arial narrow", "Liberation Sans Narrow", true},
      {"impact", "Liberation Sans Narrow", true},
      {"arial", "Liberation Sans", false},
      {"ms sans serif", "Liberation Sans", false},
      {"book antiqua", "TeX Gyre Pagella", false},
      {"ms serif", "Liberation Serif", false},
      {"times new roman", "Liberation Serif", false},
      {"courier new", "Liberation Mono", false},
  };
  QString family = QString::fromStdString(f.name);
  bool bold = f.bold;
  const QString lower = family.toLower();
  for (const Map& m : maps) {
    if (lower == m.from) {
      family = m.to;
      bold = bold || m.forceBold;
      break;
    }
  }
  QFont q(family);
  q.setPointSizeF(f.size > 0 ? f.size : 8.25);
  q.setBold(bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  return q;
}

InputSource& InputSource::global() {
  static InputSource source;
  return source;
}

namespace {
constexpr int kPromptWidth = 480;  // pixels
int workDepth = 0;
// Marks the events taken while it lives as taken from inside a window's work.
struct EventsOfWork {
  EventsOfWork() { ++workDepth; }
  ~EventsOfWork() { --workDepth; }
};
}  // namespace

bool insideWork() { return workDepth > 0; }

namespace {

// The planner answers in a dialog of its own; "" on cancel.
std::string askThePlanner(QWidget* parent, const std::string& prompt, const std::string& title,
                          const std::string& defaultAnswer, double x, double y) {
  QInputDialog dialog(parent);
  dialog.setWindowTitle(title.empty() ? QApplication::applicationName() : QString::fromStdString(title));
  // A long prompt (a fault naming a path) in lines the dialog's width holds, not one line
  // running off the screen.
  dialog.setLabelText(wrapWhole(QString::fromStdString(prompt), kPromptWidth, dialog.fontMetrics()).join('\n'));
  dialog.setTextValue(QString::fromStdString(defaultAnswer));
  if (x >= 0 && y >= 0) dialog.move(static_cast<int>(x / kTwipsPerPixel), static_cast<int>(y / kTwipsPerPixel));
  QApplication::restoreOverrideCursor();
  const EventsOfWork work;
  bool ok = dialog.exec() == QDialog::Accepted;
  return ok ? dialog.textValue().toStdString() : std::string();
}

}  // namespace

std::string InputSource::ask(QWidget* parent, const std::string& prompt, const std::string& title,
                             const std::string& defaultAnswer, double x, double y) {
  // Kept for a script's checks only: a planner's session asks for hours.
  if (scripted_) prompts.push_back(prompt);
  if (onAsk) onAsk(prompt);
  if (!answers_.empty()) {
    std::string a = answers_.front();
    answers_.pop_front();
    return a;
  }
  if (scripted_) throw std::runtime_error("no answer queued for the input box \"" + prompt + "\"");
  const std::string answer = askThePlanner(parent, prompt, title, defaultAnswer, x, y);
  letGoPicturesOfClosedWindows();  // the dialog's
  return answer;
}

QtScreen::QtScreen(QWidget* owner) : owner_(owner) {}

std::string QtScreen::inputBox(const std::string& prompt, const std::string& title, const std::string& defaultAnswer,
                               double x, double y) {
  return InputSource::global().ask(owner_, prompt, title, defaultAnswer, x, y);
}

double QtScreen::textWidth(std::string_view text) const {
  QFontMetricsF m(toQFont(font()));
  return m.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size()))) * kTwipsPerPixel;
}
double QtScreen::textHeight() const { return QFontMetricsF(toQFont(font())).height() * kTwipsPerPixel; }
double QtScreen::columnWidth() const {
  // The average width of a character of running text: the lower-case letters and the blank,
  // each weighted by how often it occurs in text, in whole pixels. Fonts of the same metrics
  // give the same columns this way, where the average of every glyph a font carries (Qt's
  // averageCharWidth) differs from one font to the next.
  static constexpr int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                       56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
  if (!(columnFont_ == font())) {
    const QFontMetricsF m(toQFont(font()));
    double sum = 0;
    for (int i = 0; i < 27; ++i) sum += kWeights[i] * m.horizontalAdvance(i < 26 ? QChar('a' + i) : QChar(' '));
    columnFont_ = font();
    columnWidth_ = std::max(1.0, std::round(sum / 1000)) * kTwipsPerPixel;
  }
  return columnWidth_;
}

void QtScreen::printWholeLeftOf(const std::vector<std::string>& texts, double right) {
  wholeTexts_.insert(wholeTexts_.end(), texts.begin(), texts.end());
  wholeNotices_.insert(wholeNotices_.end(), texts.size(), notice_);
  if (!owner_) return Screen::printWholeLeftOf(texts, right);
  constexpr double kMargin = 120;  // twips kept clear at the window's right edge, or the box's left
  const double edge = owner_->width() * kTwipsPerPixel;
  const double end = right > 0 ? std::min(right, edge) : edge;
  const QFontMetrics metrics(toQFont(font()));
  const double lineHeight = textHeight();
  const double x = currentX();
  // The lines first, each at its place from the top of the text.
  struct Line {
    QString shown;
    double x, width;
  };
  std::vector<Line> lines;
  QStringList whole;
  for (const std::string& text : texts) {
    whole << QString::fromStdString(text).trimmed();
    for (const QString& paragraph : QString::fromStdString(text).split('\n')) {
      qsizetype lead = 0;
      while (lead < paragraph.size() && paragraph[lead] == ' ') ++lead;
      // The lines after the first go on under its first word.
      const double indent = metrics.horizontalAdvance(paragraph.left(lead)) * kTwipsPerPixel;
      const int room = std::max(1, static_cast<int>((end - x - indent - kMargin) / kTwipsPerPixel));
      bool first = true;
      for (const QString& line : wrapWhole(paragraph.mid(lead), room, metrics)) {
        const QString shown = first ? paragraph.left(lead) + line : line;
        lines.push_back({shown, first ? x : x + indent, metrics.horizontalAdvance(shown) + 1.0});
        first = false;
      }
    }
  }
  // The text stays in one piece, read in its order: where a control would stand among its lines,
  // the whole of it goes below that control.
  double top = currentY();
  for (bool moved = true; moved;) {
    moved = false;
    for (std::size_t i = 0; i < lines.size() && !moved; ++i)
      if (const QWidget* control =
              controlUnder(*owner_, QRectF(lines[i].x / kTwipsPerPixel, (top + i * lineHeight) / kTwipsPerPixel,
                                           lines[i].width, lineHeight / kTwipsPerPixel))) {
        top = (control->geometry().bottom() + 2) * kTwipsPerPixel;
        moved = true;
      }
  }
  for (const Line& line : lines) {
    setCurrentX(line.x);
    setCurrentY(top);
    print({line.shown.toStdString()});
    top = currentY();
  }
  if ((top / kTwipsPerPixel) > owner_->height()) showInBox(owner_, whole.join('\n'));
}

void QtScreen::changed() {
  if (!owner_) return;
  owner_->update();
  // A long run draws as it goes: paint now, without letting the planner's input in. A run that
  // draws thousands of marks is painted a few times a second, not once per mark, so that the
  // painting does not grow with the square of what has been drawn.
  static QElapsedTimer sincePaint;
  if (owner_->isVisible() && (!sincePaint.isValid() || sincePaint.elapsed() >= 40)) {
    const EventsOfWork work;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sincePaint.start();
  }
}

void QtScreen::add(Item item) {
  // The last few only: what a step draws again at the end of each run.
  constexpr std::size_t kLooked = 8;
  const std::size_t from = items_.size() > kLooked ? items_.size() - kLooked : 0;
  for (std::size_t i = items_.size(); i-- > from;)
    if (items_[i] == item) {
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  items_.push_back(std::move(item));
}

void QtScreen::drawText(double x, double y, const std::string& text) {
  add({Item::Text, x, y, 0, 0, text, foreColor(), font(), drawWidth(), false, notice_});
  changed();
}
void QtScreen::drawPoint(double x, double y, Rgb color) {
  add({Item::Point, x, y, 0, 0, {}, color, font(), drawWidth(), false, notice_});
}
void QtScreen::drawLine(double x1, double y1, double x2, double y2, Rgb color) {
  add({Item::Line, x1, y1, x2, y2, {}, color, font(), drawWidth(), false, notice_});
  changed();
}
void QtScreen::drawBox(double x1, double y1, double x2, double y2, Rgb color, bool filled) {
  add({Item::Box, x1, y1, x2, y2, {}, color, font(), drawWidth(), filled, notice_});
  changed();
}
void QtScreen::withdrawNotices() {
  // A notice too long for the window is in its box as well: the box goes with it.
  if (std::erase_if(items_, [](const Item& i) { return i.notice; }) > 0 && owner_) closeBox(owner_);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < wholeTexts_.size(); ++i)
    if (!wholeNotices_[i]) wholeTexts_[kept++] = std::move(wholeTexts_[i]);
  wholeTexts_.resize(kept);
  wholeNotices_.assign(kept, false);
  changed();
}

void QtScreen::clearAll() {
  items_.clear();
  wholeTexts_.clear();
  wholeNotices_.clear();
  changed();
}
void QtScreen::busyChanged(bool busy) {
  if (!owner_) return;
  if (busy)
    owner_->setCursor(Qt::WaitCursor);
  else
    owner_->unsetCursor();
}

std::vector<std::string> QtScreen::printedTexts() const {
  std::vector<std::string> out;
  for (const Item& i : items_)
    if (i.kind == Item::Text) out.push_back(i.text);
  return out;
}

std::vector<QtScreen::PlacedText> QtScreen::placedTexts() const {
  std::vector<PlacedText> out;
  for (const Item& i : items_)
    if (i.kind == Item::Text) {
      const QFontMetricsF m(toQFont(i.font));
      out.push_back({i.x1, i.y1, m.horizontalAdvance(QString::fromStdString(i.text)) * kTwipsPerPixel,
                     m.height() * kTwipsPerPixel, i.text, i.color});
    }
  return out;
}

void QtScreen::paint(QPainter& p) const {
  auto px = [](double t) { return t / kTwipsPerPixel; };
  for (const Item& i : items_) {
    switch (i.kind) {
      case Item::Text: {
        QFont f = toQFont(i.font);
        p.setFont(f);
        p.setPen(toQColor(i.color));
        QFontMetricsF m(f);
        p.drawText(QPointF(px(i.x1), px(i.y1) + m.ascent()), QString::fromStdString(i.text));
        break;
      }
      case Item::Point:
        p.setPen(QPen(toQColor(i.color), std::max(1, i.width)));
        p.drawPoint(QPointF(px(i.x1), px(i.y1)));
        break;
      case Item::Line:
        p.setPen(QPen(toQColor(i.color), std::max(1, i.width)));
        p.drawLine(QPointF(px(i.x1), px(i.y1)), QPointF(px(i.x2), px(i.y2)));
        break;
      case Item::Box: {
        QRectF r(QPointF(px(i.x1), px(i.y1)), QPointF(px(i.x2), px(i.y2)));
        if (i.filled)
          p.fillRect(r.normalized(), toQColor(i.color));
        else {
          p.setPen(QPen(toQColor(i.color), std::max(1, i.width)));
          p.setBrush(Qt::NoBrush);
          p.drawRect(r.normalized());
        }
        break;
      }
    }
  }
}

}  // namespace kv
