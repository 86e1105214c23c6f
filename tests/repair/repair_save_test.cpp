// The save of an accepted exchange in both repair windows, at level I and as a chain of level II:
// the (file, record, field) cells that change are exactly those of the worked examples, the
// matrices follow, and a save whose check or write fails leaves every working file as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/scripted_screen.h"
#include "repair_fixture.h"
#include "support/changed_cells.h"
#include "support/file_digests.h"
#include "support/unprivileged.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::RepairFixture;

// A copy of the folder as it stands, to list the cells a save changes.
class Snapshot {
 public:
  explicit Snapshot(const fs::path& folder) {
    fs::copy(folder, copy_.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  std::vector<std::string> changedSince(const fs::path& folder) const {
    return test::cellNames(test::changedCells(copy_.path(), folder));
  }

 private:
  test::TempFolder copy_;
};

// The worked example of the resolve and reduce saves (test::thirtyClasses): instructor 7 in class
// 25, the chosen position 13 (day 3, row 1), the partner 12 at position 20 (day 4, row 2).
using test::thirtyClasses;

// The class in which each (position, instructor) stands after a save, in the shift's map and in
// the whole-day map (a morning position is its own whole-day position here).
void expectClasses(const RepairEngine& e, std::initializer_list<std::array<int, 3>> expected) {
  for (const auto& [position, instructor, cls] : expected) {
    EXPECT_EQ(e.colectivcod(position, instructor), cls) << position << " " << instructor;
    EXPECT_EQ(e.colectivcodzi(position, instructor), cls) << position << " " << instructor;
  }
}

// Shows the case of the table row whose partner is `partner`; false when the table has none.
bool showCaseOf(RepairEngine& e, int partner) {
  for (int r = 1; r <= e.state().randuri.nrranduri; ++r)
    if (e.state().randuri.rows[static_cast<std::size_t>(r)].ci == partner) return e.loadCase(r);
  return false;
}

// A resolve case of the worked example, shown and ready to save.
RepairEngine& resolveCaseShown(RepairFixture& f) {
  f.morning(4, 2, 25, 12).unplaced(Shift::Morning, 7, 25, 1).assign(7, 25, 1).assign(12, 25, 2);
  RepairEngine& e = f.start(RepairMode::Resolve, 3);
  RepairState& s = e.state();
  s.instructoranaliza = 7;
  s.colectivcautare = 25;
  s.pozitiealeasa = 13;
  e.search();
  e.buildTable();
  showCaseOf(e, 12);
  return e;
}

TEST(RepairSave, ResolveLevelOneWritesTheHoursCellAndTheTwoCellsOfTheClass) {
  RepairFixture f(thirtyClasses());
  RepairEngine& e = resolveCaseShown(f);
  ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
  ASSERT_EQ(e.state().tabelschimb.count, 1);
  EXPECT_EQ(e.state().cazci, 12);
  EXPECT_EQ(e.state().cazpz, 20);

  const Snapshot before(f.folder());
  ScriptedScreen screen;
  EXPECT_EQ(e.save(screen), RepairSave::Saved);
  EXPECT_EQ(before.changedSince(f.folder()),
            (std::vector<std::string>{"L.txt 26 5", "L.txt 40 5", "V.txt 26 5", "V.txt 40 5", "X.txt 14 5"}));
  EXPECT_EQ(f.cell(Shift::Morning, 3, 1, 25), 12);
  EXPECT_EQ(f.cell(Shift::Morning, 4, 2, 25), 7);
  f.wf().get(WorkingFile::X, 14);
  EXPECT_EQ(f.wf().recx.raw(5), "0   ") << "the last unplaced hour goes from 1 to 0";

  EXPECT_EQ(e.grilacolective(3, 1, 25), 12);
  EXPECT_EQ(e.grilacolective(4, 2, 25), 7);
  expectClasses(e, {{13, 12, 25}, {20, 7, 25}, {20, 12, 0}, {13, 7, 0}});
  EXPECT_EQ(screen.texts().back().text, "S A V E D ");
  EXPECT_EQ(screen.texts().back().font.size, 18);
  EXPECT_EQ(screen.foreColor(), (Rgb{50, 50, 150}));
  EXPECT_EQ(screen.font().size, 11);
}

TEST(RepairSave, ReduceLevelOneMovesTheInstructorsHourAndLeavesTheHoursFiles) {
  RepairFixture f(thirtyClasses());
  f.morning(3, 1, 25, 7).morning(4, 2, 25, 12);
  RepairEngine& e = f.start(RepairMode::Reduce, 1);
  ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
  RepairState& s = e.state();
  s.instructoranaliza = 7;
  s.pozitiealeasa = 13;
  s.colectivcautare = e.classAt(13, 7);
  ASSERT_EQ(s.colectivcautare, 25);
  e.takeOut();
  EXPECT_EQ(e.grilacolective(3, 1, 25), 0);
  ASSERT_EQ(e.search(), 1);
  e.buildTable();
  ASSERT_TRUE(showCaseOf(e, 12));

  const Snapshot before(f.folder());
  ScriptedScreen screen;
  EXPECT_EQ(e.save(screen), RepairSave::Saved);
  EXPECT_EQ(before.changedSince(f.folder()),
            (std::vector<std::string>{"L.txt 26 5", "L.txt 40 5", "V.txt 26 5", "V.txt 40 5"}));
  // The instructor no longer teaches at the chosen position.
  expectClasses(e, {{13, 12, 25}, {20, 7, 25}, {20, 12, 0}, {13, 7, 0}});
  EXPECT_EQ(e.grilacolective(3, 1, 25), 12);
  EXPECT_FALSE(s.scoasa.held) << "the hour taken out is the exchange's now";
  EXPECT_EQ(screen.texts().back().text, "S A V E D");
}

// The chains of three: A = 12, B = 7, C = 21 in class 3. Resolve: 12 has an unplaced hour, the
// chosen position 9 is free, 7 teaches at 15 and 21 at 3. Reduce: 12 teaches at 9 as well.
struct Chain {
  RepairMode mode;
  int caseValue;
  std::vector<std::string> cells;
};

TEST(RepairSave, LevelTwoChainsWriteThreeCellsOfTheClass) {
  const Chain chains[] = {
      {RepairMode::Resolve,
       7,
       {"L.txt 3 3", "L.txt 9 3", "L.txt 15 3", "V.txt 3 3", "V.txt 9 3", "V.txt 15 3", "X.txt 12 3"}},
      {RepairMode::Reduce, 3, {"L.txt 3 3", "L.txt 9 3", "L.txt 15 3", "V.txt 3 3", "V.txt 9 3", "V.txt 15 3"}},
  };
  for (const Chain& c : chains) {
    const bool reduce = c.mode == RepairMode::Reduce;
    SCOPED_TRACE(reduce ? "reduce" : "resolve");
    test::HandSizes sizes;
    sizes.days = 5;
    sizes.morningHours = 6;
    sizes.instructors = 25;
    RepairFixture f(sizes);
    f.morning(3, 3, 3, 7).morning(1, 3, 3, 21);
    if (reduce)
      f.morning(2, 3, 3, 12);
    else
      f.unplaced(Shift::Morning, 12, 3, 2).assign(12, 3, 2).assign(7, 3, 1).assign(21, 3, 1);
    RepairEngine& e = f.start(c.mode, c.caseValue);
    ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
    RepairState& s = e.state();
    s.instructoranaliza = 12;
    s.pozitiealeasa = 9;
    s.colectivcautare = 3;
    if (reduce) e.takeOut();
    ASSERT_EQ(e.search(), 2);
    e.buildTable();
    ASSERT_TRUE(showCaseOf(e, 7));
    EXPECT_EQ(s.cazpz, 15);

    // T: 7 is the instructor under analysis, at the same position 9 and class 3.
    e.startLevelTwo();
    EXPECT_EQ(s.nivelcautare, 1);
    EXPECT_EQ(s.instructoranaliza, 7);
    EXPECT_EQ(s.instructornivel1, 12);
    if (reduce) {
      e.putBack();
      e.takeOut();
    }
    ASSERT_EQ(e.search(), 1);
    e.buildTable();
    ASSERT_TRUE(showCaseOf(e, 21));
    EXPECT_EQ(s.cazpz, 3);

    const Snapshot before(f.folder());
    ScriptedScreen screen;
    EXPECT_EQ(e.save(screen), RepairSave::Saved);
    EXPECT_EQ(before.changedSince(f.folder()), c.cells);
    EXPECT_EQ(f.cell(Shift::Morning, 2, 3, 3), 21);
    EXPECT_EQ(f.cell(Shift::Morning, 1, 3, 3), 7);
    EXPECT_EQ(f.cell(Shift::Morning, 3, 3, 3), 12);
    expectClasses(e, {{9, 21, 3}, {3, 7, 3}, {15, 12, 3}, {15, 7, 0}, {3, 21, 0}, {9, 12, 0}});
    EXPECT_EQ(s.nivelcautare, 0);
    EXPECT_EQ(s.instructornivel1, 0);
  }
}

// A change of the working files since the window read them (another step's, here written behind
// the engine's back) refuses the save before its case is looked at: the window's case stands on
// the timetable it read, whatever the change, and no later case of that timetable is offered.
TEST(RepairSave, ARefusedSaveWritesNothingAndSaysWhy) {
  const char* const changed = "The timetable was changed by another step";
  constexpr RepairSave kGone = RepairSave::TimetableChanged;
  struct Case {
    const char* name;
    void (*change)(RepairFixture&, RepairEngine&);
    const char* reason;
    RepairSave outcome;
  } cases[] = {
      {"the partner left his position", [](RepairFixture& f, RepairEngine&) { f.morning(4, 2, 25, 9); }, changed,
       kGone},
      {"the chosen position was filled", [](RepairFixture& f, RepairEngine&) { f.morning(3, 1, 25, 5); }, changed,
       kGone},
      {"the hour was placed meanwhile", [](RepairFixture& f, RepairEngine&) { f.unplaced(Shift::Morning, 7, 25, 0); },
       changed, kGone},
      {"no row of the table is shown",
       [](RepairFixture&, RepairEngine& e) { e.loadCase(e.state().randuri.nrranduri + 1); }, "no case to save",
       RepairSave::Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RepairFixture f(thirtyClasses());
    RepairEngine& e = resolveCaseShown(f);
    c.change(f, e);
    const ExchangeGrids grids = e.grids();
    const PositionMap map = e.map();
    test::expectRefusedSave(e, f.folder(), grids, map, c.reason, c.outcome);
  }
}

TEST(RepairSave, ResolveRefusesAPartnerWithoutHoursInTheClassAsIncompatible) {
  RepairFixture f(thirtyClasses());
  RepairEngine& e = resolveCaseShown(f);
  f.assign(12, 25, 0);
  const auto files = test::sha256OfFiles(f.folder());
  ScriptedScreen screen;
  EXPECT_EQ(e.save(screen), RepairSave::Incompatible);
  EXPECT_EQ(test::sha256OfFiles(f.folder()), files);
  EXPECT_EQ(screen.texts().back().text, "Situation incompatible");
  EXPECT_EQ(screen.texts().back().x, 4000);
  EXPECT_EQ(screen.texts().back().y, 8500);
  EXPECT_FALSE(screen.printed("S A V E D"));
}

// A fault at L.txt, the last file the save writes, comes after X.txt and V.txt were written:
// every file is put back, and the matrices are as before the case (the reduce window's hour taken
// out goes back).
TEST(RepairSave, ASaveWhoseWriteFailsLeavesEveryFileAsItWas) {
  for (RepairMode mode : {RepairMode::Resolve, RepairMode::Reduce}) {
    const bool reduce = mode == RepairMode::Reduce;
    SCOPED_TRACE(reduce ? "reduce" : "resolve");
    RepairFixture f(thirtyClasses());
    test::runUnprivileged(f.folder(), [&] {
      f.morning(4, 2, 25, 12);
      if (reduce)
        f.morning(3, 1, 25, 7);
      else
        f.unplaced(Shift::Morning, 7, 25, 1).assign(7, 25, 1).assign(12, 25, 2);
      RepairEngine& e = f.start(mode, reduce ? 1 : 3);
      const ExchangeGrids grids = e.grids();
      const PositionMap map = e.map();
      RepairState& s = e.state();
      s.instructoranaliza = 7;
      s.pozitiealeasa = 13;
      s.colectivcautare = 25;
      if (reduce) e.takeOut();
      e.search();
      e.buildTable();
      ASSERT_TRUE(showCaseOf(e, 12));
      ASSERT_EQ(::chmod((f.folder() / "L.txt").c_str(), 0444), 0);
      const auto files = test::sha256OfFiles(f.folder());
      ScriptedScreen screen;
      EXPECT_EQ(e.save(screen), RepairSave::NotWritten);
      EXPECT_EQ(test::sha256OfFiles(f.folder()), files);
      EXPECT_TRUE(e.grids().grilaclase == grids.grilaclase);
      EXPECT_TRUE(e.grids().hartainstructori == grids.hartainstructori);
      EXPECT_TRUE(e.map().grilazi == map.grilazi);
      EXPECT_FALSE(s.scoasa.held);
      EXPECT_FALSE(screen.printed("S A V E D"));
      // Why, and on a line of its own what became of the files.
      const std::vector<ScreenEvent> texts = screen.texts();
      ASSERT_GE(texts.size(), 2u);
      const std::string said = texts[texts.size() - 2].text;
      EXPECT_EQ(said.rfind("NOT SAVED: The working file L.txt cannot be opened", 0), 0u) << said;
      EXPECT_EQ(texts.back().text, "The working files are as they were before the step.");
      ::chmod((f.folder() / "L.txt").c_str(), 0644);
    });
  }
}

}  // namespace
}  // namespace kv
