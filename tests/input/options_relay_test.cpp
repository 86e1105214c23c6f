#include "input/options_relay.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kv {
namespace {

// Plays the windows of the relay without a screen: showing an options window runs its
// activation; the window at the end of a relay may be given work of its own.
class PlayedRelay : public RelayHost {
 public:
  explicit PlayedRelay(ControlState& control) : control(control) {}

  void show(RelayWindow w) override {
    events.push_back(std::string(windowName(w)));
    shownWith.push_back(control.stare);
    switch (w) {
      case RelayWindow::frmafisareop1:
      case RelayWindow::frmafisareop2:
      case RelayWindow::frmafisareop3:
      case RelayWindow::frmafisareop4:
      case RelayWindow::frmafisareop5:
      case RelayWindow::frmafisareop6:
        activateOptionsWindow(static_cast<int>(w) + 1, control, *this);
        break;
      case RelayWindow::frmgolireoptiuni:
        // The emptying window prints its mark and rests when it comes back with 65.
        if (control.stare == staregolirerezolvata) control.stare = starerepaus;
        break;
      case RelayWindow::comasareop:
        if (onMerged) onMerged();
        break;
      case RelayWindow::frmoptiuni:
        break;
    }
  }
  void unload(int day) override { events.push_back("unload " + std::to_string(day)); }

  ControlState& control;
  std::vector<std::string> events;
  std::vector<std::int16_t> shownWith;  // `stare` as each window was shown
  std::function<void()> onMerged;
};

// The six windows shown one after another, the end window, then the unloads from Saturday back.
std::vector<std::string> relayThrough(const std::string& end) {
  std::vector<std::string> e = {
      "frmafisareop1", "frmafisareop2", "frmafisareop3", "frmafisareop4", "frmafisareop5", "frmafisareop6", end};
  for (int d = 6; d >= 1; --d) e.push_back("unload " + std::to_string(d));
  return e;
}

struct RelayCase {
  std::int16_t start;
  std::vector<std::string> events;  // windows shown (from frmafisareop1) and unloads, in order
  std::int16_t end;                 // `stare` when the starter's show returns
  std::string lastShown;
};

TEST(OptionsRelay, EachValueReachingTheFirstWindowEndsInItsWindowAndValue) {
  const std::vector<std::string> alone = {"frmafisareop1"};
  const std::vector<RelayCase> cases = {
      {stareinapoicomasopt, relayThrough("frmoptiuni"), starerepaus, "frmoptiuni"},
      {stareinapoicupsiop, relayThrough("frmoptiuni"), starerepaus, "frmoptiuni"},
      {stareinapoiorelibere, relayThrough("frmoptiuni"), starerepaus, "frmoptiuni"},
      {stareinapoicodi, relayThrough("frmoptiuni"), starerepaus, "frmoptiuni"},
      {staregolireoptiuni, relayThrough("frmgolireoptiuni"), starerepaus, "frmgolireoptiuni"},
      {starecomasarecupsiop, relayThrough("comasareop"), starecomasarecupsiop, "comasareop"},
      {starecomasarezonext, relayThrough("comasareop"), starecomasarezonext, "comasareop"},
      {starecomasareorelibere, relayThrough("comasareop"), starecomasareorelibere, "comasareop"},
      {starecomasarereincarcare, relayThrough("comasareop"), starecomasarereincarcare, "comasareop"},
      {starecomasaregata, relayThrough("comasareop"), starecomasaregata, "comasareop"},
      // Values without a relay leave the window open for the planner.
      {stareoptiuni, alone, stareoptiuni, "frmafisareop1"},
      {starerepaus, alone, starerepaus, "frmafisareop1"},
      {staregolirerezolvata, alone, staregolirerezolvata, "frmafisareop1"},
      {starecomasarecodi, alone, starecomasarecodi, "frmafisareop1"},
  };
  for (const RelayCase& c : cases) {
    SCOPED_TRACE("stare " + std::to_string(c.start));
    ControlState control;
    control.stare = c.start;
    PlayedRelay relay(control);
    relay.show(RelayWindow::frmafisareop1);
    EXPECT_EQ(relay.events, c.events);
    EXPECT_EQ(control.stare, c.end);
    std::string lastShown;
    for (const std::string& e : relay.events)
      if (e.rfind("unload", 0) != 0) lastShown = e;
    EXPECT_EQ(lastShown, c.lastShown);
  }
}

TEST(OptionsRelay, TheEndWindowIsShownWithTheValueItWaitsFor) {
  // The emptying window prints its mark only when shown with 65; the options menu is shown at
  // rest, so that its own activation sees no relay value.
  const std::vector<std::pair<std::int16_t, std::int16_t>> cases = {
      {staregolireoptiuni, staregolirerezolvata},
      {stareinapoicupsiop, starerepaus},
      {starecomasarezonext, starecomasarezonext},
  };
  for (auto [start, atEnd] : cases) {
    SCOPED_TRACE("stare " + std::to_string(start));
    ControlState control;
    control.stare = start;
    PlayedRelay relay(control);
    relay.show(RelayWindow::frmafisareop1);
    ASSERT_EQ(relay.shownWith.size(), 7u);
    EXPECT_EQ(relay.shownWith.back(), atEnd);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(relay.shownWith[i], start);
  }
}

TEST(OptionsRelay, MergedPassesNestAndUnwindWithoutASecondEnd) {
  // The merged execution starts the relay again from its activation with the next value, until
  // its last pass; its end window then rests the state. The windows of every level are the same
  // six, so the outer levels find 0 when the inner ones return and do nothing more.
  ControlState control;
  control.stare = starecomasarecupsiop;
  PlayedRelay relay(control);
  int mergedPasses = 0;
  relay.onMerged = [&] {
    ++mergedPasses;
    const std::int16_t next[] = {starecomasarezonext, starecomasareorelibere, starecomasarereincarcare,
                                 starecomasaregata};
    if (control.stare == starecomasaregata) {
      control.stare = starerepaus;
      return;
    }
    control.stare = next[control.stare - starecomasarecupsiop];
    relay.show(RelayWindow::frmafisareop1);
  };
  relay.show(RelayWindow::frmafisareop1);
  EXPECT_EQ(mergedPasses, 5);
  EXPECT_EQ(control.stare, starerepaus);
  int shownOp1 = 0, unloads = 0, optionsMenu = 0;
  for (const std::string& e : relay.events) {
    shownOp1 += e == "frmafisareop1";
    unloads += e.rfind("unload", 0) == 0;
    optionsMenu += e == "frmoptiuni";
  }
  EXPECT_EQ(shownOp1, 5);
  EXPECT_EQ(unloads, 5 * 6);  // every level unloads its windows once as it unwinds
  EXPECT_EQ(optionsMenu, 0);
}

TEST(OptionsRelay, DaysOutsideTheWeekAreRefused) {
  ControlState control;
  PlayedRelay relay(control);
  EXPECT_THROW(activateOptionsWindow(0, control, relay), std::out_of_range);
  EXPECT_THROW(activateOptionsWindow(7, control, relay), std::out_of_range);
  EXPECT_THROW(optionsWindow(7), std::out_of_range);
}

}  // namespace
}  // namespace kv
