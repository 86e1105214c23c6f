#pragma once
// Captions laid out as the program's buttons and labels show them: the words in order, a line
// ending where the next word, with the blanks before it, would pass the control's width, and
// the blanks at each break dropped. Leading blanks count in the width of the first line but are
// not shown. Runs of blanks in a caption are how it asks for a new line: in a centred caption
// (a button's, a heading's) a run of five or more between two words always starts one, so that
// no line shows a hole in its middle.

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>

namespace kv {

QStringList wrapCaption(const QString& caption, int width, const QFontMetrics& metrics, bool centred);

// Calls f(blanks, word) for each word of the text in order, with the run of blanks before it
// (blanks after the last word are passed over).
template <class F>
void forEachWord(const QString& text, F&& f) {
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n;) {
    qsizetype start = i;
    while (start < n && text[start] == ' ') ++start;
    if (start == n) break;
    qsizetype end = start;
    while (end < n && text[end] != ' ') ++end;
    f(text.mid(i, start - i), text.mid(start, end - start));
    i = end;
  }
}

// Shows the caption wrapped at the control's width in its font (centred for a button); the
// caption as written stays in the control's property "caption".
void setWrappedCaption(QPushButton* button, const QString& caption);
void setWrappedCaption(QLabel* label, const QString& caption, Qt::Alignment alignment = Qt::AlignCenter);

// Shows the caption on the label's one line whole: where the font makes it wider than the
// label, its blanks are narrowed until it fits (a scale of marks keeps its marks in view).
void setOneLineCaption(QLabel* label, const QString& caption);

// The caption as written, for a control set by setWrappedCaption (its text otherwise).
QString captionOf(const QWidget* control);

}  // namespace kv
