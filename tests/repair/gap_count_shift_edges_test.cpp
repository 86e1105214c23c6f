// The count of gaps and singular hours by shift at the edges of the shifts: a gap whose last free
// row is the last morning row, so that it ends on the first afternoon row; hours on the last row
// of the whole day; a day whose gaps count where its last gap ends. The reduce window's scan
// offers exactly the instructors whose count in the run's shift is not 0, in a circle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue_fixture.h"
#include "dialogue_scenes.h"

namespace kv {
namespace {

using test::DialogueFixture;

struct Edge {
  const char* name;
  std::vector<int> rows;  // whole-day rows taught on Monday (6 morning rows and 6 afternoon rows)
  GapCount morning, afternoon;
};

struct Extension {
  const char* name;
  int morning = 0, afternoon = 0;
  std::vector<Edge> edges;
};

// Instructor i teaches the rows of edge i in class i of the shift the row lies in; every day but
// Monday is free.
void teach(DialogueFixture& f, const Extension& x) {
  const int lastMorningRow = 6 + x.morning;
  for (std::size_t k = 0; k < x.edges.size(); ++k) {
    const int i = static_cast<int>(k) + 1;
    for (int row : x.edges[k].rows) {
      if (row <= lastMorningRow)
        f.lesson(Shift::Morning, 1, row, i, i);
      else
        f.lesson(Shift::Afternoon, 1, row - 6 + x.afternoon, i, i);
    }
  }
}

test::HandSizes sizesFor(const Extension& x) {
  test::HandSizes s;
  s.days = 2;
  s.morningHours = 6;
  s.afternoonHours = 6;
  s.morningClasses = static_cast<int>(x.edges.size());
  s.afternoonClasses = s.morningClasses;
  s.instructors = s.morningClasses;
  s.extendedMorning = x.morning;
  s.extendedAfternoon = x.afternoon;
  return s;
}

const std::vector<Extension>& extensions() {
  static const std::vector<Extension> all = {
      {"no extension",
       0,
       0,
       {
           {"a gap ending on the first afternoon row", {5, 7}, {0, 1}, {0, 0}},
           {"two free rows before the first afternoon row", {4, 7}, {0, 1}, {0, 0}},
           {"the first afternoon row free", {6, 8}, {0, 0}, {0, 1}},
           {"a single hour on the first afternoon row", {7}, {0, 0}, {1, 0}},
           {"a single hour on the last row", {12}, {0, 0}, {1, 0}},
           {"a gap ending on the last row", {10, 12}, {0, 0}, {0, 1}},
           {"a long gap ending on the last row", {1, 12}, {0, 0}, {0, 1}},
           {"the last gap decides for both", {5, 7, 12}, {0, 0}, {0, 2}},
           {"hours on the last two rows", {11, 12}, {0, 0}, {0, 0}},
           {"hours across the shifts' border", {6, 7}, {0, 0}, {0, 0}},
       }},
      {"an extended afternoon",
       0,
       1,
       {
           {"a gap ending on the afternoon's first row", {4, 6}, {0, 1}, {0, 0}},
           {"a gap whose free row is the shared row", {5, 7}, {0, 1}, {0, 1}},
           {"a single hour on the last row", {12}, {0, 0}, {1, 0}},
           {"a gap ending on the last row", {9, 12}, {0, 0}, {0, 1}},
       }},
      {"an extended morning",
       1,
       0,
       {
           {"a gap ending on the first afternoon row", {5, 7}, {0, 1}, {0, 0}},
           {"a gap whose free row is the extension row", {6, 8}, {0, 1}, {0, 1}},
           {"a single hour on the extension row", {7}, {1, 0}, {1, 0}},
           {"a single hour on the last row", {12}, {0, 0}, {1, 0}},
       }},
  };
  return all;
}

void openTheOtherFiles(DialogueFixture& f) {
  f.wf().open(WorkingFile::A);
  f.wf().open(WorkingFile::X);
  f.wf().open(WorkingFile::Y);
}

TEST(GapCountShiftEdges, EachEdgeCountsInItsShift) {
  for (const Extension& x : extensions()) {
    for (Shift shift : {Shift::Morning, Shift::Afternoon}) {
      DialogueFixture f(sizesFor(x));
      teach(f, x);
      RepairEngine& e = f.start(RepairMode::Reduce, shift == Shift::Morning ? 5 : 6);
      ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
      GapCount total;
      for (std::size_t k = 0; k < x.edges.size(); ++k) {
        const Edge& edge = x.edges[k];
        const GapCount want = shift == Shift::Morning ? edge.morning : edge.afternoon;
        const GapCount got = e.countGaps(static_cast<int>(k) + 1);
        const std::string where =
            std::string(x.name) + ", " + edge.name + (shift == Shift::Morning ? ", morning" : ", afternoon");
        EXPECT_EQ(got.singles, want.singles) << where;
        EXPECT_EQ(got.gaps, want.gaps) << where;
        total.singles += want.singles;
        total.gaps += want.gaps;
      }
      EXPECT_EQ(e.shiftGaps().singles, total.singles) << x.name;
      EXPECT_EQ(e.shiftGaps().gaps, total.gaps) << x.name;
    }
  }
}

TEST(GapCountShiftEdges, TheScanOffersTheInstructorsCountedInTheRunsShift) {
  for (const Extension& x : extensions()) {
    for (int caseValue : {5, 6}) {
      const bool morning = caseValue == 5;
      std::vector<std::string> expected;
      for (std::size_t k = 0; k < x.edges.size(); ++k)
        if ((morning ? x.edges[k].morning : x.edges[k].afternoon).any())
          expected.push_back(" " + std::to_string(k + 1) + " ");
      ASSERT_FALSE(expected.empty());
      // Each week offered answered with a new instructor, once round the circle and one more; then
      // no new instructor, and the menu at the position prompt.
      DialogueFixture f(sizesFor(x));
      f.mode = RepairMode::Reduce;
      teach(f, x);
      openTheOtherFiles(f);
      expected.push_back(expected.front());
      for (std::size_t n = 1; n < expected.size(); ++n) f.screen.answer("Y");
      test::runScript(f, caseValue, {"N", "M"});
      EXPECT_EQ(test::weeksShown(f), expected) << x.name << " " << caseValue;
    }
  }
}

}  // namespace
}  // namespace kv
