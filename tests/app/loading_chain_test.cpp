#include "app/loading_chain.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kv {
namespace {

// Records the tables read and the windows opened; a processing window may be given work to do
// when it opens (store a value, start a nested pass), as the real ones do.
class RecordingHost : public ChainHost {
 public:
  explicit RecordingHost(ControlState& control) : control(control) {}

  bool load(LoadingWindow w) override {
    std::string name(windowName(w));
    tables.push_back(name.substr(std::string("frmalgoritm").size()));
    return name != failAt;
  }
  void open(std::string_view window) override {
    opened.emplace_back(window);
    if (auto it = onOpen.find(std::string(window)); it != onOpen.end()) it->second();
  }

  ControlState& control;
  std::vector<std::string> tables;
  std::vector<std::string> opened;
  std::map<std::string, std::function<void()>> onOpen;
  std::string failAt;
};

std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  std::string word;
  for (char ch : s + " ") {
    if (ch == ' ') {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += ch;
    }
  }
  return out;
}

const std::string kFull = "d i c r cond1 cond3 oz1 oz2 oz3 oz4 oz5 oz6 o1 o2 o3 o4 o5 o6 cup opt";
const std::string kPhase2 = "d c r cond1 cond3 oz1 oz2 oz3 oz4 oz5 oz6 cup opt";
const std::string kPhase3 = "d r cond1 cond3 oz1 oz2 oz3 oz4 oz5 oz6 cup opt";
const std::string kRepair = "d oz1 oz2 oz3 oz4 oz5 oz6 r cup opt";

struct RouteRow {
  int stare;
  int comasarefaze;
  int comasareinlant;
  std::string tables;  // short names, in the order read
  std::string window;  // processing window opened, "" for none
};

TEST(LoadingChain, EveryValueOfStareReadsItsRouteAndOpensItsWindow) {
  const std::vector<RouteRow> rows = {
      {0, 0, 0, "d", ""},
      {1, 0, 0, kFull, "frmalgoritmf5"},
      {1, 1, 0, kFull, "frmalgoritmf5"},
      {2, 0, 0, kPhase2, "frmorfaza2menu"},
      {2, 1, 0, kPhase2, "frmneprogramari"},
      {3, 0, 0, kRepair, "frmredfermenu"},
      {4, 0, 0, kRepair, "frmnepromenu"},
      {7, 0, 0, "d i c r cup opt cond1 cond3 oz1 oz2 oz3 oz4 oz5 oz6", "frmoptiuni"},
      {8, 0, 0, "d cup opt c i", "frmafisaremenu"},
      {11, 0, 0, kFull, "frmfaza4"},
      {22, 0, 0, kPhase3, "frmfaza3menu"},
      {22, 1, 0, kPhase3, "frmfaza3"},
      {33, 0, 0, kFull, "frmcupsiop"},
      {33, 0, 1, kFull, "frmcomasopt"},
      {34, 0, 0, kFull, "frmcodidincupsiop"},
      {34, 0, 1, kFull, "frmcodidincupsiop"},
      {35, 0, 1, kFull, "frmgolire35"},
      {36, 0, 1, kFull, "frmcupsiop35"},
      {37, 0, 1, kFull, "frmorelibere35"},
      {38, 0, 1, kFull, "frmcodi35"},
      {50, 0, 0, "d", ""},
      {61, 0, 0, "d", ""},
      {62, 0, 0, "d", ""},
      {63, 0, 0, "d", ""},
      {64, 0, 0, "d", ""},
      {65, 0, 0, "d", ""},
      {74, 0, 0, "d", ""},
      {75, 0, 0, "d", ""},
      {76, 0, 0, "d", ""},
      {77, 0, 0, "d", ""},
      {78, 0, 0, "d", ""},
      {79, 0, 0, kFull, "comasareop"},
      {100, 0, 0, "d i c r", "frmafisareorerep"},
      {101, 0, 0, "d i c cup", "frmafisaretblcup"},
      {102, 0, 0, "d i c opt", "frmafisaretblopt"},
      // Values no button stores.
      {5, 0, 0, "d", ""},
      {-1, 0, 0, "d", ""},
      {999, 0, 0, "d", ""},
  };
  for (const RouteRow& row : rows) {
    SCOPED_TRACE("stare " + std::to_string(row.stare) + ", comasarefaze " + std::to_string(row.comasarefaze) +
                 ", comasareinlant " + std::to_string(row.comasareinlant));
    ControlState control;
    control.stare = static_cast<std::int16_t>(row.stare);
    control.comasarefaze = static_cast<std::int16_t>(row.comasarefaze);
    control.comasareinlant = static_cast<std::int16_t>(row.comasareinlant);
    RecordingHost host(control);
    runLoadingPass(control, host);
    EXPECT_EQ(host.tables, split(row.tables));
    EXPECT_EQ(host.opened, split(row.window));
    EXPECT_EQ(control.stare, row.stare);
  }
}

