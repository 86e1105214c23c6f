/*
 * Walks the loading windows of one pass by recursion over a table of tests. Each window has an
 * ordered list of tests on the state code, some of them also on a flag. Pass::activate() loads the
 * window's table, tries its tests in order, and on a match either activates the next loading
 * window or has the host open a processing window. A table that fails to load stops the whole
 * pass. The counter loadingPasses lets a pass notice that a newer one ran inside it.
 */
#include "app/loading_chain.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace kv {
namespace {

using W = LoadingWindow;

// What happens once control is back from the target: close ends the window's list of tests, goOn
// lets the tests after the matching one be tried as well.
enum class After : std::uint8_t { goOn, close };
// The flag a test looks at besides `stare`; the test then has one branch for 1, one for any other.
enum class Flag : std::uint8_t { none, comasarefaze, comasareinlant };

// Both ends belong to the range, so a single value is a range with lo equal to hi.
struct Range {
  int lo, hi;
};

// What a test opens: the next loading window, or a processing window when `window` is set.
struct Target {
  // Ignored when window is not empty; the factories below fill one of the two and leave the other
  // at its default.
  W next = W::frmalgoritmd;
  std::string_view window;
  After after = After::close;
};

struct Test {
  std::vector<Range> values;  // empty: any value
  Flag flag = Flag::none;
  Target whenOne;    // with no flag: the only branch
  Target otherwise;  // when the flag is not 1
};

Target to(W next, After a) { return Target{next, {}, a}; }
Target to(std::string_view window, After a) { return Target{W::frmalgoritmd, window, a}; }

Test on(std::initializer_list<Range> values, Target t) { return Test{values, Flag::none, t, {}}; }
Test onFlag(std::initializer_list<Range> values, Flag f, Target one, Target other) {
  return Test{values, f, one, other};
}
Test always(Target t) { return Test{{}, Flag::none, t, {}}; }

constexpr Range v(int x) { return {x, x}; }
constexpr Range span(int lo, int hi) { return {lo, hi}; }
constexpr After goOn = After::goOn;
constexpr After close = After::close;

// The final dispatch of `frmalgoritmopt`, in its order.
std::vector<Test> finalDispatch() {
  // States 7 and 8 lead back into loading windows instead of opening a processing window, so on
  // those routes some tables are read after the couplings and optional subjects.
  return {
      on({span(75, 79)}, to("comasareop", close)),
      onFlag({v(33)}, Flag::comasareinlant, to("frmcomasopt", goOn), to("frmcupsiop", close)),
      on({v(34)}, to("frmcodidincupsiop", close)),
      on({v(36)}, to("frmcupsiop35", close)),
      on({v(35)}, to("frmgolire35", close)),
      on({v(38)}, to("frmcodi35", close)),
      on({v(37)}, to("frmorelibere35", close)),
      onFlag({v(2)}, Flag::comasarefaze, to("frmneprogramari", close), to("frmorfaza2menu", close)),
      on({v(3)}, to("frmredfermenu", goOn)),
      on({v(4)}, to("frmnepromenu", goOn)),
      on({v(7)}, to(W::frmalgoritmcond1, goOn)),
      on({v(8)}, to(W::frmalgoritmc, goOn)),
      onFlag({v(22)}, Flag::comasarefaze, to("frmfaza3", goOn), to("frmfaza3menu", goOn)),
      on({v(1)}, to("frmalgoritmf5", goOn)),
      on({v(11)}, to("frmfaza4", close)),
  };
}

using TestTable = std::array<std::vector<Test>, kLoadingWindows>;

TestTable buildTests() {
  TestTable t;
  auto at = [&t](W w) -> std::vector<Test>& { return t[static_cast<int>(w)]; };
  // States 33 to 38 and 79 share one route through all the tables, the day options included; they
  // part only in the final dispatch.
  const std::initializer_list<Range> fullChainSteps = {span(33, 38), v(79)};

  // State 8 shows how the lists combine: frmalgoritmd goes to frmalgoritmcup, then frmalgoritmopt,
  // whose dispatch goes on to frmalgoritmc, then frmalgoritmi, which opens frmafisaremenu. A state
  // that matches no test here reads just this window's table and opens nothing.
  at(W::frmalgoritmd) = {
      on({v(1), v(11)}, to(W::frmalgoritmi, goOn)),    on(fullChainSteps, to(W::frmalgoritmi, goOn)),
      on({v(2)}, to(W::frmalgoritmc, goOn)),           on({v(3)}, to(W::frmalgoritmoz1, goOn)),
      on({v(4)}, to(W::frmalgoritmoz1, goOn)),         on({v(7)}, to(W::frmalgoritmi, goOn)),
      on({v(8)}, to(W::frmalgoritmcup, goOn)),         on({v(22)}, to(W::frmalgoritmr, goOn)),
      on({span(100, 102)}, to(W::frmalgoritmi, goOn)),
  };
  at(W::frmalgoritmi) = {
      on({v(8)}, to("frmafisaremenu", close)),
      always(to(W::frmalgoritmc, close)),
  };
  at(W::frmalgoritmc) = {
      on({v(7)}, to(W::frmalgoritmr, close)),     on({v(8)}, to(W::frmalgoritmi, close)),
      on({v(101)}, to(W::frmalgoritmcup, close)), on({v(102)}, to(W::frmalgoritmopt, close)),
      always(to(W::frmalgoritmr, close)),
  };
  at(W::frmalgoritmr) = {
      on({v(2)}, to(W::frmalgoritmcond1, close)),  on({v(1), v(11)}, to(W::frmalgoritmcond1, goOn)),
      on({v(3)}, to(W::frmalgoritmcup, close)),    on({v(4)}, to(W::frmalgoritmcup, close)),
      on({v(22)}, to(W::frmalgoritmcond1, close)), on(fullChainSteps, to(W::frmalgoritmcond1, close)),
      on({v(100)}, to("frmafisareorerep", close)), on({v(7)}, to(W::frmalgoritmcup, close)),
  };
  at(W::frmalgoritmcond1) = {always(to(W::frmalgoritmcond3, close))};
  at(W::frmalgoritmcond3) = {always(to(W::frmalgoritmoz1, close))};
  // Links days 1 to 5 to the day after in both per-day series; d = 4 links frmalgoritmoz5 to
  // frmalgoritmoz6. The sixth windows are left out because they lead out of their series, and get
  // their own tests below.
  for (int d = 0; d < 5; ++d) {
    at(static_cast<W>(static_cast<int>(W::frmalgoritmoz1) + d)) = {
        always(to(static_cast<W>(static_cast<int>(W::frmalgoritmoz1) + d + 1), close))};
    at(static_cast<W>(static_cast<int>(W::frmalgoritmo1) + d)) = {
        always(to(static_cast<W>(static_cast<int>(W::frmalgoritmo1) + d + 1), close))};
  }
  at(W::frmalgoritmoz6) = {
      on({v(1), v(11)}, to(W::frmalgoritmo1, goOn)),
      on(fullChainSteps, to(W::frmalgoritmo1, goOn)),
      on({v(2)}, to(W::frmalgoritmcup, goOn)),
      on({v(3)}, to(W::frmalgoritmr, goOn)),
      on({v(4)}, to(W::frmalgoritmr, goOn)),
      on({v(22)}, to(W::frmalgoritmcup, goOn)),
      on({v(7)}, to("frmoptiuni", goOn)),
  };
  at(W::frmalgoritmo6) = {always(to(W::frmalgoritmcup, close))};
  at(W::frmalgoritmcup) = {
      on({v(101)}, to("frmafisaretblcup", close)),
      always(to(W::frmalgoritmopt, close)),
  };
  // The printed optional subjects close the window; any other value goes to the final dispatch.
  at(W::frmalgoritmopt) = {on({v(102)}, to("frmafisaretblopt", close))};
  // Appended after the test for 102, whose close keeps that state from reaching the dispatch.
  for (Test& test : finalDispatch()) at(W::frmalgoritmopt).push_back(std::move(test));
  return t;
}

const std::vector<Test>& testsOf(W w) {
  // Built at the first call and kept, so the reference stays valid while activate() recurses in
  // the middle of a loop over it.
  static const TestTable table = buildTests();
  return table[static_cast<int>(w)];
}

class Pass {
 public:
  // The state code is copied when the pass starts, so its tests keep to one route even if an
  // opened window changes control.stare. The two flags are read afresh at each test.
  Pass(ControlState& control, ChainHost& host) : control_(control), host_(host), start_(control.stare) {}

