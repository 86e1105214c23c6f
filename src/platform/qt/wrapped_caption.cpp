#include "platform/qt/wrapped_caption.h"

#include <QVariant>

namespace kv {

QStringList wrapCaption(const QString& caption, int width, const QFontMetrics& metrics) {
  QStringList lines;
  QString line;
  int i = 0;
  const int n = static_cast<int>(caption.size());
  while (i < n) {
    int wordStart = i;
    while (wordStart < n && caption[wordStart] == ' ') ++wordStart;
    if (wordStart == n) break;
    int wordEnd = wordStart;
    while (wordEnd < n && caption[wordEnd] != ' ') ++wordEnd;
    const QString blanks = caption.mid(i, wordStart - i);
    const QString word = caption.mid(wordStart, wordEnd - wordStart);
    if (lines.isEmpty() && line.isEmpty()) {
      line = caption.left(wordEnd);  // the first line keeps its leading blanks
    } else if (line.isEmpty()) {
      line = word;
    } else if (metrics.horizontalAdvance(line + blanks + word) <= width) {
      line += blanks + word;
    } else {
      lines << line;
      line = word;
    }
    i = wordEnd;
  }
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
  const QStringList lines = wrapCaption(caption, button->width() - kButtonMargin, button->fontMetrics());
  button->setText(lines.join('\n'));
}

void setWrappedCaption(QLabel* label, const QString& caption, Qt::Alignment alignment) {
  label->setProperty("caption", caption);
  label->setWordWrap(false);
  label->setAlignment(alignment);
  label->setText(wrapCaption(caption, label->width(), label->fontMetrics()).join('\n'));
}

QString captionOf(const QWidget* control) {
  const QVariant c = control->property("caption");
  if (c.isValid()) return c.toString();
  if (auto* b = qobject_cast<const QPushButton*>(control)) return b->text();
  if (auto* l = qobject_cast<const QLabel*>(control)) return l->text();
  return {};
}

}  // namespace kv
