#include "platform/qt/window_print.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "platform/print_file.h"

namespace kv {

std::filesystem::path printWindowImage(QWidget& window, const std::filesystem::path& folder, const std::string& name,
                                       std::string* error) {
  const auto failed = [&](const std::string& why) {
    if (error) *error = why;
    return std::filesystem::path();
  };
  // Made whole in memory first: the file is written only once the document has ended.
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  QPdfWriter writer(&pdf);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setResolution(300);
  writer.setTitle(QString::fromStdString(name));
  QPainter p;
  if (!p.begin(&writer)) return failed("The document was not printed: the PDF writer could not begin it.");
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
  if (!p.end()) return failed("The document was not printed: the PDF writer could not end it.");
  const PrintFile file = writePrintFile(
      folder, name, std::string_view(pdf.data().constData(), static_cast<std::size_t>(pdf.data().size())));
  if (file.path.empty()) return failed(file.error);
  if (error) error->clear();
  return file.path;
}

}  // namespace kv
