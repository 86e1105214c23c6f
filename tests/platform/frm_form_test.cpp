#include <gtest/gtest.h>

#include <QApplication>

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
