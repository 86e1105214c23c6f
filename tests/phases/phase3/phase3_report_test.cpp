// The end of the fourth phase III pass of a unification: the report prints the counts of the pass
// as numbers (a blank before and after) and files them in the inventory row; a pass that ended
// before counting prints and files nothing in their place.

#include "phases/phase3/phase3_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scripted_screen.h"
#include "support/inventory_row.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

bool hasLine(const ScriptedScreen& s, const std::string& line) {
  const std::vector<std::string> lines = s.lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(Phase3Report, TheCountsOfThePassArePrintedAsNumbersAndFiledOrNeitherWhenNoneWereMade) {
  struct Case {
    const char* what;
    Phase3End end;
    bool failed;
    bool counted;
  } cases[] = {
      {"after the walk", Phase3End::Walked, false, true},
      {"an afternoon without hours: the counts before the walk", Phase3End::NoAfternoon, false, true},
      {"nothing saved: no counts", Phase3End::NothingSaved, false, false},
      {"a pass that failed", Phase3End::Walked, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder folder;
    Program program;
    program.folder = folder.path();
    program.control.comasarefaze = 1;
    program.control.pascomasare = 3;
    program.results.varianta = "2";
    program.results.orezifaza1 = "5";
    program.results.neprogramaridi = 7;
    program.results.neprogramarida = 0;
    program.data.maxorezi = 6;
    Phase3Outcome out;
    out.end = c.end;
    out.failed = c.failed;
    out.individualAfter = 38;
    out.breaksAfter = 9;
    ScriptedScreen screen;
    ASSERT_EQ(phase3EndOfPass(program, screen, out, "01.02.2026"), Phase3Next::Report);
    program.files.closeAll();

    if (c.counted) {
      EXPECT_TRUE(hasLine(screen, "number of individual hours  =  38 ")) << screen.text();
      EXPECT_TRUE(hasLine(screen, "number of hour gaps =  9 ")) << screen.text();
    } else {
      EXPECT_TRUE(hasLine(screen, "number of individual hours  = ")) << screen.text();
      EXPECT_TRUE(hasLine(screen, "number of hour gaps = ")) << screen.text();
    }
    EXPECT_TRUE(hasLine(screen, " the morning timetable = 7 "));
    const std::vector<std::string> row = test::inventoryRow(folder.path(), 2);
    const std::vector<std::string> expected =
        c.counted ? std::vector<std::string>{"2", "7", "0", "7", "38", "45", "9", "54", "5", "6"}
                  : std::vector<std::string>{"2", "7", "0", "7", "", "7", "", "7", "5", "6"};
    EXPECT_EQ(row, expected);
  }
}

}  // namespace
}  // namespace kv
