// At the second level the instructor under analysis is the level I partner: the conditions of the
// moving instructor (OF1, OL1, GI1, ZL1) are his, tested where he goes, and never those of the
// instructor the chain began with. In a case that complies with the conditions the flags decide
// which rows are shown, and so which chain is saved.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue_fixture.h"
#include "repair_fixture.h"

namespace kv {
namespace {

using test::DialogueFixture;
using test::RepairFixture;

enum class Condition { FreeDay, MustBeFree, FixedOptions, Group };

const char* nameOf(Condition c) {
  switch (c) {
    case Condition::FreeDay:
      return "free day";
    case Condition::MustBeFree:
      return "must be free";
    case Condition::FixedOptions:
      return "fixed options";
    case Condition::Group:
      return "group";
  }
  return "";
}

// The condition put on `who`: a free day on Tuesday, Tuesday's first hour to be free, fixed
// options, or a group with instructor 6 (who teaches class 3 on Tuesday's first hour) limited to
// one at a time.
void put(RepairFixture& f, Condition c, int who) {
  switch (c) {
    case Condition::FreeDay:
      f.freeDay(who, 2);
      break;
    case Condition::MustBeFree:
      f.program().data.disponibilitate(who, 2, 1) = Variant::fromText("n");
      break;
    case Condition::FixedOptions:
      f.fixedOptions(who);
      break;
    case Condition::Group:
      f.morning(2, 1, 3, 6).group({who, 6}, 1);
      break;
  }
}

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
  for (Condition c : {Condition::FreeDay, Condition::MustBeFree, Condition::FixedOptions, Condition::Group}) {
    for (int who : {a, b}) {
      SCOPED_TRACE(std::string(nameOf(c)) + (who == a ? " of A" : " of B"));
      test::HandSizes s = test::fiveDays();
      RepairFixture f(s);
      f.morning(2, 4, 2, b).morning(2, 1, 2, 4).morning(4, 2, 2, 5);
      put(f, c, who);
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
      const int flag = c == Condition::FreeDay        ? ZL1
                       : c == Condition::MustBeFree   ? OL1
                       : c == Condition::FixedOptions ? OF1
                                                      : GI1;
      const bool byB = who == b;
      EXPECT_EQ(at7->flags[static_cast<std::size_t>(flag)], byB ? 1 : 0);
      EXPECT_EQ(at7->mark, byB ? 1 : 0);
      EXPECT_EQ(at20->flags[static_cast<std::size_t>(flag)], byB && c == Condition::FixedOptions ? 1 : 0);
      for (const Candidate* x : {at7, at20})
        for (int f2 : {OF2, OL2, GI2, ZL2}) EXPECT_EQ(x->flags[static_cast<std::size_t>(f2)], 0) << x->ci;
      // Computed again for the table shown again, they stay B's.
      e.flagCandidates();
      EXPECT_EQ(withPartner(st.tabelschimb, 4)->flags[static_cast<std::size_t>(flag)], byB ? 1 : 0);
    }
  }
}

// The chains a complying case saves when T is pressed on its first case and the first level II
// case is accepted: a condition of A at the hour B would take at level II leaves that case shown;
// the same condition of B passes over it to the other partner.
struct ChainCase {
  const char* name;
  int mustBeFree;  // the instructor who must be free at the hour of the first level II row
  std::vector<int> drawn;
  std::vector<std::string> changed;
};

TEST(LevelTwoFlags, AComplyingResolveCaseSavesTheChainTheLevelOnePartnersFlagsAllow) {
  // Instructor 1 places an hour of class 2 at position 2; in class 2, 4 teaches at 7, 3 at 10 and
  // 15, 5 at 20. The table: rows 1 (5, 20), 2 (3, 15), 3 (3, 10), 4 (4, 7). A must be free at
  // Tuesday's first hour (7), so row 4 is passed over and the first case is row 3 (B = 3 at 10).
  // Level II for B at the target 2: rows 1 (5, 20), 2 (4, 7).
  const std::vector<ChainCase> cases = {
      {"the condition of A",
       1,
       {3, 2},
       {"L.txt 2 2", "L.txt 7 2", "L.txt 10 2", "V.txt 2 2", "V.txt 7 2", "V.txt 10 2", "X.txt 1 2"}},
      {"the condition of B",
       3,
       {3, 1},
       {"L.txt 2 2", "L.txt 10 2", "L.txt 20 2", "V.txt 2 2", "V.txt 10 2", "V.txt 20 2", "X.txt 1 2"}},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    DialogueFixture f;
    f.morning(1, 1, 1, 1).morning(2, 2, 1, 1);
    f.morning(2, 1, 2, 4).morning(2, 4, 2, 3).morning(3, 3, 2, 3).morning(4, 2, 2, 5);
    f.unplaced(Shift::Morning, 1, 2, 1);
    f.assign(1, 2, 3).assign(1, 1, 2).assign(3, 2, 2).assign(4, 2, 1).assign(5, 2, 1);
    f.wf().open(WorkingFile::Y);
    f.wf().open(WorkingFile::W);
    f.program().data.disponibilitate(1, 2, 1) = Variant::fromText("n");
    if (c.mustBeFree != 1) f.program().data.disponibilitate(c.mustBeFree, 2, 1) = Variant::fromText("n");
    f.keepBefore();
    f.run(3, {"1", "2", "2", "N", "T", "2", "N", "A", "N", "N"});
    EXPECT_EQ(f.casesDrawn(), c.drawn);
    EXPECT_EQ(f.changed(), c.changed);
  }
}

TEST(LevelTwoFlags, AComplyingReduceCaseSavesTheChainTheLevelOnePartnersFlagsAllow) {
  // Instructor 1 (A) teaches class 1 at 1 and 4 and gives 4 away; in class 1, 2 teaches at 2, 3 at
  // 3, 4 at 8: rows 1 (4, 8), 2 (3, 3), 3 (2, 2). A must be free at Monday's second hour (2), so
  // row 3 is passed over and the first case is row 2 (B = 3 at 3). Level II for B at 4: rows
  // 1 (4, 8), 2 (2, 2).
  const std::vector<ChainCase> cases = {
      {"the condition of A", 1, {2, 2}, {"L.txt 2 1", "L.txt 3 1", "L.txt 4 1", "V.txt 2 1", "V.txt 3 1", "V.txt 4 1"}},
      {"the condition of B", 3, {2, 1}, {"L.txt 3 1", "L.txt 4 1", "L.txt 8 1", "V.txt 3 1", "V.txt 4 1", "V.txt 8 1"}},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    DialogueFixture f;
    f.mode = RepairMode::Reduce;
    f.morning(1, 1, 1, 1).morning(1, 4, 1, 1);
    f.morning(1, 2, 1, 2).morning(1, 3, 1, 3).morning(2, 2, 1, 4);
    f.wf().open(WorkingFile::A);
    f.wf().open(WorkingFile::X);
    f.wf().open(WorkingFile::Y);
    f.wf().open(WorkingFile::W);
    f.program().data.disponibilitate(1, 1, 2) = Variant::fromText("n");
    if (c.mustBeFree != 1) f.program().data.disponibilitate(c.mustBeFree, 1, 2) = Variant::fromText("n");
    f.keepBefore();
    f.run(1, {"1", "N", "4", "N", "T", "N", "A", "N", "N"});
    EXPECT_EQ(f.casesDrawn(), c.drawn);
    EXPECT_EQ(f.changed(), c.changed);
  }
}

}  // namespace
}  // namespace kv
