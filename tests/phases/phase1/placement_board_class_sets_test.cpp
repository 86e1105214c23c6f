// The incremental board answers the walk's look-ups from counts and class sets kept up to date
// by every change; the plain board scans the cells. Driven through the same changes, the two must
// give the same answer to every look-up, on a board wide enough that classes lie in both words
// of a class set.

#include "phases/phase1/placement_board.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kv {
namespace {

constexpr int kDays = 2, kRows = 12, kClasses = 81, kInstructors = 3;

// Classes on both sides of the word boundary and at the ends.
const std::vector<int> kWatched{1, 2, 62, 63, 64, 65, 66, 80, 81};

struct Boards {
  PlacementBoard fast, plain;
};

Boards load() {
  std::vector<Integer> cells(static_cast<std::size_t>(PlacementBoard::kDays) * PlacementBoard::kRows *
                                 PlacementBoard::kCols,
                             0);
  // A few cells taken before the run, one of them by a free-hour option.
  cells[PlacementBoard::cellIndex(1, 3, 63)] = 2;
  cells[PlacementBoard::cellIndex(2, 5, 64)] = 500;
  std::vector<int> hours(PlacementBoard::kInstructors, 0);
  std::vector<int> assignment(static_cast<std::size_t>(PlacementBoard::kInstructors) * PlacementBoard::kCols, 0);
  for (int i = 1; i <= kInstructors; ++i)
    for (int c : kWatched) {
      assignment[PlacementBoard::assignmentIndex(i, c)] = 1 + (i + c) % 2;
      hours[static_cast<std::size_t>(i)] += 1 + (i + c) % 2;
    }
  Boards b;
  b.fast.load(kDays, kRows, kClasses, kInstructors, PlacementBoard::Mode::Incremental, cells, hours, assignment);
  b.plain.load(kDays, kRows, kClasses, kInstructors, PlacementBoard::Mode::Plain, cells, hours, assignment);
  return b;
}

PlacementBoard::ClassSet only(const std::vector<int>& classes) {
  PlacementBoard::ClassSet set{0, 0};
  for (int c : classes) set[static_cast<std::size_t>(c) >> 6] |= std::uint64_t{1} << (c & 63);
  return set;
}

void expectSameAnswers(const Boards& b, const std::string& when) {
  SCOPED_TRACE(when);
  const std::vector<PlacementBoard::ClassSet> sets{PlacementBoard::kEveryClass, only({2, 63, 65, 81}), only({64}),
                                                   only({})};
  for (int i = 1; i <= kInstructors; ++i) {
    for (int after : {-1, 0, 1, 61, 62, 63, 64, 65, 80, 81, 82, 127, 130})
      ASSERT_EQ(b.fast.nextOwedClass(i, after), b.plain.nextOwedClass(i, after)) << "instructor " << i << " after "
                                                                                   << after;
    for (int d = 1; d <= kDays; ++d) {
      ASSERT_EQ(b.fast.onDay(d, i), b.plain.onDay(d, i)) << "instructor " << i << " day " << d;
      for (int h = 0; h <= kRows + 1; ++h) {
        if (b.fast.inDay(h)) {
          ASSERT_EQ(b.fast.countAtHour(d, h, i), b.plain.countAtHour(d, h, i)) << "day " << d << " row " << h;
        }
        for (std::size_t k = 0; k < sets.size(); ++k)
          for (int after : {0, 1, 62, 63, 64, 80, 81})
            ASSERT_EQ(b.fast.nextOwedFreeClass(i, d, h, after, sets[k]),
                      b.plain.nextOwedFreeClass(i, d, h, after, sets[k]))
                << "instructor " << i << " day " << d << " row " << h << " set " << k << " after " << after;
      }
    }
  }
}

TEST(PlacementBoard, TheIncrementalLookUpsAnswerAsTheScansThroughPlacingTakingBackAndCommitting) {
  Boards b = load();
  expectSameAnswers(b, "loaded");
  EXPECT_EQ(b.fast.nextOwedFreeClass(1, 1, 3, 62, PlacementBoard::kEveryClass), 64) << "a taken cell is passed over";
  EXPECT_EQ(b.fast.nextOwedFreeClass(1, 1, 0, 0, PlacementBoard::kEveryClass), kClasses + 1) << "row 0 is no hour";
  EXPECT_EQ(b.fast.nextOwedFreeClass(1, 1, kRows + 1, 0, PlacementBoard::kEveryClass), kClasses + 1);

  // Lessons of a deterministic sequence, each into a free cell of a class that still owes hours;
  // every third is kept, the others taken back as the walk takes back its trials.
  struct Placed {
    int d, h, c, i;
  };
  std::vector<Placed> trials;
  std::uint32_t seed = 12345;
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
  };
  for (int step = 0; step < 60; ++step) {
    const int i = 1 + next(kInstructors), d = 1 + next(kDays), h = 1 + next(kRows);
    const int c = b.plain.nextOwedFreeClass(i, d, h, next(kClasses), PlacementBoard::kEveryClass);
    if (c > kClasses) continue;
    const bool kept = step % 3 == 0;
    b.fast.place(d, h, c, i, kept);
    b.plain.place(d, h, c, i, kept);
    if (!kept) trials.push_back({d, h, c, i});
    expectSameAnswers(b, "after lesson " + std::to_string(step));
    if (step % 4 == 3) {
      for (const Placed& p : trials) {
        b.fast.unplace(p.d, p.h, p.c, p.i);
        b.plain.unplace(p.d, p.h, p.c, p.i);
      }
      trials.clear();
      expectSameAnswers(b, "after taking back the trials at " + std::to_string(step));
    }
    if (step == 30) {
      for (const Placed& p : trials) {
        b.fast.unplace(p.d, p.h, p.c, p.i);
        b.plain.unplace(p.d, p.h, p.c, p.i);
      }
      trials.clear();
      b.fast.restore();
      b.plain.restore();
      expectSameAnswers(b, "restored");
      b.fast.commit(2, 7, 64, 1);
      b.plain.commit(2, 7, 64, 1);
      b.fast.restore();
      b.plain.restore();
      expectSameAnswers(b, "committed");
      EXPECT_EQ(b.fast.cell(2, 7, 64), 1);
    }
  }
  EXPECT_EQ(b.fast.cells(), b.plain.cells());
  EXPECT_EQ(b.fast.assignmentTable(), b.plain.assignmentTable());
}

}  // namespace
}  // namespace kv
