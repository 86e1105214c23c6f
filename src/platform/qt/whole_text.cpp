#include "platform/qt/whole_text.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/qt/wrapped_caption.h"

namespace kv {

namespace {
constexpr const char* kBoxName = "wholeTextBox";
constexpr const char* kBoxTextName = "wholeText";
constexpr const char* kOpeningName = "wholeTextBoxOpening";
// The width of the box's lines: a text of a few hundred characters stays a readable block.
constexpr int kBoxWidth = 480;

// Holds a box back until its window is on the screen (exposed): a text told while the window is
// being made or shown (its show event lays its message out again) would otherwise open a box that
// the window, mapped and raised after it, covers, with a window manager or without.
class BoxOpening : public QObject {
 public:
  BoxOpening(QDialog* box, QWidget* window) : QObject(box), box_(box), window_(window) {
    setObjectName(kOpeningName);
    window_->installEventFilter(this);
  }

  void open() {
    waiting_ = false;
    box_->show();
    box_->raise();
    box_->activateWindow();
  }
  void openWithWindow() {
    if (window_->isVisible() && window_->windowHandle() && window_->windowHandle()->isExposed()) return open();
    waiting_ = true;
    if (window_->isVisible()) watchExposure();
  }
  void close() {
    waiting_ = false;
    box_->hide();
  }

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (!waiting_) return false;
    if (watched == window_ && e->type() == QEvent::Show)
      watchExposure();
    else if (watched == exposing_ && e->type() == QEvent::Expose && exposing_->isExposed())
      open();
    return false;
  }

 private:
  void watchExposure() {
    QWindow* handle = window_->windowHandle();
    if (handle && handle->isExposed()) {
      open();
    } else if (handle) {
      if (handle != exposing_) handle->installEventFilter(this);
      exposing_ = handle;
    }
  }

  QDialog* box_;
  QWidget* window_;
  QPointer<QWindow> exposing_;  // the window's handle, watched until it is exposed
  bool waiting_ = false;
};

BoxOpening* openingOf(const QWidget* window) {
  const auto* box = window->findChild<QDialog*>(kBoxName, Qt::FindDirectChildrenOnly);
  // Found by its name: the class has no meta-object of its own to be found by.
  return box ? static_cast<BoxOpening*>(box->findChild<QObject*>(kOpeningName, Qt::FindDirectChildrenOnly)) : nullptr;
}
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
      if (BoxOpening* opening = openingOf(window)) opening->close();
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
    new BoxOpening(box, window);
  }
  box->setWindowTitle(window->windowTitle());
  auto* shown = box->findChild<QLabel*>(kBoxTextName);
  shown->setText(wrapWhole(text, kBoxWidth, shown->fontMetrics()).join('\n'));
  box->adjustSize();
  openingOf(window)->openWithWindow();
}

void closeBox(QWidget* window) {
  if (BoxOpening* opening = openingOf(window)) opening->close();
}

QString boxText(const QWidget* window) {
  const auto* box = window->findChild<QDialog*>(kBoxName, Qt::FindDirectChildrenOnly);
  return box && box->isVisible() ? box->findChild<QLabel*>(kBoxTextName)->text() : QString();
}

}  // namespace kv
