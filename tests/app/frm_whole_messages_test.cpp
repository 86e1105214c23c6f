// What a window tells the planner of a refusal, on a data folder whose path is 100 characters
// long: every window that prints a step's message on its canvas shows it whole, broken into lines
// inside the window and off its controls, or in a box when the window has no room left for it.

#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/frmmenu.h"
#include "platform/qt/form.h"
#include "platform/qt/whole_text.h"
#include "support/qt/window_test.h"
#include "support/saved_timetable.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLongPath = 100;

// Something other than a regular file at a working file's name.
std::function<void(const fs::path&)> folderAt(const char* name) {
  return [name](const fs::path& folder) {
    fs::remove(folder / name);
    fs::create_directory(folder / name);
  };
}
std::function<void(const fs::path&)> linkAt(const char* name) {
  return [name](const fs::path& folder) {
    const fs::path target = folder.parent_path() / (std::string("elsewhere-") + name);
    fs::rename(folder / name, target);
    fs::create_symlink(target, folder / name);
  };
}

struct Click {
  const char* window;
  const char* button;
};

struct MessageCase {
  const char* name;  // of the case and its screenshot
  bool saved;        // a phase I timetable saved in the folder before the fault is planted
  std::function<void(const fs::path&)> plant;
  std::vector<Click> clicks;  // from the main menu to the window
  std::vector<std::string> answers;
  const char* window;  // the window that tells
  const char* prompt;  // the end of the input box's prompt it tells before ("": when the clicks have returned)
};

std::vector<MessageCase> cases() {
  return {
      {"phase-1-save",
       false,
       folderAt("L.txt"),
       {{"frmmenu", "cmdrealizare"}, {"frmalgoritmf5", "Command1"}},
       {"5", "3", "Y", ""},
       "frmalgoritmf5",
       "Tastati Enter"},
      {"phase-2",
       true,
       folderAt("A.txt"),
       {{"frmmenu", "cmdneprogramari"}, {"frmorfaza2menu", "Command3"}},
       {},
       "frmneprogramari",
       ""},
      {"phase-2-saved-set",
       true,
       linkAt("V.txt"),
       {{"frmmenu", "cmdneprogramari"}, {"frmorfaza2menu", "Command3"}},
       {},
       "frmneprogramari",
       ""},
      {"phase-3",
       true,
       folderAt("ipze.txt"),
       {{"frmmenu", "cmdfaza3"}, {"frmfaza3menu", "Command3"}},
       {},
       "frmfaza3",
       ""},
      {"phase-4-save",
       true,
       folderAt("A.txt"),
       {{"frmmenu", "cmdfaza4"}, {"frmfaza4", "Command1"}},
       {"d", "d", "5", "d", ""},
       "frmfaza4",
       "Tastati Enter"},
      {"inventory",
       true,
       folderAt("A.txt"),
       {{"frmmenu", "cmdgolire"}},
       {"d", ""},
       "frmgolire",
       "Press Enter for the menu."},
      {"display",
       true,
       linkAt("L.txt"),
       {{"frmmenu", "cmdafisare"}, {"frmafisaremenu", "Command1"}},
       {""},
       "frmafisare",
       "Press Enter"},
      {"individual-display",
       true,
       linkAt("V.txt"),
       {{"frmmenu", "cmdafisare"}, {"frmafisaremenu", "Command14"}, {"frmafisindivmenu", "Command1"}},
       {""},
       "frmafisareindividual",
       "Press Enter"},
      {"direct-changes", true, folderAt("W.txt"), {{"frmmenu", "cmdmodificari"}}, {""}, "frmmodif", "Press Enter"},
      {"resolve",
       true,
       linkAt("X.txt"),
       {{"frmmenu", "cmdreznep"}, {"frmnepromenu", "Command1"}},
       {""},
       "frmorrfprb2",
       "Press Enter"},
      {"reduce",
       true,
       folderAt("Y.txt"),
       {{"frmmenu", "cmdschimbari"}, {"frmredfermenu", "Command1"}},
       {""},
       "frmorrfprb32",
       "Press Enter"},
  };
}

class WholeMessages : public ::testing::Test {
 protected:
  ~WholeMessages() override {
    InputSource::global().onAsk = nullptr;
    InputSource::global().setScripted(true);
    test::settle();
  }
};

TEST_F(WholeMessages, EveryWindowShowsARefusalNamingALongDataFolderWhole) {
  for (const MessageCase& c : cases()) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    const fs::path folder = test::pathOfLength(temp.path(), kLongPath);
    if (c.saved)
      test::makeSavedTimetable("small", folder);
    else
      test::makeSampleDataFolder("small", folder);
    ASSERT_EQ(folder.string().size(), kLongPath);
    c.plant(folder);

    Program program;
    program.folder = folder;
    Forms forms(program);
    for (const std::string& a : c.answers) InputSource::global().queue(a);
    int looks = 0;
    const auto look = [&] {
      ++looks;
      Form* w = forms.find(c.window);
      ASSERT_NE(w, nullptr) << "the window is not open";
      const std::vector<std::string>& told = w->canvas().wholeTexts();
      ASSERT_FALSE(told.empty()) << "the window told nothing whole";
      std::string all;
      for (const std::string& t : told) all += t + "\n";
      EXPECT_NE(all.find(folder.string()), std::string::npos) << all;
      const QString box = boxText(w);
      const std::vector<std::string> shown =
          box.isEmpty() ? w->canvas().printedTexts() : std::vector<std::string>{box.toStdString()};
      if (box.isEmpty()) {
        EXPECT_EQ(test::canvasTextsCutShort(*w), std::vector<std::string>{});
      }
      for (const std::string& t : told) EXPECT_TRUE(test::showsWhole(shown, t)) << t;
      test::screenshot(*w, std::string("whole-message-") + c.name);
    };
    InputSource::global().onAsk = [&](const std::string& prompt) {
      if (*c.prompt && std::string_view(prompt).ends_with(c.prompt) && looks == 0) look();
    };
    forms.show<frmmenu>();
    for (const Click& click : c.clicks) {
      Form* f = forms.find(click.window);
      ASSERT_NE(f, nullptr) << click.window;
      ASSERT_NE(f->button(click.button), nullptr) << click.button;
      f->button(click.button)->click();
    }
    if (!*c.prompt) look();
    InputSource::global().onAsk = nullptr;
    EXPECT_EQ(looks, 1);
    EXPECT_EQ(InputSource::global().pending(), 0u);
    while (InputSource::global().pending() > 0) InputSource::global().ask(nullptr, "", "", "", -1, -1);
  }
}

}  // namespace
}  // namespace kv
