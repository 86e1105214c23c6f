#pragma once
// What a window tells the planner (a refusal naming a path, why a step stopped) is read whole: the
// windows' places were drawn for short texts, so a long one is broken into lines at the room it
// has, and where the window has no room for all of them the whole text is shown in a box as well.

#include <QFontMetrics>
#include <QLabel>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace kv {

// The lines of `text`, each at most `width` pixels wide in the font: broken between words (the
// blanks at a break dropped), a word too long for a line (a path) after one of its '/' where
// one fits, else where the line is full. A line break in the text starts a new line.
QStringList wrapWhole(const QString& text, int width, const QFontMetrics& metrics);

// Shows `text` in the label, its lines broken at the label's width and the label made as tall as
// they need, when that keeps it inside its window and off its other controls. Otherwise the label
// shows the lines it has room for (one at least), the last one ending in "…", and the box shows
// the whole text. An empty text hides the label. True when the label holds it all.
bool showWhole(QLabel* label, const QString& text);

// Shows the whole text in the window's box, which waits for nothing and stays until the planner
// closes it; one box a window, a later text replacing the earlier one.
void showInBox(QWidget* window, const QString& text);
// Closes the window's box, if it shows one or is about to.
void closeBox(QWidget* window);
// The text the window's box shows, in its lines; "" when the window shows none.
QString boxText(const QWidget* window);

// A visible control of the window (not one of its boxes or dialogs, nor `except`) whose area
// meets `place`; nullptr when none does.
const QWidget* controlUnder(const QWidget& window, const QRectF& place, const QWidget* except = nullptr);

}  // namespace kv
