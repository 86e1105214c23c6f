// At the second level the instructor under analysis is the level I partner: the conditions of the
// moving instructor (OF1, OL1, GI1, ZL1) are his, tested where he goes, and never those of the
// instructor the chain began with. In a case that complies with the conditions the flags decide
// which rows are shown, and so which chain is saved.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue_fixture.h"
#include "dialogue_scenes.h"
#include "repair_fixture.h"

namespace kv {
namespace {

using test::DialogueFixture;
using test::RepairFixture;

// A condition put on `who`, at Tuesday's first hour where it is an hour's: the flag of the moving
// instructor it raises there, and whether it raises it on every day.
struct Condition {
  const char* name;
  int flag;
  bool everyDay;
  void (*put)(RepairFixture& f, int who);
};

const Condition kConditions[] = {
    {"free day", ZL1, false, [](RepairFixture& f, int who) { f.freeDay(who, 2); }},
    {"must be free", OL1, false,
     [](RepairFixture& f, int who) { f.program().data.disponibilitate(who, 2, 1) = Variant::fromText("n"); }},
    {"fixed options", OF1, true, [](RepairFixture& f, int who) { f.fixedOptions(who); }},
    // Instructor 6 teaches class 3 at that hour, and the group allows one of the two at a time.
    {"group", GI1, false,
     [](RepairFixture& f, int who) {
       f.morning(2, 1, 3, 6).group({who, 6}, 1);
     }},
};

const Candidate* withPartner(const CandidateList& l, int ci) {
  for (int i = 1; i <= l.count; ++i)
    if (l.rows[static_cast<std::size_t>(i)].ci == ci) return &l.rows[static_cast<std::size_t>(i)];
  return nullptr;
}

// Instructor 1 (A) has an hour of class 2 to place at position 2; instructor 3 (B) teaches class
// 2 at 10. At level II, B under analysis for the same target, the partners are 4 (class 2 at 7,
// Tuesday's first hour) and 5 (at 20, Thursday). A condition of A at Tuesday's first hour must
// flag nothing there; the same condition of B flags the case that brings B to 7 (and, for his
// fixed options, every case).
TEST(LevelTwoFlags, TheMovingInstructorsFlagsAreThoseOfTheLevelOnePartner) {
  const int a = 1, b = 3;
  for (const Condition& c : kConditions) {
    for (int who : {a, b}) {
      SCOPED_TRACE(std::string(c.name) + (who == a ? " of A" : " of B"));
      test::HandSizes s = test::fiveDays();
      RepairFixture f(s);
      f.morning(2, 4, 2, b).morning(2, 1, 2, 4).morning(4, 2, 2, 5);
      c.put(f, who);
      RepairEngine& e = f.start(RepairMode::Resolve, 7);
      ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
      RepairState& st = e.state();
      st.instructoranaliza = a;
      st.colectivcautare = 2;
      st.pozitiealeasa = 2;
      ASSERT_GT(e.search(), 0);
      e.buildTable();
      int rowOfB = 0;
      for (int r = 1; r <= st.randuri.nrranduri; ++r)
        if (st.randuri.rows[static_cast<std::size_t>(r)].ci == b) rowOfB = r;
      ASSERT_TRUE(e.loadCase(rowOfB));
      ASSERT_EQ(st.cazpz, 10);
      e.startLevelTwo();
      ASSERT_EQ(st.instructoranaliza, b);
      st.pozitiealeasa = 2;
      ASSERT_EQ(e.search(), 2);

      const Candidate* at7 = withPartner(st.tabelschimb, 4);
      const Candidate* at20 = withPartner(st.tabelschimb, 5);
      ASSERT_NE(at7, nullptr);
      ASSERT_NE(at20, nullptr);
      const auto flag = static_cast<std::size_t>(c.flag);
      const bool byB = who == b;
      EXPECT_EQ(at7->flags[flag], byB ? 1 : 0);
      EXPECT_EQ(at7->mark, byB ? 1 : 0);
      EXPECT_EQ(at20->flags[flag], byB && c.everyDay ? 1 : 0);
      for (const Candidate* x : {at7, at20})
        for (int f2 : {OF2, OL2, GI2, ZL2}) EXPECT_EQ(x->flags[static_cast<std::size_t>(f2)], 0) << x->ci;
      // Computed again for the table shown again, they stay B's.
      e.flagCandidates();
      EXPECT_EQ(withPartner(st.tabelschimb, 4)->flags[flag], byB ? 1 : 0);
    }
  }
}

// The chains a complying case saves when T is pressed on its first case and the first level II
// case is accepted: a condition of A at the hour B would take at level II leaves that case shown;
// the same condition of B passes over it to the other partner.
TEST(LevelTwoFlags, AComplyingCaseSavesTheChainTheLevelOnePartnersFlagsAllow) {
  struct ChainCase {
    const char* name;
    RepairMode mode;
    int mustBeFree;  // the instructor who must be free, besides A, at the hour of the level II row
    std::vector<int> drawn;
    std::vector<std::string> changed;
  };
  // Resolve: A must be free at Tuesday's first hour (7), so row 4 (4, 7) is passed over and the
  // first case is row 3 (B = 3 at 10); level II for B at the target 2: rows 1 (5, 20), 2 (4, 7).
  // Reduce: A must be free at Monday's second hour (2), so row 3 (2, 2) is passed over and the
  // first case is row 2 (B = 3 at 3); level II for B at 4: rows 1 (4, 8), 2 (2, 2).
  const std::vector<ChainCase> cases = {
      {"resolve, the condition of A",
       RepairMode::Resolve,
       1,
       {3, 2},
       {"L.txt 2 2", "L.txt 7 2", "L.txt 10 2", "V.txt 2 2", "V.txt 7 2", "V.txt 10 2", "X.txt 1 2"}},
      {"resolve, the condition of B",
       RepairMode::Resolve,
       3,
       {3, 1},
       {"L.txt 2 2", "L.txt 10 2", "L.txt 20 2", "V.txt 2 2", "V.txt 10 2", "V.txt 20 2", "X.txt 1 2"}},
      {"reduce, the condition of A",
       RepairMode::Reduce,
       1,
       {2, 2},
       {"L.txt 2 1", "L.txt 3 1", "L.txt 4 1", "V.txt 2 1", "V.txt 3 1", "V.txt 4 1"}},
      {"reduce, the condition of B",
       RepairMode::Reduce,
       3,
       {2, 1},
       {"L.txt 3 1", "L.txt 4 1", "L.txt 8 1", "V.txt 3 1", "V.txt 4 1", "V.txt 8 1"}},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    DialogueFixture f;
    test::sceneOf(c.mode, f);
    const bool resolve = c.mode == RepairMode::Resolve;
    const int day = resolve ? 2 : 1, hour = resolve ? 1 : 2;
    for (int who : {1, c.mustBeFree}) f.program().data.disponibilitate(who, day, hour) = Variant::fromText("n");
    f.keepBefore();
    std::vector<std::string> answers = test::toFirstCase(c.mode);
    // T; the level II position (resolve) and the table; the first case accepted and kept.
    for (const char* a : {"T", resolve ? "2" : "", "N", "A", "N", "N"})
      if (*a) answers.push_back(a);
    test::runScript(f, resolve ? 3 : 1, answers);
    EXPECT_EQ(f.casesDrawn(), c.drawn);
    EXPECT_EQ(f.changed(), c.changed);
  }
}

}  // namespace
}  // namespace kv
