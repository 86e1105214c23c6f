#pragma once
// What the tests of the two repair windows share: a fixture that opens the window's menu as the
// main menu's button opens it and answers its input boxes from a queue, and a watch on the
// window's key prompts.

#include <gtest/gtest.h>

#include <QColor>
#include <QPalette>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/frmalgoritmd.h"
#include "platform/qt/form.h"
#include "support/qt/window_test.h"
#include "support/temp_folder.h"

namespace kv::test {

template <class Menu>
class RepairWindowsTest : public ::testing::Test {
 protected:
  ~RepairWindowsTest() override {
    InputSource::global().onAsk = nullptr;
    while (InputSource::global().pending()) InputSource::global().ask(nullptr, "", "", "", 0, 0);
    program.files.closeAll();
    settle();
  }
  void useFolder(const std::filesystem::path& folder) {
    program.folder = folder;
    InputSource::global().prompts.clear();
  }
  // The main menu's button for the state: the loading chain ends in the menu.
  Menu& openMenu(std::int16_t stare, const char* failure) {
    program.control.stare = stare;
    frmalgoritmd::show(forms);
    Menu* m = forms.find<Menu>();
    if (!m) throw std::runtime_error(failure);
    return *m;
  }
  static void queue(const std::vector<std::string>& answers) {
    for (const std::string& a : answers) InputSource::global().queue(a);
  }

  TempFolder temp_;
  Program program;
  Forms forms{program};
};

// The key prompts of a repair window, counted from 0 ("G - for guide" opens each).
struct KeyPrompts {
  int count = 0;
  std::map<int, Rgb> backs;  // the window's background at each
};

// At every key prompt of `Window`: its background kept, the screenshots `shots` names taken, the
// two guide frame lines `lines` seen only at the prompts `guides`, then `check` run.
template <class Window>
void watchKeyPrompts(Forms& forms, KeyPrompts& seen, std::map<int, const char*> shots, std::set<int> guides,
                     std::pair<const char*, const char*> lines, std::function<void(Window&, int)> check) {
  InputSource::global().onAsk = [&forms, &seen, shots = std::move(shots), guides = std::move(guides), lines,
                                 check = std::move(check)](const std::string& prompt) {
    Window* w = forms.find<Window>();
    if (!w || prompt.rfind("G - for guide", 0) != 0) return;
    const int n = seen.count;
    const QColor back = w->palette().color(QPalette::Window);
    seen.backs[n] = Rgb{back.red(), back.green(), back.blue()};
    if (shots.count(n)) screenshot(*w, shots.at(n));
    const bool guide = guides.count(n) > 0;
    EXPECT_EQ(w->lineVisible(lines.first), guide) << n;
    EXPECT_EQ(w->lineVisible(lines.second), guide) << n;
    check(*w, n);
    ++seen.count;
  };
}

}  // namespace kv::test
