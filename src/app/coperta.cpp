/*
 * Builds the title window and keeps its letters changing colour. load() makes one label per letter
 * and starts a 12 ms timer; each timeout runs tick(), which asks the rotation for colours, and
 * CLIPIRE() asks for them without the timer. Both hand what they get to paintLetters(), which
 * finds the labels by name, so load() must have run first. The background is drawn in code at each
 * paint event.
 */
#include "app/coperta.h"

#include <QLinearGradient>
#include <QPainter>
#include <array>

#include "app/about.h"
#include "app/frmmenu.h"

namespace kv {

namespace {
constexpr int kWidth = 9000, kHeight = 6300;  // twips
constexpr int kLetterLeft = 825, kLetterTop = 600, kLetterWidth = 1050, kLetterHeight = 1650;
constexpr std::array<const char*, kTitleLetters> kLetterNames = {"Label1", "Label2", "Label3", "Label4",
                                                                 "Label5", "Label6", "Label7"};
constexpr std::array<const char*, kTitleLetters> kLetters = {"k", "v", "a", "r", "t", "e", "l"};
}  // namespace

void coperta::load() {
  setCaption(" ");
  setClientTwips(kWidth, kHeight);
  moveToTopLeft();

  const Font impact{"Impact", 68.25};
  // Letter j starts at 825 + j * 1050 twips: the first at 825, the seventh at 7125, ending at
  // 8175. The "en" label below starts 45 further right, at 8220.
  for (int j = 0; j < kTitleLetters; ++j) {
    QLabel* letter =
        addLabel(kLetterNames[j], kLetters[j],
                 {kLetterLeft + j * kLetterWidth, kLetterTop, kLetterWidth, kLetterHeight}, {{}, {}, impact, true});
    letter->setAlignment(Qt::AlignCenter);
  }
  QLabel* en = addLabel("Label11", "en", {kLetterLeft + kTitleLetters * kLetterWidth + 45, 1650, 900, 600},
                        {{}, rgb(192, 0, 0), Font{"Impact", 20.25}, true});
  en->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  QLabel* success = addLabel("Label9", "Success !", {1500, 2700, 6000, 750},
                             {{}, rgb(255, 255, 192), Font{"Book Antiqua", 21.75, true}, true});
  success->setAlignment(Qt::AlignCenter);

  QPushButton* menu =
      addButton("Command2", "M E N U", {3375, 4200, 2250, 600}, {{}, {}, Font{"MS Sans Serif", 12, true}, true});
  connect(menu, &QPushButton::clicked, this, [this] { forms().show<frmmenu>(); });
  QPushButton* info = addButton("Command1", "about", {3825, 5025, 1350, 420}, {});
  connect(info, &QPushButton::clicked, this, [this] { forms().show<about>(); });

  timer_.setInterval(12);
  connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
  timer_.start();
}

void coperta::deactivate() { program().files.closeAll(); }

void coperta::tick() {
  // When the rotation returns no colours, the labels keep the ones they have and nothing is
  // repainted.
  if (auto colours = rotation_.tick()) paintLetters(*colours);
}

void coperta::CLIPIRE() {
  if (auto colours = rotation_.clipire()) paintLetters(*colours);
}

void coperta::paintLetters(const TitleColours& colours) {
  for (int j = 0; j < kTitleLetters; ++j) {
    QLabel* letter = label(kLetterNames[j]);
    // The label's palette is copied and put back with just the text colour changed, so its other
    // colours survive.
    QPalette pal = letter->palette();
    pal.setColor(QPalette::WindowText, toQColor(colours[j]));
    letter->setPalette(pal);
  }
}

void coperta::paintEvent(QPaintEvent* e) {
  // The picture: a night-blue ground with the faint grid of a timetable.
  QPainter p(this);
  QLinearGradient ground(0, 0, 0, height());
  ground.setColorAt(0, QColor(18, 24, 72));
  ground.setColorAt(1, QColor(64, 20, 84));
  p.fillRect(rect(), ground);
  p.setPen(QPen(QColor(255, 255, 255, 40), 1));
  const int left = width() / 8, right = width() - width() / 8;
  const int top = height() * 9 / 16, bottom = height() - 12;
  for (int c = 0; c <= 6; ++c) {
    // Multiplying before dividing keeps the last line exactly on the right edge: a width of 601
    // gives left 75 and right 526, and c = 6 gives 75 + 451 = 526, where dividing first would stop
    // at 525.
    const int x = left + (right - left) * c / 6;
    p.drawLine(x, top, x, bottom);
  }
  for (int r = 0; r <= 6; ++r) {
    const int y = top + (bottom - top) * r / 6;
    p.drawLine(left, y, right, y);
  }
  // Qt allows one active painter on a widget at a time, so this one ends before the base class
  // does its own painting.
  p.end();
  Form::paintEvent(e);
}

}  // namespace kv
