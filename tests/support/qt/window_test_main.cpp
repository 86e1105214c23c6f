#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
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
  std::string path = std::string(dir) + "/" + name + ".png";
  return shot.save(QString::fromStdString(path)) ? path : "";
}

void settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

void expectControls(Form& window, const std::vector<ExpectedControl>& controls) {
  for (const ExpectedControl& c : controls) {
    SCOPED_TRACE(c.name);
    QWidget* w = window.control(c.name);
    ASSERT_NE(w, nullptr);
    if (auto* b = qobject_cast<QPushButton*>(w)) {
      EXPECT_EQ(b->text(), c.caption);
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
      EXPECT_EQ(l->text(), c.caption);
    }
    EXPECT_EQ(w->geometry(), c.pixels);
    EXPECT_EQ(w->isVisibleTo(&window), c.visible);
  }
}

std::string printNote(const Form& window) {
  const QLabel* note = window.findChild<QLabel*>("printNote", Qt::FindDirectChildrenOnly);
  return note && !note->isHidden() ? note->text().toStdString() : "";
}

std::vector<std::string> controlsOverlapping(const QWidget& window, const QWidget& control) {
  std::vector<std::string> names;
  for (const QWidget* w : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != &control && !w->isHidden() && w->geometry().intersects(control.geometry()))
      names.push_back(w->objectName().toStdString());
  return names;
}

std::vector<std::string> labelsCutShort(QWidget& window) {
  std::vector<std::string> out;
  for (QLabel* l : window.findChildren<QLabel*>()) {
    if (!l->isVisibleTo(&window) || l->text().isEmpty()) continue;
    const QRect inside = l->contentsRect();
    const QFontMetrics m = l->fontMetrics();
    bool fits = true;
    if (l->wordWrap()) {
      // Qt breaks the lines itself: a word it cannot break comes out wider than the label.
      const QRect r = m.boundingRect(QRect(0, 0, inside.width(), 100000), Qt::TextWordWrap, l->text());
      fits = r.height() <= inside.height() + 1 && r.width() <= inside.width() + 1;
    } else {
      const QStringList lines = l->text().split('\n');
      fits = static_cast<int>(lines.size()) * m.height() <= inside.height() + 1;
      for (const QString& line : lines) fits = fits && m.horizontalAdvance(line) <= inside.width() + 1;
    }
    if (!fits) out.push_back(l->objectName().toStdString() + ": " + l->text().toStdString());
  }
  return out;
}

void comeBackTo(QWidget& window) {
  window.activateWindow();
  settle();
}

}  // namespace kv::test

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Without a session's runtime folder Qt makes one of its own in the temporary folder and leaves
  // it there: the tests get one that goes with them.
  std::optional<kv::test::TempFolder> runtime;
  if (const char* r = std::getenv("XDG_RUNTIME_DIR"); !r || !*r) {
    runtime.emplace();
    setenv("XDG_RUNTIME_DIR", runtime->path().c_str(), 1);
  }
  // The windows run as on a desktop whose locale writes decimals with a comma: no number they
  // read or show may depend on it.
  const char* comma = kv::test::commaLocale();
  if (comma) setenv("LC_NUMERIC", comma, 1);
  QApplication app(argc, argv);
  if (comma) std::setlocale(LC_NUMERIC, comma);
  kv::InputSource::global().setScripted(true);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
