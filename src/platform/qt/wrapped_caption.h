#pragma once
// Captions laid out as the program's buttons and labels show them: the words in order, a line
// ending where the next word, with the blanks before it, would pass the control's width, and
// the blanks at each break dropped. Leading blanks count in the width of the first line but are
// not shown. Runs of blanks in a caption are how it asks for a new line.

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>

namespace kv {

QStringList wrapCaption(const QString& caption, int width, const QFontMetrics& metrics);

// Shows the caption wrapped at the control's width in its font (centred for a button); the
// caption as written stays in the control's property "caption".
void setWrappedCaption(QPushButton* button, const QString& caption);
void setWrappedCaption(QLabel* label, const QString& caption, Qt::Alignment alignment = Qt::AlignCenter);

// The caption as written, for a control set by setWrappedCaption (its text otherwise).
QString captionOf(const QWidget* control);

}  // namespace kv
