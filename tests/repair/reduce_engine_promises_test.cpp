// What the reduce engine promises whatever the window does around it: a search that finds no
// candidate puts the hour it took out back at once, at either level; and a save whose chosen
// position no longer holds the instructor who leaves it (another step changed the timetable since
// the window read it) writes nothing and says why.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "dialogue_fixture.h"

namespace kv {
namespace {

using test::RepairFixture;

// Instructor 6 teaches class 3 at positions 1 and 4; in class 3 instructor 7 teaches at 2 and 8
// at 9 (day 2, hour 3).
void scene(RepairFixture& f) { f.morning(1, 1, 3, 6).morning(1, 4, 3, 6).morning(1, 2, 3, 7).morning(2, 3, 3, 8); }

// The level I search of 6's hour at 4, its hour taken out as the window takes it.
int searchLevelOne(RepairEngine& e) {
  test::choose(e, 6, e.classAt(4, 6), 4);
  e.takeOut();
  return e.search();
}

// Shows the case of the table row whose partner is `partner`.
bool showCaseOf(RepairEngine& e, int partner) {
  e.buildTable();
  for (int r = 1; r <= e.state().randuri.nrranduri; ++r)
    if (e.state().randuri.rows[static_cast<std::size_t>(r)].ci == partner) return e.loadCase(r);
  return false;
}

// T on the case shown, and the level II search at the same position as the window runs it: the
// level I hour back, the class's cell at the position taken out for the level I partner.
int searchLevelTwo(RepairEngine& e) {
  e.startLevelTwo();
  e.putBack();
  e.takeOut();
  return e.search();
}

TEST(ReduceEnginePromises, ASearchWithoutCandidatesPutsTheHourBack) {
  struct Case {
    const char* name;
    std::vector<std::array<int, 4>> lessons;  // day, hour, class, code
    bool levelTwo;
    int found;
  } cases[] = {
      {"level I: 7 and 8 busy at 4", {{1, 4, 1, 7}, {1, 4, 2, 8}}, false, 0},
      {"level II: 8 busy at 4, 6 there himself", {{1, 4, 2, 8}}, true, 0},
      {"level I with candidates: the hour stays out", {}, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RepairFixture f(test::fiveDays());
    scene(f);
    for (const auto& l : c.lessons) f.morning(l[0], l[1], l[2], l[3]);
    RepairEngine& e = f.start(RepairMode::Reduce, 3);
    ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
    const ExchangeGrids before = e.grids();
    int found = searchLevelOne(e);
    if (c.levelTwo) {
      ASSERT_EQ(found, 1);
      ASSERT_TRUE(showCaseOf(e, 7));
      found = searchLevelTwo(e);
    }
    EXPECT_EQ(found, c.found);
    const bool out = c.found > 0;
    EXPECT_EQ(e.state().scoasa.held, out);
    EXPECT_EQ(e.grilacolective(1, 4, 3), out ? 0 : 6);
    EXPECT_EQ(e.colectivcod(4, 6), out ? 0 : 3);
    if (!out) {
      EXPECT_TRUE(e.grids().grilaclase == before.grilaclase);
      EXPECT_TRUE(e.grids().hartainstructori == before.hartainstructori);
    }
  }
}

TEST(ReduceEnginePromises, ASaveWhosePositionNoLongerHoldsTheInstructorIsRefused) {
  // The change is another step's since the window read the timetable: refused before the case is
  // looked at.
  const char* const kChanged = "The timetable was changed by another step";
  struct Case {
    const char* name;
    bool levelTwo;
    // What happened to position 4 of class 3 after the case was shown.
    std::function<void(RepairFixture&, const RepairEngine&)> change;
    const char* reason;
  } cases[] = {
      {"level I, another instructor there", false, [](RepairFixture& f, const RepairEngine&) { f.morning(1, 4, 3, 9); },
       kChanged},
      {"level I, emptied", false, [](RepairFixture& f, const RepairEngine&) { f.morning(1, 4, 3, 0); }, kChanged},
      {"level I, changed in L.txt only", false,
       [](RepairFixture& f, const RepairEngine& e) { writeLCell(f.wf(), e.geometry(), 1, 4, 3, 9); }, kChanged},
      {"level II, another instructor there", true, [](RepairFixture& f, const RepairEngine&) { f.morning(1, 4, 3, 9); },
       kChanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RepairFixture f(test::fiveDays());
    scene(f);
    RepairEngine& e = f.start(RepairMode::Reduce, 3);
    ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
    const ExchangeGrids grids = e.grids();
    const PositionMap map = e.map();
    ASSERT_EQ(searchLevelOne(e), 2);
    ASSERT_TRUE(showCaseOf(e, 7));
    if (c.levelTwo) {
      // The chain: 8 comes to 4, 7 takes 9, 6 takes 2.
      ASSERT_EQ(searchLevelTwo(e), 1);
      ASSERT_TRUE(showCaseOf(e, 8));
    }
    c.change(f, e);
    // Nothing written, and the matrices as the start read them: the hour taken out is back.
    test::expectRefusedSave(e, f.folder(), grids, map, c.reason, RepairSave::TimetableChanged);
    EXPECT_FALSE(e.state().scoasa.held);
    EXPECT_EQ(e.state().nivelcautare, 0);
  }
}

}  // namespace
}  // namespace kv
