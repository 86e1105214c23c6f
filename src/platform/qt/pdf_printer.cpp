#include "platform/qt/pdf_printer.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/print_file.h"

namespace kv {

namespace {

using Page = std::vector<std::string>;

constexpr int kResolution = 300;
// A document without a sheet that would shrink below this share of its size upright is turned
// sideways.
constexpr double kSidewaysBelow = 0.75;
// Sizes are worked out from the measures of the font at this size, where rounding is negligible.
constexpr double kMeasureSize = 100;
// A little room for the rounding of glyph positions in the file.
constexpr double kSlack = 1.01;
// The largest sheet taken as answered, in lines and in characters: a larger answer would ask for
// text too small to draw.
constexpr double kLargestSheet = 1000;
constexpr double kSmallestSize = 0.05;

// The room for text on an A4 sheet in the given orientation, in device pixels.
QSizeF printableArea(QPageLayout::Orientation orientation) {
  const QMarginsF margins(PdfPrinter::kMarginMm, PdfPrinter::kMarginMm, PdfPrinter::kMarginMm, PdfPrinter::kMarginMm);
  QPageLayout layout(QPageSize(QPageSize::A4), orientation, margins, QPageLayout::Millimeter);
  return layout.paintRectPixels(kResolution).size();
}

// The room a text takes at kMeasureSize: the advance of its widest line, in device pixels, and
// its lines down to the last one that prints.
struct Extent {
  double width = 0;
  double lines = 0;
};

Extent maxOf(Extent a, Extent b) { return {std::max(a.width, b.width), std::max(a.lines, b.lines)}; }

// The printer's font on the PDF, measured at any size. Its measures are rounded at the device's
// resolution and do not shrink quite in step with the size, so a size is checked at that size.
class Measures {
 public:
  Measures(const QFont& font, QPaintDevice* device) : font_(font), device_(device), atMeasureSize_(at(kMeasureSize)) {}

  QFontMetricsF at(double size) const {
    QFont f = font_;
    f.setPointSizeF(size);
    return QFontMetricsF(f, device_);
  }
  double characterWidth() const { return atMeasureSize_.horizontalAdvance(QLatin1Char('M')); }

  Extent extentOf(const Page& page) const {
    Extent e;
    for (std::size_t i = 0; i < page.size(); ++i) {
      // Blanks at the end of a line take no room on paper, nor do empty lines at the end of a page.
      const std::size_t end = page[i].find_last_not_of(' ');
      if (end == std::string::npos) continue;
      e.width = std::max(e.width, atMeasureSize_.horizontalAdvance(QString::fromStdString(page[i].substr(0, end + 1))));
      e.lines = static_cast<double>(i + 1);
    }
    return e;
  }

  // The largest font size, in points, at which a text of this extent fits the area.
  double sizeToFit(Extent e, QSizeF area) const {
    double size = scaledToFit(e, area, atMeasureSize_, kMeasureSize);
    for (int tries = 0; tries < 8; ++tries) {
      const double smaller = scaledToFit(e, area, at(size), size);
      if (smaller >= size) break;
      size = smaller;
    }
    return size;
  }

  // The number of lines a page holds at this size.
  std::size_t linesOnAPage(double size, QSizeF area) const {
    return static_cast<std::size_t>(std::max(1.0, std::floor(area.height() / (at(size).height() * kSlack))));
  }

 private:
  // The size at which the text fits, from the font's measures at `size`.
  double scaledToFit(Extent e, QSizeF area, const QFontMetricsF& m, double size) const {
    const double scale = m.horizontalAdvance(QLatin1Char('M')) / characterWidth();
    double fit = size * 1000;
    if (e.width > 0) fit = std::min(fit, size * area.width() / (e.width * scale * kSlack));
    if (e.lines > 0) fit = std::min(fit, size * area.height() / (e.lines * m.height() * kSlack));
    return std::max(std::min(fit, size * 1000), kSmallestSize);
  }

