// The merged run and the step-by-step chain from the options menu, on the medium sample school.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/frmalgoritmd.h"
#include "input/frmafisareop.h"
#include "input/frmoptiuni.h"
#include "input/table_options_cells.h"
#include "options/comasareop.h"
#include "options/frmcomasareop.h"
#include "options/frmcomasopt.h"
#include "platform/folder_lock.h"
#include "platform/qt/form.h"
#include "support/file_digests.h"
#include "support/lock_elsewhere.h"
#include "support/qt/window_test.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

class OptionsRunsWindows : public ::testing::Test {
 protected:
  OptionsRunsWindows() : sample_("medium") {
    program_.folder = sample_.path();
    forms_ = std::make_unique<Forms>(program_);
    // Which window each activation is, and the state it finds.
    forms_->beforeActivate = [this](Form& f) {
      activations.emplace_back(f.formName(), program_.control.stare);
      if (onActivate) onActivate(f);
      return true;
    };
  }
  ~OptionsRunsWindows() override {
    forms_.reset();
    test::settle();
  }
  Forms& forms() { return *forms_; }
  Program& program() { return program_; }
  frmoptiuni& optionsMenu() {
    program_.control.stare = stareoptiuni;
    frmalgoritmd::show(forms());
    return *forms().find<frmoptiuni>();
  }
  std::string stored(int day, int hour, int cls) { return TableOptionsCells(program_.folder).text(day, hour - 1, cls); }
  bool anyOptionsWindowOpen() {
    for (int d = 1; d <= 6; ++d)
      if (findOptionsWindow(forms(), d)) return true;
    return false;
  }
  // The states at which the windows of the run were activated, from the first named one on.
  std::vector<std::pair<std::string, int>> activationsFrom(const std::string& first) {
    auto it = std::find_if(activations.begin(), activations.end(), [&](const auto& a) { return a.first == first; });
    return {it, activations.end()};
  }
  std::vector<std::pair<std::string, int>> activations;
  // Called before each activation, once it is listed.
  std::function<void(Form&)> onActivate;

 private:
  test::SampleDataFolder sample_;
  Program program_;
  std::unique_ptr<Forms> forms_;
};

using Activations = std::vector<std::pair<std::string, int>>;

TEST_F(OptionsRunsWindows, TheMergedRunFromItsStartWindow) {
  optionsMenu().button("cmdcomasareop")->click();
  auto* start = forms().find<frmcomasareop>();
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->canvas().printedTexts().empty());
  // No caption: a blank title bar, not the program's name; the worker's too.
  EXPECT_EQ(start->windowTitle(), " ");
  comasareop worker(forms());
  worker.load();
  EXPECT_EQ(worker.windowTitle(), " ");
  test::screenshot(*start, "frmcomasareop");
  start->button("cmdstart")->click();
  // The worker runs the passes 74, 75, 76, 77, 79, 78 and hands the start window 78, which
  // prints the mark and sets 0.
  EXPECT_EQ(activationsFrom("comasareop"), (Activations{{"comasareop", stareoptiuni}, {"frmcomasareop", 78}}));
  EXPECT_EQ(program().control.stare, starerepaus);
  EXPECT_EQ(start->canvas().printedTexts(), std::vector<std::string>{"SOLVED"});
  test::screenshot(*start, "frmcomasareop-solved");
  EXPECT_FALSE(forms().isOpen("comasareop"));
  EXPECT_FALSE(anyOptionsWindowOpen());
  EXPECT_TRUE(forms().isOpen("frmoptiuni"));
  // The couplings, the free hours and the instructors next to the couplings.
  EXPECT_EQ(stored(5, 6, 1), "201");
  EXPECT_EQ(stored(5, 6, 2), "500");
  EXPECT_EQ(stored(5, 12, 21), "500");
  EXPECT_EQ(stored(5, 5, 2), "1");
  start->button("cmdmenu")->click();
  EXPECT_FALSE(forms().isOpen("frmcomasareop"));
}

TEST_F(OptionsRunsWindows, WithoutGeneralDataTheMergedRunWarnsAndTouchesNothing) {
  optionsMenu().button("cmdcomasareop")->click();
  program().data.nrzile = 0;
  auto* start = forms().find<frmcomasareop>();
  start->button("cmdstart")->click();
  EXPECT_EQ(program().control.stare, stareoptiuni);
  EXPECT_EQ(program().control.atentiedategenerale, 0);
  EXPECT_EQ(start->canvas().printedTexts(), std::vector<std::string>{"ATTENTION TO GENERAL DATA !"});
  test::screenshot(*start, "frmcomasareop-general-data");
  EXPECT_EQ(stored(5, 6, 2), "500");  // as the sample has it
  forms().show<frmcomasareop>();      // a second activation prints nothing more
  EXPECT_EQ(start->canvas().printedTexts().size(), 1u);
}

