#include "platform/qt/window_print.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace kv {

std::filesystem::path printWindowImage(QWidget& window, const std::filesystem::path& folder, const std::string& name,
                                       std::string* error) {
  std::error_code ec;
  const std::filesystem::path dir = folder / "print";
  std::filesystem::create_directories(dir, ec);
  std::filesystem::path file;
  for (int n = 1;; ++n) {
    file = dir / (name + "-" + std::to_string(n) + ".pdf");
    if (!std::filesystem::exists(file)) break;
  }
  QPdfWriter writer(QString::fromStdString(file.string()));
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setResolution(300);
  writer.setTitle(QString::fromStdString(name));
  QPainter p;
  if (!p.begin(&writer)) {
    if (error) *error = "cannot write " + file.string();
    return {};
  }
  // The inner area as large as the page allows, keeping its proportions.
  const QSize area = window.size();
  const double scale = std::min(double(writer.width()) / std::max(1, area.width()),
                                double(writer.height()) / std::max(1, area.height()));
  p.scale(scale, scale);
  window.render(&p, QPoint(), QRegion(QRect(QPoint(), area)), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  // The window's own drawing is not clipped by render: blank whatever it drew outside its area.
  const int far = 100000;
  p.fillRect(QRect(0, area.height(), far, far), Qt::white);
  p.fillRect(QRect(area.width(), 0, far, far), Qt::white);
  p.end();
  if (error) error->clear();
  return file;
}

}  // namespace kv