  // The activation of one loading window; false when a table could not be read and the pass
  // stops.
  bool activate(W w) {
    if (!host_.load(w)) return false;
    for (const Test& test : testsOf(w)) {
      const Target* target = select(test);
      if (!target) continue;
      // Opening a window can run another whole pass before it returns, and that pass raises the
      // counter.
      const auto passesBefore = control_.loadingPasses;
      if (target->window.empty()) {
        // A failure below is handed straight up, so no outer window tries its remaining tests.
        if (!activate(target->next)) return false;
      } else {
        host_.open(target->window);
      }
      // A newer pass overrides goOn: with the counter at 5 before the target and 6 after it, the
      // remaining tests are dropped. The windows further out also noted 5, so they stop in turn
      // and the older pass opens nothing more.
      if (target->after == After::close || control_.loadingPasses != passesBefore) break;
    }
    return true;
  }

 private:
  const Target* select(const Test& test) const {
    // An empty list of values skips this check and matches any state.
    if (!test.values.empty()) {
      bool hit = false;
      for (const Range& r : test.values) hit = hit || (start_ >= r.lo && start_ <= r.hi);
      if (!hit) return nullptr;
    }
    switch (test.flag) {
      case Flag::none:
        return &test.whenOne;
      case Flag::comasarefaze:
        return control_.comasarefaze == 1 ? &test.whenOne : &test.otherwise;
      case Flag::comasareinlant:
        return control_.comasareinlant == 1 ? &test.whenOne : &test.otherwise;
    }
    return nullptr;
  }

  ControlState& control_;
  ChainHost& host_;
  const int start_;
};

}  // namespace

std::string_view windowName(LoadingWindow w) {
  // Indexed by the enumeration's number, so the names must stand in the same order as the
  // enumerators.
  static constexpr std::array<std::string_view, kLoadingWindows> names = {
      "frmalgoritmd",     "frmalgoritmi",   "frmalgoritmc",   "frmalgoritmr",   "frmalgoritmcond1",
      "frmalgoritmcond3", "frmalgoritmoz1", "frmalgoritmoz2", "frmalgoritmoz3", "frmalgoritmoz4",
      "frmalgoritmoz5",   "frmalgoritmoz6", "frmalgoritmo1",  "frmalgoritmo2",  "frmalgoritmo3",
      "frmalgoritmo4",    "frmalgoritmo5",  "frmalgoritmo6",  "frmalgoritmcup", "frmalgoritmopt"};
  return names[static_cast<int>(w)];
}

void runLoadingPass(ControlState& control, ChainHost& host) {
  // Raised before the walk starts, so that a pass still under way around this one sees the change
  // when control returns to it.
  ++control.loadingPasses;
  Pass(control, host).activate(LoadingWindow::frmalgoritmd);
}

}  // namespace kv
