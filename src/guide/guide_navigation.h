#pragma once
// The order of the guide's pages and the buttons that lead from one to another, the windows whose
// guide button opens a page with some of its headings marked, and the page windows' common look.

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace kv {

struct NavButton {
  std::string name;
  std::string caption;
  int left = 0, top = 0, width = 0, height = 0;
  std::string target;      // the window it shows
  bool closesPage = true;  // the page closes once the target is shown
};

// One page window: its place in the page order and what it looks like.
struct GuideWindow {
  std::string window;
  int page = 0;               // the number printed on the page (0: index and presentation page 1)
  std::string pageLabel;      // text of the page-number label, "" when the page shows it among its labels
  bool printed = false;       // prints its text into the window when shown
  bool presentation = false;  // one of the three presentation pages
  int clientWidth = 0, clientHeight = 0;
  std::vector<NavButton> buttons;
};

// Every page window, in page order: pages 1 to 22, the second page 18, then the presentation.
const std::vector<GuideWindow>& guideWindows();
const GuideWindow* guideWindow(std::string_view window);

// A window whose guide button opens a page, and the labels of it that turn red.
struct GuideOpener {
  std::string opener;
  std::string page;
  std::vector<std::string> labels;
};
const std::vector<GuideOpener>& guideOpeners();
const GuideOpener* guideOpener(std::string_view window);

constexpr Rgb kGuideBack{224, 224, 224};
constexpr Rgb kGuideButtonBack{255, 224, 192};
constexpr Rgb kGuideMark{250, 0, 0};

}  // namespace kv
