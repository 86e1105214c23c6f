#include "platform/qt/wrapped_caption.h"

#include <QFontMetricsF>
#include <QVariant>

namespace kv {

namespace {
// In a centred caption, a run of this many blanks between two words was put there to push the
// next word onto a line of its own; where the line has room left it would only leave a hole in
// the middle of a centred line. (A caption set to the left may line words up in columns so.)
constexpr qsizetype kBreakingRun = 5;
}  // namespace

QStringList wrapCaption(const QString& caption, int width, const QFontMetrics& metrics, bool centred) {
  const qsizetype breakingRun = centred ? kBreakingRun : caption.size() + 1;
  QStringList lines;
  QString line;
  forEachWord(caption, [&](const QString& blanks, const QString& word) {
    if (lines.isEmpty() && line.isEmpty()) {
      line = blanks + word;  // the first line keeps its leading blanks
    } else if (line.isEmpty()) {
      line = word;
    } else if (blanks.size() < breakingRun && metrics.horizontalAdvance(line + blanks + word) <= width) {
      line += blanks + word;
    } else {
      lines << line;
      line = word;
    }
  });
  if (!line.isEmpty()) lines << line;
  // Leading blanks decide where the first line breaks, but the lines are centred on their words.
  for (QString& l : lines) l = l.trimmed();
  return lines;
}

namespace {
// Room the frame of a button takes from its caption.
constexpr int kButtonMargin = 8;
}  // namespace

void setWrappedCaption(QPushButton* button, const QString& caption) {
  button->setProperty("caption", caption);
  const QStringList lines = wrapCaption(caption, button->width() - kButtonMargin, button->fontMetrics(), true);
  button->setText(lines.join('\n'));
}

void setWrappedCaption(QLabel* label, const QString& caption, Qt::Alignment alignment) {
  label->setProperty("caption", caption);
  label->setWordWrap(false);
  label->setAlignment(alignment);
  label->setText(
      wrapCaption(caption, label->width(), label->fontMetrics(), (alignment & Qt::AlignHCenter) != 0).join('\n'));
}

void setOneLineCaption(QLabel* label, const QString& caption) {
  label->setWordWrap(false);
  label->setText(caption);
  QFont f = label->font();
  f.setWordSpacing(0);
  const double overflow = QFontMetricsF(f).horizontalAdvance(caption) - (label->width() - 1);
  // The spacing is added once at each run of blanks between words, however long the run.
  int runs = 0;
  for (qsizetype i = 0; i < caption.size(); ++i) runs += caption[i] == ' ' && (i == 0 || caption[i - 1] != ' ') ? 1 : 0;
  if (overflow > 0 && runs > 0) f.setWordSpacing(-overflow / runs);
  label->setFont(f);
}

QString captionOf(const QWidget* control) {
  const QVariant c = control->property("caption");
  if (c.isValid()) return c.toString();
  if (auto* b = qobject_cast<const QPushButton*>(control)) return b->text();
  if (auto* l = qobject_cast<const QLabel*>(control)) return l->text();
  return {};
}

}  // namespace kv
