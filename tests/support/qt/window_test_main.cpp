#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <clocale>
#include <cstdlib>

#include "support/comma_locale.h"
#include "support/qt/window_test.h"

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

}  // namespace kv::test

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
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
