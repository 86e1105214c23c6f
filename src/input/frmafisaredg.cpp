/*
 * Builds the general data editor: a wide grid on top, a drawn picture of the timetable matrix
 * under it and the rules to the right. The picture is painted from constants into a pixmap each
 * time load runs and is then handed to the label Image1. Its grid, frames and arrows share one set
 * of cell measures, so a change to these moves them together.
 */
#include "input/frmafisaredg.h"

#include <QPainter>
#include <QPixmap>

#include "app/frmmenu.h"

namespace kv {

namespace {

// Image1: a fixed picture of one day's timetable matrix, hour rows down and class columns
// across; nothing in it depends on the data.
QPixmap timetableMatrixPicture() {
  // The size in pixels matches Image1 at 15 twips a pixel: 9825 / 15 = 655 and 5430 / 15 = 362.
  // Change both together.
  constexpr int width = 655, height = 362;
  QPixmap pixmap(width, height);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, false);
  QFont title("Liberation Sans");
  title.setPixelSize(14);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QRect(0, 4, width, 20), Qt::AlignCenter, "MATRICEA ORARULUI PENTRU O ZI");

  // The matrix spans x 150 to 150 + 18 * 22 = 546 and y 60 to 60 + 11 * 22 = 302, which leaves
  // room on both sides for the arrows and their captions.
  constexpr int left = 150, top = 60, cell = 22, rows = 11, cols = 18;
  constexpr int morningRows = 5, morningCols = 10;
  QFont small("Liberation Sans");
  small.setPixelSize(10);
  p.setFont(small);
  p.setPen(QPen(Qt::gray, 1));
  // The loops run to rows and cols inclusive, as 11 rows need 12 lines to close the last one.
  for (int r = 0; r <= rows; ++r) p.drawLine(left, top + r * cell, left + cols * cell, top + r * cell);
  for (int c = 0; c <= cols; ++c) p.drawLine(left + c * cell, top, left + c * cell, top + rows * cell);
  p.setPen(Qt::black);
  for (int c = 0; c < 3; ++c)
    p.drawText(QRect(left + c * cell, top - 16, cell, 14), Qt::AlignCenter, QString::number(c + 1));
  p.drawText(QRect(left + 3 * cell, top - 16, cell * 4, 14), Qt::AlignLeft, " . . .  clase");
  for (int r = 0; r < 3; ++r)
    p.drawText(QRect(left - 24, top + r * cell, 20, cell), Qt::AlignRight | Qt::AlignVCenter, QString::number(r + 1));
  p.drawText(QRect(left - 60, top + 3 * cell, 56, cell * 2), Qt::AlignRight | Qt::AlignTop, ".\n.\nore");

  // The morning timetable: the first classes over the morning rows; the afternoon timetable:
  // the other classes over the rows after them.
  QPen heavy(Qt::black, 3);
  p.setPen(heavy);
  p.drawRect(left, top, morningCols * cell, morningRows * cell);
  // The second frame starts at the corner where the first ends, (370, 170), so the two shifts
  // share neither a row nor a column.
  p.drawRect(left + morningCols * cell, top + morningRows * cell, (cols - morningCols) * cell,
             (rows - morningRows) * cell);
  p.drawText(QRect(left + 4, top + 2 * cell, morningCols * cell - 8, cell), Qt::AlignCenter, "orar dimineata");
  p.drawText(QRect(left + morningCols * cell + 4, top + 8 * cell, (cols - morningCols) * cell - 8, cell),
             Qt::AlignCenter, "orar dupa-amiaza");

  // The extensions: the morning one takes the first afternoon row, the afternoon one the last
  // morning row.
  auto arrow = [&p](int x, int y1, int y2) {
    p.drawLine(x, y1, x, y2);
    // The barbs point back towards the tail: up for an arrow going down, down for one going up.
    const int d = y2 > y1 ? -6 : 6;
    p.drawLine(x, y2, x - 4, y2 + d);
    p.drawLine(x, y2, x + 4, y2 + d);
  };
  p.setPen(QPen(Qt::darkBlue, 2));
  const int morningX = left - 90, afternoonX = left + cols * cell + 24;
  // One row past the morning frame: from y 60 to 60 + 6 * 22 = 192.
  arrow(morningX, top, top + (morningRows + 1) * cell);
  p.drawText(QRect(4, top + (morningRows + 1) * cell + 4, 140, 30), Qt::AlignLeft | Qt::TextWordWrap,
             "orar extins dimineata");
  // Drawn upwards from the bottom edge, 302, to the top of the fifth row, 60 + 4 * 22 = 148.
  arrow(afternoonX, top + rows * cell, top + (morningRows - 1) * cell);
  p.drawText(QRect(afternoonX + 8, top + (morningRows - 1) * cell - 4, width - afternoonX - 10, 40),
             Qt::AlignLeft | Qt::TextWordWrap, "orar extins dupa-amiaza");
  return pixmap;
}

}  // namespace

void frmafisaredg::load() {
  openEditor(" general data", 14400, 8700);
  GridStyle style;
  // Set before the grid is bound, because the style is passed to bindEditorGrid.
  style.headerLines = 5;
  bindEditorGrid("dbafisaredg", "date", {240, 240, 13920, 1800}, style);

  QLabel* image = addLabel("Image1", "", {240, 2280, 9825, 5430});
  image->setPixmap(timetableMatrixPicture());

  addRule("Label1", "Number of hours in the morning + Number of hours in the afternoon =  maximum 14",
          {10320, 2280, 3840, 720});
  addRule("Label2", "Total number of instructors = according to < instructors table >", {10320, 3120, 3840, 720});
  addRule("Label3", "Total number of classes = according to < classes table >", {10320, 3960, 3840, 720});
  addRule("Label4", "Nr_z_l                           -   numar zile lucratoare", {10320, 4800, 3840, 720});
  addGuideButton({10320, 7800, 1200, 600});
  addMenuButton<frmmenu>("Command1", "menu", {12360, 7800, 1800, 600});
}

}  // namespace kv