  QFont font_;
  QPaintDevice* device_;
  QFontMetricsF atMeasureSize_;
};

struct Layout {
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  std::vector<std::pair<Page, double>> pages;  // each page's lines and font size
};

// One page a sheet, each at the size at which the sheet fits; a page holding more than its sheet
// shrinks further, so that nothing of it is cut or moved to another page.
Layout onSheets(const std::vector<Page>& pages, Printer::Sheet sheet, const Measures& m) {
  std::vector<Extent> extents;
  Extent widest;
  for (const Page& page : pages) {
    extents.push_back(m.extentOf(page));
    widest = maxOf(widest, extents.back());
  }
  // A side left unanswered (a count below 1) is as the text makes it.
  Extent asked{std::min(sheet.width, kLargestSheet) * m.characterWidth(), std::min(sheet.lines, kLargestSheet)};
  if (asked.width <= 0) asked.width = widest.width;
  if (asked.lines <= 0) asked.lines = widest.lines;

  Layout layout;
  const double upright = m.sizeToFit(asked, printableArea(QPageLayout::Portrait));
  const double sideways = m.sizeToFit(asked, printableArea(QPageLayout::Landscape));
  if (sideways > upright) layout.orientation = QPageLayout::Landscape;
  const QSizeF area = printableArea(layout.orientation);
  const double size = std::max(upright, sideways);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // A sheet with nothing to print is no sheet of paper.
    if (extents[i].lines == 0) continue;
    const bool overfull = extents[i].width > asked.width || extents[i].lines > asked.lines;
    layout.pages.emplace_back(pages[i], overfull ? m.sizeToFit(maxOf(asked, extents[i]), area) : size);
  }
  return layout;
}

// The printer's own paging: the printer's font, shrunk only when the widest line needs it, and a
// new page wherever a page is full.
Layout runningOn(const std::vector<Page>& pages, double size, const Measures& m) {
  Extent widest;
  for (const Page& page : pages) widest = maxOf(widest, m.extentOf(page));
  const double upright = m.sizeToFit({widest.width, 0}, printableArea(QPageLayout::Portrait));
  const double sideways = m.sizeToFit({widest.width, 0}, printableArea(QPageLayout::Landscape));

  Layout layout;
  if (upright < size * kSidewaysBelow && sideways > upright) layout.orientation = QPageLayout::Landscape;
  size = std::min(size, layout.orientation == QPageLayout::Portrait ? upright : sideways);
  const std::size_t rows = m.linesOnAPage(size, printableArea(layout.orientation));
  for (const Page& page : pages)
    for (std::size_t first = 0; first == 0 || first < page.size(); first += rows)
      layout.pages.emplace_back(Page(page.begin() + static_cast<std::ptrdiff_t>(first),
                                     page.begin() + static_cast<std::ptrdiff_t>(std::min(page.size(), first + rows))),
                                size);
  while (layout.pages.size() > 1 && layout.pages.back().first.empty()) layout.pages.pop_back();
  return layout;
}

}  // namespace

PdfPrinter::PdfPrinter(std::filesystem::path dataFolder, std::string name)
    : folder_(std::move(dataFolder)), name_(std::move(name)) {}

void PdfPrinter::lineDone(const std::string& text) { pages_.back().push_back(text); }
void PdfPrinter::pageDone() { pages_.emplace_back(); }

void PdfPrinter::documentDone() {
  std::vector<Page> pages;
  pages.swap(pages_);
  pages_.emplace_back();

  const std::string name = docName().empty() ? name_ : docName();
  // Made whole in memory first: the file is written only once the document has ended.
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  QPdfWriter writer(&pdf);
  writer.setResolution(kResolution);
  writer.setTitle(QString::fromStdString(name));
  QFont f("Liberation Mono");
  const Measures measures(f, &writer);
  Layout layout = sheet().given() ? onSheets(pages, sheet(), measures)
                                  : runningOn(pages, font().size > 0 ? font().size * 0.8 : 8, measures);
  // A document with nothing to print is still one blank page.
  if (layout.pages.empty()) layout.pages.emplace_back(Page{}, kMeasureSize);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), layout.orientation,
                                   QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
  QPainter p;
  if (!p.begin(&writer)) fail("The document was not printed: the PDF writer could not begin it.");
  // The painter's origin is the top-left corner of the printable area.
  bool first = true;
  for (const auto& [lines, size] : layout.pages) {
    if (!first) writer.newPage();
    first = false;
    f.setPointSizeF(size);
    p.setFont(f);
    const QFontMetricsF m(f, &writer);
    double y = m.ascent();
    for (const std::string& line : lines) {
      p.drawText(QPointF(0, y), QString::fromStdString(line));
      y += m.height();
    }
  }
  if (!p.end()) fail("The document was not printed: the PDF writer could not end it.");
  const PrintFile file = writePrintFile(
      folder_, name, std::string_view(pdf.data().constData(), static_cast<std::size_t>(pdf.data().size())));
  if (file.path.empty()) fail(file.error);
  written_.push_back(file.path);
  error_.clear();
  if (whenWritten_) whenWritten_(file.path);
}

void PdfPrinter::fail(const std::string& error) {
  error_ = error;
  throw std::runtime_error(error_);
}

}  // namespace kv
