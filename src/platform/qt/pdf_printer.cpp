#include "platform/qt/pdf_printer.h"

#include <unistd.h>

#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace kv {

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
  if (ec || ::access(dir.c_str(), W_OK | X_OK) != 0) {
    error_ = "The document was not printed: the folder " + dir.string() + " cannot be written (" +
             (ec ? ec.message() : std::string(std::strerror(errno))) + ").";
    throw std::runtime_error(error_);
  }
  std::filesystem::path file;
  for (int n = 1;; ++n) {
    file = dir / (name_ + "-" + std::to_string(n) + ".pdf");
    if (!std::filesystem::exists(file)) break;
  }

  QPdfWriter writer(QString::fromStdString(file.string()));
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setResolution(300);
  writer.setTitle(QString::fromStdString(name_));
  QPainter p;
  if (!p.begin(&writer)) {
    error_ = "The document was not printed: the file " + file.string() + " cannot be written.";
    throw std::runtime_error(error_);
  }
  QFont f("Liberation Mono");
  f.setPointSizeF(font().size > 0 ? font().size * 0.8 : 8);
  // A wide listing shrinks to the page's width rather than losing its right-hand columns.
  std::size_t widest = 0;
  for (const auto& page : pages)
    for (const std::string& line : page) widest = std::max(widest, textColumns(line));
  if (widest > 0) {
    const double fits = writer.width() / QFontMetricsF(f, &writer).horizontalAdvance(QString(int(widest), 'M'));
    if (fits < 1) f.setPointSizeF(std::max(3.0, f.pointSizeF() * fits));
  }
  p.setFont(f);
  QFontMetricsF m(f, &writer);
  const double lineHeight = m.height();
  const double pageHeight = writer.height();
  bool first = true;
  for (const auto& page : pages) {
    if (!first) writer.newPage();
    first = false;
    double y = m.ascent();
    for (const std::string& line : page) {
      if (y > pageHeight) {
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
