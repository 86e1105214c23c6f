#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QPixmap>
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
