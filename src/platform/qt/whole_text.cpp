#include "platform/qt/whole_text.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "platform/qt/wrapped_caption.h"

namespace kv {

namespace {
constexpr const char* kBoxName = "wholeTextBox";
constexpr const char* kBoxTextName = "wholeText";
// The width of the box's lines: a text of a few hundred characters stays a readable block.
constexpr int kBoxWidth = 480;
}  // namespace

QStringList wrapWhole(const QString& text, int width, const QFontMetrics& metrics) {
  const auto fits = [&](const QString& s) { return metrics.horizontalAdvance(s) <= width; };
  QStringList lines;
  for (const QString& paragraph : text.split('\n')) {
    QString line;
    bool holdsWord = false;
    bool firstWord = true;
    forEachWord(paragraph, [&](const QString& blanks, QString word) {
      // Leading blanks stay at the start of the first line.
      QString before = holdsWord ? line + blanks : firstWord ? blanks : QString();
      firstWord = false;
      while (!word.isEmpty()) {
        if (fits(before + word)) {
          line = before + word;
          holdsWord = true;
          break;
        }
        // A word too long for any line (a path) goes on where the line has room, broken after
        // one of its '/'.
        qsizetype cut = 0;
        const bool fitsAlone = fits(word);
        if (!fitsAlone)
          for (qsizetype k = word.size() - 1; k > 0 && cut == 0; --k)
            if (word[k - 1] == '/' && fits(before + word.left(k))) cut = k;
        if (fitsAlone || (cut == 0 && holdsWord)) {
          // On a new line.
          if (holdsWord) lines << line;
          line.clear();
          before.clear();
          holdsWord = false;
          continue;
        }
        if (cut == 0) {
          // No '/' to break at: as much as the line holds, one character at least.
          cut = 1;
          while (cut < word.size() && fits(before + word.left(cut + 1))) ++cut;
        }
        lines << before + word.left(cut);
        word = word.mid(cut);
        line.clear();
        before.clear();
        holdsWord = false;
      }
    });
    lines << line;
  }
  return lines;
}

const QWidget* controlUnder(const QWidget& window, const QRectF& place, const QWidget* except) {
  for (const QWidget* w : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != except && !w->isWindow() && w->isVisibleTo(&window) && place.intersects(QRectF(w->geometry()))) return w;
  return nullptr;
}

bool showWhole(QLabel* label, const QString& text) {
  if (text.isEmpty()) {
    label->clear();
    label->hide();
    return true;
  }
  label->setWordWrap(false);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const QFontMetrics metrics = label->fontMetrics();
  const int frame = label->height() - label->contentsRect().height();
  const int lineHeight = metrics.lineSpacing();
  const int width = label->contentsRect().width();
  const QStringList lines = wrapWhole(text, width, metrics);
  // As many lines as the window has room for from the label's top down, over none of its other
  // controls: all of them, or one at least.
  const QWidget* window = label->parentWidget();
  const auto heightOf = [&](qsizetype rows) { return static_cast<int>(rows) * lineHeight + frame; };
  qsizetype rows = lines.size();
  while (rows > 1 && window &&
         (label->y() + heightOf(rows) > window->height() ||
          controlUnder(*window, QRectF(label->x(), label->y(), label->width(), heightOf(rows)), label)))
    --rows;
  label->resize(label->width(), heightOf(rows));
  label->show();
  label->raise();
  if (rows == lines.size()) {
    label->setText(lines.join('\n'));
    if (window)
      if (auto* box = window->findChild<QWidget*>(kBoxName, Qt::FindDirectChildrenOnly)) box->hide();
    return true;
  }
  // The last line it shows tells that the rest is in the box.
  QStringList shown = lines.mid(0, rows);
  QString& last = shown.last();
  const QString more = QStringLiteral(" …");
  while (!last.isEmpty() && metrics.horizontalAdvance(last + more) > width) last.chop(1);
  last += more;
  label->setText(shown.join('\n'));
  if (QWidget* parent = label->parentWidget()) showInBox(parent, text);
  return false;
}

void showInBox(QWidget* window, const QString& text) {
  auto* box = window->findChild<QDialog*>(kBoxName, Qt::FindDirectChildrenOnly);
  if (!box) {
    // A dialog of our own rather than a message box, which would break the lines again at a
    // width of its own choosing.
    box = new QDialog(window);
    box->setObjectName(kBoxName);
    box->setModal(false);
    auto* layout = new QVBoxLayout(box);
    auto* shown = new QLabel(box);
    shown->setObjectName(kBoxTextName);
    // The planner may copy a path out of it.
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(shown);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, box, &QDialog::accept);
    layout->addWidget(buttons);
  }
  box->setWindowTitle(window->windowTitle());
  auto* shown = box->findChild<QLabel*>(kBoxTextName);
  shown->setText(wrapWhole(text, kBoxWidth, shown->fontMetrics()).join('\n'));
  box->adjustSize();
  box->show();
  box->raise();
}

QString boxText(const QWidget* window) {
  const auto* box = window->findChild<QDialog*>(kBoxName, Qt::FindDirectChildrenOnly);
  return box && box->isVisible() ? box->findChild<QLabel*>(kBoxTextName)->text() : QString();
}

}  // namespace kv
