/*
 * Records what the dialogue does to the window's controls: each setter overwrites the current
 * state and appends a line to the list of changes, even when the value stays the same, so repeated
 * calls remain visible in order.
 */
#include "repair/dialogue_view.h"

namespace kv {

namespace {

std::string rgbText(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

}  // namespace

void RecordingDialogueView::setBackColor(Rgb c) {
  back = c;
  changes.push_back("back " + rgbText(c));
}

// The two colours are dropped; only the caption is kept.
void RecordingDialogueView::setLevelCaption(const std::string& caption, Rgb, Rgb) {
  levelCaption = caption;
  changes.push_back("caption " + caption);
}

void RecordingDialogueView::showLabels(DialogueLabel which, bool visible) {
  const bool legendLabels = which == DialogueLabel::Legend;
  (legendLabels ? legend : positionNote) = visible;
  changes.push_back(std::string(legendLabels ? "legend" : "note") + (visible ? " on" : " off"));
}

void RecordingDialogueView::showGuideFrame(bool visible) {
  guideFrame = visible;
  changes.push_back(std::string("guide") + (visible ? " on" : " off"));
}

}  // namespace kv
