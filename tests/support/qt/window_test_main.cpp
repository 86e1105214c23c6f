/*
 * The main function prepares the environment, creates the application and runs the tests; the
 * helpers look at live widgets through their geometry, text and visibility. Controls are compared
 * in the window's pixels, while canvas texts are placed in twips and are converted where the two
 * meet. Pending events are run before a picture is taken and after a window is activated, so that
 * what is seen is up to date.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <clocale>
#include <cstdlib>
#include <optional>

#include "support/comma_locale.h"
#include "support/qt/window_test.h"
#include "support/temp_folder.h"

namespace kv::test {

std::string screenshot(QWidget& window, const std::string& name) {
  const char* dir = std::getenv("KVARTELO_SCREENSHOTS");
  if (!dir || !*dir) return "";
  QDir().mkpath(dir);
  settle();
  QPixmap shot = window.grab();
  // The window's boxes are windows of their own: drawn over it where they stand.
  QRect whole(window.pos(), shot.size());
  // Direct children that are windows have screen positions, so the picture's area grows in screen
  // coordinates to take them in.
  std::vector<QWidget*> boxes;
  for (QWidget* w : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isWindow() && w->isVisible()) {
      boxes.push_back(w);
      whole = whole.united(w->frameGeometry());
    }
  if (!boxes.empty()) {
    QPixmap composed(whole.size());
    composed.fill(Qt::darkGray);
    QPainter p(&composed);
    // Subtracting the common corner turns screen places into picture places. With the window at
    // (100,100) and a box at (80,120), the corner is (80,100): the window is drawn at (20,0) and
    // the box at (0,20).
    p.drawPixmap(window.pos() - whole.topLeft(), shot);
    for (QWidget* b : boxes) p.drawPixmap(b->pos() - whole.topLeft(), b->grab());
    p.end();
    shot = composed;
  }
  std::string path = std::string(dir) + "/" + name + ".png";
  return shot.save(QString::fromStdString(path)) ? path : "";
}

void settle() {
  // Sent by name because processEvents does not deliver deferred deletions when no event loop is
  // running.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

void expectControls(Form& window, const std::vector<ExpectedControl>& controls) {
  for (const ExpectedControl& c : controls) {
    SCOPED_TRACE(c.name);
    QWidget* w = window.control(c.name);
    // A missing control ends the whole check, since the lines below use the pointer; later entries
    // of the list are then not looked at.
    ASSERT_NE(w, nullptr);
    if (auto* b = qobject_cast<QPushButton*>(w)) {
      EXPECT_EQ(b->text(), c.caption);
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
      EXPECT_EQ(l->text(), c.caption);
    }
    EXPECT_EQ(w->geometry(), c.pixels);
    // Visibility is asked relative to the window, so the answer holds even while the window itself
    // is not shown.
    EXPECT_EQ(w->isVisibleTo(&window), c.visible);
  }
}

std::string printNote(const Form& window) {
  const QLabel* note = window.findChild<QLabel*>("printNote", Qt::FindDirectChildrenOnly);
  return note && !note->isHidden() ? note->text().toStdString() : "";
}

std::vector<std::string> controlsOverlapping(const QWidget& window, const QWidget& control) {
  std::vector<std::string> names;
  // Child windows are passed over: their geometry is in screen coordinates and cannot be compared
  // with that of a control.
  for (const QWidget* w : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != &control && !w->isWindow() && !w->isHidden() && w->geometry().intersects(control.geometry()))
      names.push_back(w->objectName().toStdString());
  return names;
}

std::vector<std::string> labelsCutShort(QWidget& window) {
  std::vector<std::string> out;
  for (QLabel* l : window.findChildren<QLabel*>()) {
    // The search goes down through the whole tree, so labels belonging to a child window have to
    // be left out here.
    if (l->window() != &window || !l->isVisibleTo(&window) || l->text().isEmpty()) continue;
    const QRect inside = l->contentsRect();
    const QFontMetrics m = l->fontMetrics();
    bool fits = true;
    if (l->wordWrap()) {
      // Qt breaks the lines itself: a word it cannot break comes out wider than the label.
      const QRect r = m.boundingRect(QRect(0, 0, inside.width(), 100000), Qt::TextWordWrap, l->text());
      fits = r.height() <= inside.height() + 1 && r.width() <= inside.width() + 1;
    } else {
      const QStringList lines = l->text().split('\n');
      // One pixel of excess is allowed. Three lines of 16 pixels need 48: an inner height of 47
      // passes and 46 does not.
      fits = static_cast<int>(lines.size()) * m.height() <= inside.height() + 1;
      for (const QString& line : lines) fits = fits && m.horizontalAdvance(line) <= inside.width() + 1;
    }
    if (!fits) out.push_back(l->objectName().toStdString() + ": " + l->text().toStdString());
  }
  return out;
}

std::vector<std::string> canvasTextsCutShort(Form& window) {
  std::vector<std::string> out;
  const double height = window.canvas().textHeight();
  for (const QtScreen::PlacedText& t : window.canvas().placedTexts()) {
    // Twips become pixels here, because the controls and the window's size below are in pixels.
    const QRectF place(t.x / kTwipsPerPixel, t.y / kTwipsPerPixel, t.width / kTwipsPerPixel, height / kTwipsPerPixel);
    bool under = false;
    for (const QWidget* w : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      under = under || (!w->isWindow() && w->isVisibleTo(&window) && place.intersects(QRectF(w->geometry())));
    if (under || place.right() > window.width() || place.bottom() > window.height()) out.push_back(t.text);
  }
  return out;
}

std::vector<std::string> canvasTextsIn(Form& window, const QRectF& area) {
  std::vector<std::string> out;
  // No conversion here: the area and the placed texts are both in twips.
  for (const QtScreen::PlacedText& t : window.canvas().placedTexts())
    if (area.intersects(QRectF(t.x, t.y, t.width, t.height))) out.push_back(t.text);
  return out;
}

bool showsWhole(const std::vector<std::string>& texts, const std::string& message) {
  const auto solid = [](const std::string& s) {
    std::string out;
    for (const char c : s)
      if (c != ' ' && c != '\n') out += c;
    return out;
  };
  std::string shown;
  // The pieces are joined without a separator, so "The ta" and "ble" together show "The table".
  // Other text may stand before or after the message.
  for (const std::string& t : texts) shown += solid(t);
  return shown.find(solid(message)) != std::string::npos;
}

void comeBackTo(QWidget& window) {
  window.activateWindow();
  settle();
}

}  // namespace kv::test

int main(int argc, char** argv) {
  // A platform chosen by the caller is kept.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Without a session's runtime folder Qt makes one of its own in the temporary folder and leaves
  // it there: the tests get one that goes with them.
  std::optional<kv::test::TempFolder> runtime;
  if (const char* r = std::getenv("XDG_RUNTIME_DIR"); !r || !*r) {
    // Held by a variable declared before the application, so the folder object outlives it.
    runtime.emplace();
    setenv("XDG_RUNTIME_DIR", runtime->path().c_str(), 1);
  }
  // The windows run as on a desktop whose locale writes decimals with a comma: no number they
  // read or show may depend on it.
  const char* comma = kv::test::commaLocale();
  if (comma) setenv("LC_NUMERIC", comma, 1);
  QApplication app(argc, argv);
  // Set again after the application is made, because its constructor takes the C locale from the
  // environment, where LC_ALL outranks LC_NUMERIC.
  if (comma) std::setlocale(LC_NUMERIC, comma);
  kv::InputSource::global().setScripted(true);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