TEST_F(OptionsRunsWindows, TheStepByStepChainFromTheHiddenButton) {
  frmoptiuni& menu = optionsMenu();
  menu.button("cmdcomasareopt")->click();  // hidden: nothing shows it, but it works
  EXPECT_EQ(program().control.comasareinlant, 1);
  auto* last = forms().find<frmcomasopt>();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(program().control.stare, starecodi35);
  // The first link ran the chain to its end and closed; no link is left to run again.
  for (const char* link : {"frmgolire35", "frmcupsiop35", "frmorelibere35", "frmcodi35"})
    EXPECT_FALSE(forms().isOpen(link)) << link;
  EXPECT_TRUE(last->label("Label2")->isVisibleTo(last));
  test::screenshot(*last, "frmcomasopt");
  last->button("Command1")->click();
  EXPECT_EQ(program().control.stare, starerepaus);
  EXPECT_EQ(activationsFrom("frmgolire35"), (Activations{{"frmgolire35", staregolire35},
                                                         {"frmcomasopt", starecodi35},
                                                         {"frmafisareop1", stareinapoicomasopt},
                                                         {"frmafisareop2", stareinapoicomasopt},
                                                         {"frmafisareop3", stareinapoicomasopt},
                                                         {"frmafisareop4", stareinapoicomasopt},
                                                         {"frmafisareop5", stareinapoicomasopt},
                                                         {"frmafisareop6", stareinapoicomasopt},
                                                         {"frmoptiuni", starerepaus}}));
  EXPECT_TRUE(forms().isOpen("frmoptiuni"));
  EXPECT_FALSE(anyOptionsWindowOpen());
  EXPECT_EQ(stored(5, 6, 1), "201");
  EXPECT_EQ(stored(5, 6, 2), "500");
  EXPECT_EQ(stored(5, 5, 2), "1");
}

// The step-by-step chain is one step on the data folder, from the reload before its first link
// to the end of its last: the folder is held by the time each link and the end screen open, and
// let go once the chain has ended.
TEST_F(OptionsRunsWindows, TheStepByStepChainHoldsTheFolderFromItsFirstReloadToItsEnd) {
  frmoptiuni& menu = optionsMenu();
  std::vector<std::string> freeAt;
  onActivate = [&](Form& f) {
    if (test::anotherCouldLock(program().folder)) freeAt.push_back(f.formName());
  };
  menu.button("cmdcomasareopt")->click();
  onActivate = nullptr;
  ASSERT_NE(forms().find<frmcomasopt>(), nullptr);
  EXPECT_TRUE(forms().find<frmcomasopt>()->label("Label2")->isVisibleTo(forms().find<frmcomasopt>()));
  EXPECT_EQ(freeAt, std::vector<std::string>{}) << "another step could have begun there";
  EXPECT_TRUE(test::anotherCouldLock(program().folder));
}

// A chain that another step keeps from the data folder is refused before its first reload: the
// end screen says so in place of its mark, and no table changes.
TEST_F(OptionsRunsWindows, TheStepByStepChainIsRefusedWhileAnotherStepRunsOnTheFolder) {
  for (const char* button : {"cmdcomasare", "cmdcomasareopt"}) {
    SCOPED_TRACE(button);
    frmoptiuni& menu = optionsMenu();
    const auto before = test::sha256OfFiles(program().folder);
    activations.clear();
    {
      const test::LockElsewhere other(program().folder);
      ASSERT_TRUE(other.held());
      menu.button(button)->click();
    }
    auto* last = forms().find<frmcomasopt>();
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->label("Label2")->isVisibleTo(last)) << "no REZOLVAT";
    const std::vector<std::string> texts = last->canvas().printedTexts();
    EXPECT_TRUE(test::showsWhole(texts, kOptionsUnchanged)) << ::testing::PrintToString(texts);
    EXPECT_TRUE(test::showsWhole(texts, anotherStepRunning(program().folder))) << ::testing::PrintToString(texts);
    EXPECT_EQ(activations, (Activations{{"frmcomasopt", starerepaus}})) << "no link ran";
    EXPECT_EQ(program().control.stare, starerepaus);
    EXPECT_EQ(program().control.comasareinlant, 0);
    EXPECT_EQ(test::sha256OfFiles(program().folder), before);
    last->unload();
    test::settle();
  }
}

}  // namespace
}  // namespace kv
