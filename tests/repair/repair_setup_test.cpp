// The start of the repair engine: what it reads of the working files into its matrices and
// condition tables, the counts it sets, and the starts it refuses.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "repair_fixture.h"
#include "support/unprivileged.h"

namespace kv {
namespace {

using test::HandSizes;
using test::RepairFixture;

HandSizes sizes(int morningClasses, int afternoonClasses = 0) {
  HandSizes s;
  s.days = 2;
  s.morningHours = 3;
  s.afternoonHours = afternoonClasses > 0 ? 2 : 0;
  s.morningClasses = morningClasses;
  s.afternoonClasses = afternoonClasses;
  s.instructors = 9;
  return s;
}

TEST(RepairStart, TheShiftMatricesTakeEveryCellOfTheBlocksRead) {
  // 25 morning classes: two records a row, classes 26 to 40 of the second hold 0, so the empty
  // code stands in class 40 at every position.
  RepairFixture f(sizes(25));
  f.morning(1, 2, 7, 4).morning(2, 3, 25, 4).morning(2, 3, 3, 5);
  for (RepairMode mode : {RepairMode::Resolve, RepairMode::Reduce}) {
    RepairEngine& e = f.start(mode, 1);
    ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
    EXPECT_EQ(e.grilacolective(1, 2, 7), 4);
    EXPECT_EQ(e.grilacolective(2, 3, 25), 4);
    EXPECT_EQ(e.colectivcod(2, 4), 7);
    EXPECT_EQ(e.colectivcod(6, 4), 25);
    EXPECT_EQ(e.colectivcod(6, 5), 3);
    for (int p = 1; p <= 6; ++p) EXPECT_EQ(e.colectivcod(p, 0), 40) << p;
    EXPECT_EQ(e.colectivcodzi(6, 4), 25);
    EXPECT_EQ(e.freePositions(7), (std::vector<int>{1, 3, 4, 5, 6}));
  }
}

TEST(RepairStart, TheWholeDayMatrixTakesTheCouplingsAndThenLtxt) {
  // 15 classes, one record a position: the empty code stands in class 20 everywhere. The afternoon
  // shift of a case sees the afternoon's first class as class 1 of its grid and as class 11 of the
  // whole day.
  RepairFixture f(sizes(10, 5));
  f.lesson(Shift::Afternoon, 2, 1, 1, 6).morning(1, 1, 2, 6);
  SchoolData& d = f.program().data;
  d.nrcuplaje = Variant::fromNumber(1);
  d.cuplajzi(1) = Variant::fromNumber(1);
  d.cuplajora1(1) = Variant::fromNumber(2);
  d.cuplajinstr1(1) = Variant::fromNumber(7);
  d.cuplajinstr2(1) = Variant::fromNumber(8);
  d.cuplajcod(1) = Variant::fromNumber(201);
  RepairEngine& e = f.start(RepairMode::Resolve, 2);
  ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
  EXPECT_EQ(e.geometry().hours(), 2);
  EXPECT_EQ(e.grilacolective(2, 1, 1), 6);
  EXPECT_EQ(e.colectivcod(3, 6), 1);
  EXPECT_EQ(e.colectivcodzi(5 + 4, 6), 11) << "day 2, whole-day row 3 + 1";
  EXPECT_EQ(e.colectivcodzi(1, 6), 2);
  EXPECT_EQ(e.colectivcodzi(2, 7), 201);
  EXPECT_EQ(e.colectivcodzi(2, 8), 201);
  for (int q = 1; q <= 10; ++q) EXPECT_EQ(e.colectivcodzi(q, 0), 20) << q;
}

TEST(RepairStart, LtxtsFurtherBlocksStopAtTheSchoolsLastClass) {
  // 45 classes: three records a position; class 46's cell of the third record is not read.
  RepairFixture f(sizes(45));
  f.morning(1, 1, 45, 3);
  tipcelule rec;
  f.wf().get(WorkingFile::L, 3, rec);
  rec.setNumber(6, 4);  // class 46
  f.wf().put(WorkingFile::L, 3, rec);
  for (RepairMode mode : {RepairMode::Resolve, RepairMode::Reduce}) {
    RepairEngine& e = f.start(mode, 1);
    ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
    EXPECT_EQ(e.colectivcodzi(1, 3), 45);
    EXPECT_EQ(e.colectivcodzi(1, 4), 0);
  }
}

TEST(RepairStart, TheConditionsAndTheExtendedZone) {
  RepairFixture f(sizes(4));
  f.group({1, 2, 2}, 1).group({3}, 2).freeDay(2, 2).freeDay(2, 1).fixedOptions(4).acceptsExtendedZone(5);
  RepairEngine& e = f.start(RepairMode::Reduce, 5);
  ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
  const ExchangeConditions& c = e.conditions();
  EXPECT_EQ(c.groups, 2);
  EXPECT_EQ(c.members(1, 3), 2);
  EXPECT_EQ(c.members(1, 4), 0);
  EXPECT_EQ(c.limits(2), 2);
  EXPECT_EQ(c.freeDay(2, 1) + c.freeDay(2, 2), 2);
  EXPECT_EQ(c.freeDay(3, 1), 0);
  EXPECT_EQ(c.fixedOptions(4), 1);
  EXPECT_TRUE(e.acceptedInExtendedZone(5));
  EXPECT_FALSE(e.acceptedInExtendedZone(4));
}

TEST(RepairStart, TheCountsEachWindowSets) {
  RepairFixture f(sizes(10, 5));
  SchoolData& d = f.program().data;
  d.nrcolectivedi = 1;
  d.nrcolectiveda = 1;
  d.nrcolective = 2;
  f.start(RepairMode::Reduce, 1);
  EXPECT_EQ(d.nrcolective, 2) << "the reduce window leaves the loading chain's counts";
  f.start(RepairMode::Resolve, 1);
  EXPECT_EQ(d.nrcolectivedi, 10);
  EXPECT_EQ(d.nrcolectiveda, 5);
  EXPECT_EQ(d.nrcolective, 15);
  // A folder without ipze.txt accepts nobody and gets none.
  EXPECT_FALSE(f.engine().acceptedInExtendedZone(1));
  EXPECT_FALSE(std::filesystem::exists(f.folder() / "ipze.txt"));
}

TEST(RepairStart, RecordsOfTheInstructorsRowsInTheHoursFile) {
  struct Case {
    int classes, resolve, reduce;
  } cases[] = {{20, 9, 9}, {21, 18, 18}, {60, 27, 27}, {61, 36, 36}, {70, 36, 36}, {80, 36, 36}};
  for (const Case& c : cases) {
    RepairFixture f(sizes(c.classes));
    EXPECT_EQ(f.start(RepairMode::Resolve, 1).numarinregistrari(), c.resolve) << c.classes;
    EXPECT_EQ(f.start(RepairMode::Reduce, 1).numarinregistrari(), c.reduce) << c.classes;
  }
}

TEST(RepairStart, StartsThatAreRefused) {
  {
    // No timetable saved: the reduce window does not start, the resolve window finds nothing.
    HandSizes s = sizes(4);
    s.instructors = 0;
    RepairFixture f(s);
    f.start(RepairMode::Reduce, 1);
    EXPECT_EQ(f.started(), RepairEngine::Start::NothingSaved);
    f.start(RepairMode::Resolve, 1);
    EXPECT_EQ(f.started(), RepairEngine::Start::Ready);
  }
  {
    // A code beyond 500 is named with the first file, record and cell that hold it.
    RepairFixture f(sizes(4));
    f.morning(1, 2, 3, 777);
    RepairEngine& e = f.start(RepairMode::Resolve, 1);
    EXPECT_EQ(f.started(), RepairEngine::Start::Refused);
    EXPECT_EQ(e.problem(), "L.txt record 2 cell 3 holds 777, outside 0..500");
  }
  {
    // More instructors than the tables hold.
    HandSizes s = sizes(4);
    s.instructors = 201;
    RepairFixture f(s);
    RepairEngine& e = f.start(RepairMode::Reduce, 1);
    EXPECT_EQ(f.started(), RepairEngine::Start::Refused);
    EXPECT_FALSE(e.problem().empty());
  }
}

// The files that tell who takes the extended zone, reached through a folder that cannot be
// searched: the start is refused, naming the file and the system's own error (the file is not
// taken for a missing one, which would accept nobody), and goes on once the folder can be read.
TEST(RepairStart, AZoneFileThatCannotBeLookedAtRefusesTheStartUntilItCan) {
  struct Case {
    const char* file;
    const char* named;  // how the refusal begins
  };
  const Case cases[] = {{"ipze.txt", "The working file "}, {"zonext.db", "The file "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    RepairFixture f(sizes(4));
    const std::filesystem::path locked = f.folder() / "locked";
    const std::filesystem::path file = f.folder() / c.file;
    std::filesystem::create_directory(locked);
    std::filesystem::remove(file);
    std::filesystem::create_symlink(locked / c.file, file);
    test::runUnprivileged(f.folder(), [&] {
      ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
      const std::string problem = f.start(RepairMode::Resolve, 1).problem();
      const RepairEngine::Start started = f.started();
      ASSERT_EQ(::chmod(locked.c_str(), 0755), 0);
      EXPECT_EQ(started, RepairEngine::Start::Refused);
      EXPECT_EQ(problem, c.named + file.string() + " cannot be looked at: Permission denied.");
      RepairEngine& e = f.start(RepairMode::Resolve, 1);
      EXPECT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
      EXPECT_FALSE(e.acceptedInExtendedZone(1));
    });
  }
}

}  // namespace
}  // namespace kv