// A unified phase II hands over to phase III by a nested pass, and phase III stores 3 as it
// starts. The outer pass, back in its `frmalgoritmoz6`, must not read 3 and go on to the
// reduce-gaps menu: it has been taken over.
TEST(LoadingChain, NestedPassTakesOverTheOuterOne) {
  ControlState control;
  control.stare = starefaza2;
  control.comasarefaze = 1;
  RecordingHost host(control);
  host.onOpen["frmneprogramari"] = [&] {
    control.faza2terminata = 1;
    control.stare = starefaza3;
    runLoadingPass(control, host);
  };
  host.onOpen["frmfaza3"] = [&] { control.stare = stareferestre; };

  runLoadingPass(control, host);

  EXPECT_EQ(host.opened, (std::vector<std::string>{"frmneprogramari", "frmfaza3"}));
  auto expected = split(kPhase2);
  for (const auto& t : split(kPhase3)) expected.push_back(t);
  EXPECT_EQ(host.tables, expected);
  EXPECT_EQ(control.stare, stareferestre);
  EXPECT_EQ(control.loadingPasses, 2);
}

// The links of the chain of options steps each start the next pass from inside their own.
TEST(LoadingChain, OptionsStepLinksRunOnePassEachInsideThePrevious) {
  ControlState control;
  control.stare = staregolire35;
  control.comasareinlant = 1;
  RecordingHost host(control);
  auto relay = [&](std::int16_t next) {
    return [&control, &host, next] {
      control.stare = next;
      runLoadingPass(control, host);
    };
  };
  host.onOpen["frmgolire35"] = relay(starecupsiop35);
  host.onOpen["frmcupsiop35"] = relay(stareorelibere35);
  host.onOpen["frmorelibere35"] = relay(starecodi35);
  host.onOpen["frmcodi35"] = [&] { host.opened.push_back("frmcomasopt"); };

  runLoadingPass(control, host);

  EXPECT_EQ(host.opened,
            (std::vector<std::string>{"frmgolire35", "frmcupsiop35", "frmorelibere35", "frmcodi35", "frmcomasopt"}));
  EXPECT_EQ(host.tables.size(), 4 * split(kFull).size());
  EXPECT_EQ(control.loadingPasses, 4);
}

// A processing window that changes `stare` without starting a pass does not redirect the pass
// that opened it: the tests keep to the value the pass started with.
TEST(LoadingChain, ValueStoredByAProcessingWindowDoesNotRedirectItsPass) {
  struct Case {
    std::int16_t start;
    std::int16_t comasareinlant;
    const char* window;
    std::int16_t stored;
  };
  const std::vector<Case> cases = {
      {starecupsiop, 1, "frmcomasopt", stareferestre},  // "go on" after the window
      {stareoptiuni, 0, "frmoptiuni", starefaza1},      // opened by oz6, which goes on
      {starefaza1, 0, "frmalgoritmf5", starefaza4},     // last step but one of the dispatch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    ControlState control;
    control.stare = c.start;
    control.comasareinlant = c.comasareinlant;
    RecordingHost host(control);
    host.onOpen[c.window] = [&] { control.stare = c.stored; };
    runLoadingPass(control, host);
    EXPECT_EQ(host.opened, (std::vector<std::string>{c.window}));
    EXPECT_EQ(control.stare, c.stored);
  }
}

TEST(LoadingChain, TableThatCannotBeReadStopsThePassBeforeAnyWindowOpens) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"frmalgoritmd", "d"},
      {"frmalgoritmr", "d i c r"},
      {"frmalgoritmo3", "d i c r cond1 cond3 oz1 oz2 oz3 oz4 oz5 oz6 o1 o2 o3"},
      {"frmalgoritmopt", kFull},
  };
  for (const auto& [failing, read] : cases) {
    SCOPED_TRACE(failing);
    ControlState control;
    control.stare = starefaza1;
    RecordingHost host(control);
    host.failAt = failing;
    runLoadingPass(control, host);
    EXPECT_EQ(host.tables, split(read));
    EXPECT_TRUE(host.opened.empty());
  }
}

}  // namespace
}  // namespace kv
