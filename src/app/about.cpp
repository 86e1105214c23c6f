/*
 * Fills the information window: one label, inset 300 twips from each edge of the client area,
 * holds a single caption that runs of blanks break into lines.
 */
#include "app/about.h"

#include "platform/qt/wrapped_caption.h"

namespace kv {

QString about::informationCaption() {
  return QString(37, ' ') + "INFORMATION" + QString(66, ' ') + "regarding the program -kvartel-" + QString(23, ' ') +
         "useful program for the execution of the timetable of an educational  institution of maximum 80 classes";
}

void about::load() {
  setCaption(" ");
  setClientTwips(4875, 2550);
  setBackColor(rgb(255, 255, 224));
  QLabel* text = addLabel("Label1", "", {300, 300, 4275, 1950}, {{}, rgb(0, 0, 128), Font{"Arial", 9.75, true}, true});
  setWrappedCaption(text, informationCaption());
}

}  // namespace kv
