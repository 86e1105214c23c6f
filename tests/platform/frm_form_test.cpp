#include <gtest/gtest.h>

#include <QApplication>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/qt/form.h"
#include "support/qt/window_test.h"

namespace kv {
namespace {

class ProbeForm : public Form {
 public:
  explicit ProbeForm(Forms& f) : Form(f, "frmprobe") {}
  void load() override {
    ++loads;
    setCaption("probe");
    setClientTwips(4680, 3000);
    setBackColor(rgb(0, 255, 255));
    addButton("Command1", "menu", {360, 480, 1215, 375}, {rgb(255, 192, 128), {}, {}, true});
    addButton("cmdhidden", "hidden", {360, 960, 1215, 375}, {{}, {}, {}, false});
  }
  void activate() override {
    ++activations;
    visibleAtActivation = isVisible();
    canvas().setForeColor(rgb(250, 0, 0));
    canvas().pset(300, 1500);
    canvas().print({"activated"});
  }
  int loads = 0, activations = 0;
  bool visibleAtActivation = false;
};

class UnloadingForm : public Form {
 public:
  explicit UnloadingForm(Forms& f) : Form(f, "frmunload") {}
  void activate() override { unload(); }
};

// A window whose work throws: the step it guards itself, and then a fault it leaves unhandled.
class FaultyForm : public Form {
 public:
  explicit FaultyForm(Forms& f) : Form(f, "frmfaulty") {}
  void activate() override {
    guardedStepWentOn = runStep([] { throw std::out_of_range("index 81 outside 0..80 of numecolective"); });
    if (throwUnhandled) throw std::runtime_error("The working file DI.txt cannot be opened: Is a directory");
  }
  bool guardedStepWentOn = true;
  bool throwUnhandled = false;
};

TEST(FormBase, AFaultIsShownInTheWindowAndNeverEndsTheProgram) {
  Program program;
  Forms forms(program);
  int menus = 0;
  forms.afterFault = [&menus] { ++menus; };
  InputSource::global().setScripted(true);
  InputSource::global().queue("");
  FaultyForm& f = forms.show<FaultyForm>();
  EXPECT_FALSE(f.guardedStepWentOn);
  EXPECT_EQ(InputSource::global().prompts.back(),
            "The work of this window stopped because of a fault:\nindex 81 outside 0..80 of numecolective\nFor the "
            "MENU press Enter.");
  const std::vector<std::string> lines = {"   The work of this window stopped because of a fault:",
                                          "   index 81 outside 0..80 of numecolective", "   For the MENU press Enter."};
  EXPECT_EQ(f.canvas().printedTexts(), lines);
  EXPECT_TRUE(forms.isOpen("frmfaulty")) << "a guarded step leaves the window to go on";
  EXPECT_EQ(menus, 0);

  // Unhandled: told the same way, the window closed and the menu shown.
  f.throwUnhandled = true;
  InputSource::global().queue("");
  InputSource::global().queue("");
  forms.show<FaultyForm>();
  EXPECT_EQ(InputSource::global().pending(), 0u);
  EXPECT_EQ(InputSource::global().prompts.back(),
            "The work of this window stopped because of a fault:\nThe working file DI.txt cannot be opened: Is a "
            "directory\nFor the MENU press Enter.");
  EXPECT_FALSE(forms.isOpen("frmfaulty"));
  EXPECT_EQ(menus, 1);
  test::settle();
}

TEST(FormBase, ActivationRunsBeforeShowReturnsAndWindowExistsOnce) {
  Program program;
  Forms forms(program);
  ProbeForm& a = forms.show<ProbeForm>();
  EXPECT_EQ(a.activations, 1);
  EXPECT_TRUE(a.visibleAtActivation);
  ProbeForm& b = forms.show<ProbeForm>();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a.loads, 1);
  EXPECT_EQ(a.activations, 2);
  EXPECT_EQ(forms.shownLog, (std::vector<std::string>{"frmprobe", "frmprobe"}));

  EXPECT_EQ(a.width(), 312);  // 4680 twips at 15 twips a pixel
  EXPECT_EQ(a.button("Command1")->geometry(), QRect(24, 32, 81, 25));
  EXPECT_FALSE(a.button("cmdhidden")->isVisible());
  EXPECT_EQ(a.canvas().printedTexts().back(), "activated");
  test::screenshot(a, "platform-probe");
}

TEST(FormBase, UnloadedWindowIsDeletedLaterAndCreatedAnew) {
  Program program;
  Forms forms(program);
  forms.show<UnloadingForm>();
  EXPECT_FALSE(forms.isOpen("frmunload")) << "forgotten at once";
  test::settle();
  ProbeForm& p = forms.show<ProbeForm>();
  p.unload();
  test::settle();
  ProbeForm& q = forms.show<ProbeForm>();
  EXPECT_EQ(q.loads, 1) << "a fresh window";
}

}  // namespace
}  // namespace kv
