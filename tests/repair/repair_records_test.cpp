// Where a resolve save writes, for shifts of 20, 21, 40, 41 and 80 classes in the morning and in
// the afternoon: the record and cell of the hours file (X.txt, Y.txt), of the shift's timetable
// (V.txt, W.txt) and of L.txt, each worked out here from the files' layouts.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/scripted_screen.h"
#include "repair_fixture.h"
#include "support/changed_cells.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

int blocks(int classes) { return classes <= 20 ? 1 : (classes + 19) / 20; }
int block(int cls) { return (cls - 1) / 20 + 1; }
int cell(int cls) { return (cls - 1) % 20 + 1; }
std::string name(const char* file, long record, int field) {
  return std::string(file) + " " + std::to_string(record) + " " + std::to_string(field);
}

TEST(RepairRecords, TheCellsOfASaveForEveryWidthOfTheFiles) {
  struct Case {
    Shift shift;
    int morningClasses, afternoonClasses, extendedAfternoon;
  } cases[] = {
      {Shift::Morning, 20, 0, 0},    {Shift::Morning, 21, 0, 0},    {Shift::Morning, 40, 0, 0},
      {Shift::Morning, 41, 0, 0},    {Shift::Morning, 80, 0, 0},    {Shift::Afternoon, 21, 20, 0},
      {Shift::Afternoon, 20, 21, 0}, {Shift::Afternoon, 40, 40, 0}, {Shift::Afternoon, 0, 41, 0},
      {Shift::Afternoon, 0, 80, 0},  {Shift::Afternoon, 20, 21, 1},
  };
  for (const Case& c : cases) {
    const bool morning = c.shift == Shift::Morning;
    SCOPED_TRACE((morning ? "morning, " : "afternoon, ") + std::to_string(c.morningClasses) + " + " +
                 std::to_string(c.afternoonClasses) + " classes" + (c.extendedAfternoon ? ", extended" : ""));
    test::HandSizes s;
    s.days = 2;
    s.morningHours = 6;
    s.afternoonHours = morning ? 0 : 6;
    s.morningClasses = c.morningClasses;
    s.afternoonClasses = c.afternoonClasses;
    s.extendedAfternoon = c.extendedAfternoon;
    s.instructors = 5;
    const int shiftClasses = morning ? c.morningClasses : c.afternoonClasses;
    const int k = shiftClasses;  // the last class of the shift
    const int wholeDayClass = morning ? k : c.morningClasses + k;
    const int h = (morning ? 6 : 6 + c.extendedAfternoon);
    const int target = 2, pz = h + 3;  // day 1 hour 2; day 2 hour 3

    test::RepairFixture f(s);
    f.lesson(c.shift, 2, 3, k, 2).unplaced(c.shift, 3, k, 1).assign(3, wholeDayClass, 1).assign(2, wholeDayClass, 1);
    RepairEngine& e = f.start(RepairMode::Resolve, morning ? 3 : 4);
    ASSERT_EQ(f.started(), RepairEngine::Start::Ready) << e.problem();
    RepairState& st = e.state();
    st.instructoranaliza = 3;
    st.colectivcautare = k;
    st.pozitiealeasa = target;
    ASSERT_EQ(e.search(), 1);
    e.buildTable();
    ASSERT_TRUE(e.loadCase(1));
    ASSERT_EQ(st.cazpz, pz);

    test::TempFolder before;
    fs::copy(f.folder(), before.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ScriptedScreen screen;
    ASSERT_EQ(e.save(screen), RepairSave::Saved) << screen.text();

    const int nb = blocks(shiftClasses);
    const int nbL = blocks(c.morningClasses + c.afternoonClasses);
    const int rows = 6 + s.afternoonHours;
    // Whole-day row of an hour of the shift: the afternoon's follow the morning's six, its
    // extension row being the last morning row.
    auto wholeDayRow = [&](int hour) { return morning ? hour : 6 - c.extendedAfternoon + hour; };
    auto lRecord = [&](int day, int hour) {
      return (static_cast<long>(day - 1) * rows + wholeDayRow(hour) - 1) * nbL + block(wholeDayClass);
    };
    const std::vector<std::string> expected = {
        name("L.txt", lRecord(1, 2), cell(wholeDayClass)),
        name("L.txt", lRecord(2, 3), cell(wholeDayClass)),
        name(morning ? "V.txt" : "W.txt", static_cast<long>(target - 1) * nb + block(k), cell(k)),
        name(morning ? "V.txt" : "W.txt", static_cast<long>(pz - 1) * nb + block(k), cell(k)),
        name(morning ? "X.txt" : "Y.txt", static_cast<long>(3 - 1) * nb + block(k), cell(k)),
    };
    EXPECT_EQ(test::cellNames(test::changedCells(before.path(), f.folder())), expected);
    f.wf().closeAll();
  }
}

}  // namespace
}  // namespace kv
