#include "platform/qt/pdf_printer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace kv {

namespace {

constexpr int kResolution = 300;
// A document that would shrink below this share of its size upright is turned sideways.
constexpr double kSidewaysBelow = 0.75;

// The room for text on an A4 sheet in the given orientation, in device pixels.
QRectF printableArea(QPageLayout::Orientation orientation) {
  const QMarginsF margins(PdfPrinter::kMarginMm, PdfPrinter::kMarginMm, PdfPrinter::kMarginMm, PdfPrinter::kMarginMm);
  QPageLayout layout(QPageSize(QPageSize::A4), orientation, margins, QPageLayout::Millimeter);
  return layout.paintRectPixels(kResolution);
}

}  // namespace

PdfPrinter::PdfPrinter(std::filesystem::path dataFolder, std::string name)
    : folder_(std::move(dataFolder)), name_(std::move(name)) {}

void PdfPrinter::lineDone(const std::string& text) { pages_.back().push_back(text); }
void PdfPrinter::pageDone() { pages_.emplace_back(); }

void PdfPrinter::documentDone() {
  std::vector<std::vector<std::string>> pages;
  pages.swap(pages_);
  pages_.emplace_back();
  while (pages.size() > 1 && pages.back().empty()) pages.pop_back();

  std::error_code ec;
  std::filesystem::path dir = folder_ / "print";
  std::filesystem::create_directories(dir, ec);
  const std::string name = docName().empty() ? name_ : docName();
  std::filesystem::path file;
  for (int n = 1;; ++n) {
    file = dir / (name + "-" + std::to_string(n) + ".pdf");
    if (!std::filesystem::exists(file)) break;
  }

  QPdfWriter writer(QString::fromStdString(file.string()));
  writer.setResolution(kResolution);
  writer.setTitle(QString::fromStdString(name));
  QFont f("Liberation Mono");
  f.setPointSizeF(font().size > 0 ? font().size * 0.8 : 8);
  // A wide document shrinks to the printable width rather than running past the margins; one
  // that would become much smaller turns the sheet sideways, where its text stays larger.
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  {
    const QFontMetricsF m(f, &writer);
    double widest = 0;
    for (const auto& page : pages)
      for (const std::string& line : page) {
        // Blanks at the end of a line take no room on paper.
        const std::size_t end = line.find_last_not_of(' ');
        if (end != std::string::npos)
          widest = std::max(widest, m.horizontalAdvance(QString::fromStdString(line.substr(0, end + 1))));
      }
    // A little room for the rounding of glyph positions in the file.
    widest = std::max(widest * 1.01, 1.0);
    const double portrait = printableArea(QPageLayout::Portrait).width() / widest;
    const double landscape = printableArea(QPageLayout::Landscape).width() / widest;
    if (portrait < kSidewaysBelow && landscape > portrait) orientation = QPageLayout::Landscape;
    const double fits = orientation == QPageLayout::Portrait ? portrait : landscape;
    if (fits < 1) f.setPointSizeF(f.pointSizeF() * fits);
  }
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation,
                                   QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
  QPainter p;
  if (!p.begin(&writer)) {
    error_ = "cannot write " + file.string();
    return;
  }
  p.setFont(f);
  QFontMetricsF m(f, &writer);
  const double lineHeight = m.height();
  // The painter's origin is the top-left corner of the printable area.
  const double pageHeight = writer.height();
  bool first = true;
  for (const auto& page : pages) {
    if (!first) writer.newPage();
    first = false;
    double y = m.ascent();
    for (const std::string& line : page) {
      if (y + m.descent() > pageHeight) {
        writer.newPage();
        y = m.ascent();
      }
      p.drawText(QPointF(0, y), QString::fromStdString(line));
      y += lineHeight;
    }
  }
  p.end();
  written_.push_back(file);
  error_.clear();
}

}  // namespace kv
