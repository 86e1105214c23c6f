// Every saved timetable the program writes is taken by the check that each step makes before it
// reads the set: the sample schools and the schools derived from them after phase I, after phase
// II on each shift, after phase III on each shift, after a save of each repair window on each
// shift, after a save of the direct changes and after a continuation of phase IV saved.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "display/direct_changes.h"
#include "phase4/phase4_support.h"
#include "phases/phase3/phase3.h"
#include "platform/scripted_screen.h"
#include "records/saved_set_check.h"
#include "support/derived_schools.h"
#include "support/repair_cases.h"
#include "support/route_loader.h"
#include "support/sample_runs.h"
#include "support/saved_timetable.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

void expectSound(const fs::path& folder, const std::string& after) {
  const SavedSetCheck check = checkSavedSet(folder);
  EXPECT_EQ(check.state, SavedSetCheck::State::Sound) << "after " << after << ": " << check.problem;
}

class SavedSetAccepted : public ::testing::TestWithParam<std::string> {};

TEST_P(SavedSetAccepted, AfterEveryStepThatWritesIt) {
  const std::string school = GetParam();
  const bool afternoon = test::sampleSchool(school).nroreda > 0;
  std::vector<Shift> shifts{Shift::Morning};
  if (afternoon) shifts.push_back(Shift::Afternoon);
  auto shiftName = [](Shift s) { return s == Shift::Morning ? std::string("morning") : std::string("afternoon"); };
  int repairSaves = 0;

  // Phase I, then the resolve window on its many unplaced hours.
  test::TempFolder resolved;
  test::copyPhase1Folder(school, 5, resolved.path());
  expectSound(resolved.path(), "phase I");
  for (Shift s : shifts)
    if (test::saveFirstCase(resolved.path(), RepairMode::Resolve, s)) {
      ++repairSaves;
      expectSound(resolved.path(), "a save of the resolve window on the " + shiftName(s));
    }

  // Phase II on each shift, phase III on each shift, then the reduce window and the direct changes.
  test::TempFolder folder;
  test::copyPhase1Folder(school, 5, folder.path());
  for (int route : {3, 4}) {
    test::runRoute(folder.path(), route).program->files.closeAll();
    expectSound(folder.path(), "phase II on route " + std::to_string(route));
  }
  for (Shift s : shifts) {
    Program program;
    program.folder = folder.path();
    test::loadTablesForRoute(program, starefaza3);
    program.results.modferestre = s == Shift::Morning ? 3 : 4;
    ScriptedScreen screen;
    const Phase3Outcome out = runPhase3(program, screen);
    program.files.closeAll();
    ASSERT_FALSE(out.failed) << screen.text();
    expectSound(folder.path(), "phase III on the " + shiftName(s));
  }
  for (Shift s : shifts)
    if (test::saveFirstCase(folder.path(), RepairMode::Reduce, s)) {
      ++repairSaves;
      expectSound(folder.path(), "a save of the reduce window on the " + shiftName(s));
    }
  {
    Program program;
    program.folder = folder.path();
    test::loadDisplayRoute(program);
    ScriptedScreen screen;
    // Class 1 emptied at Monday's first hour, a free hour at its second, saved.
    screen.answers({"1", "1", "1", "", "1", "2", "1", "500", "0", "Y"});
    DirectChanges changes(program, screen);
    changes.run();
    program.files.closeAll();
    ASSERT_TRUE(changes.saved()) << screen.text();
    expectSound(folder.path(), "a save of the direct changes");
  }
  EXPECT_GE(repairSaves, 1) << "no repair case was saved";

  // Phase IV continuing a phase I stopped at three hours a day.
  test::TempFolder continued;
  test::savePhase1(school, continued.path(), "5", "3");
  const test::Phase4Result r = test::continueIn(continued.path(), {"d", "d", "5", "D"});
  ASSERT_EQ(r.end, Phase4End::Saved) << r.screen->text();
  expectSound(continued.path(), "phase IV");
  std::printf("%s: %d repair saves\n", school.c_str(), repairSaves);
}

std::vector<std::string> schools() {
  std::vector<std::string> names{"small", "medium", "large"};
  for (const std::string& d : test::derivedSchools()) names.push_back(d);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Schools, SavedSetAccepted, ::testing::ValuesIn(schools()),
                         [](const auto& info) { return test::testName(info.param); });

}  // namespace
}  // namespace kv
