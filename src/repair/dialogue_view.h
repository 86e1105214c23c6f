#pragma once
// The window of an exchange repair as its dialogue sees it: the canvas on which it prints and
// draws (texts at their places and in their colours), and the few controls it changes besides:
// the background and the level caption of the search level, the note shown at the first position
// prompt, the legend under the table of instructors and the frame of a guide. The windows
// implement it over their controls; RecordingDialogueView keeps every change, for tests and for
// the headless runs of the benchmark.

#include <string>
#include <vector>

#include "platform/screen.h"

namespace kv {

enum class DialogueLabel {
  PositionNote,  // Label2, under the first position prompt of a run
  Legend,        // Label3 .. Label11, the legend of the table's columns
};

class DialogueView {
 public:
  virtual ~DialogueView() = default;
  virtual Screen& canvas() = 0;
  // The window's background.
  virtual void setBackColor(Rgb back) = 0;
  // Label1: the caption of the search level, its text colour and background.
  virtual void setLevelCaption(const std::string& caption, Rgb fore, Rgb back) = 0;
  virtual void showLabels(DialogueLabel which, bool visible) = 0;
  // The four lines around a guide.
  virtual void showGuideFrame(bool visible) = 0;
};

// A view with no window: the canvas given, and the state of the controls with the list of
// changes in their order ("back 180,255,190", "caption - I -", "legend on", "guide off", ...).
class RecordingDialogueView : public DialogueView {
 public:
  explicit RecordingDialogueView(Screen& canvas) : canvas_(canvas) {}

  Screen& canvas() override { return canvas_; }
  void setBackColor(Rgb back) override;
  void setLevelCaption(const std::string& caption, Rgb fore, Rgb back) override;
  void showLabels(DialogueLabel which, bool visible) override;
  void showGuideFrame(bool visible) override;

  Rgb back{};
  std::string levelCaption;
  bool positionNote = false;
  bool legend = false;
  bool guideFrame = false;
  std::vector<std::string> changes;

 private:
  Screen& canvas_;
};

}  // namespace kv
