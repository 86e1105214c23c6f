// The two repairs on the sample schools as a planner meets them after the phases: cases chosen
// as a planner would (an instructor's unplaced hour and a free position of its class; an hour of
// an instructor's week), a case of the table that keeps the conditions accepted and saved, a few
// times in a row. Each save changes exactly the cells of its exchange, the result checker accepts
// the timetable after it, and the engine's matrices stay those of a start on the saved files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/scripted_screen.h"
#include "records/timetable_files.h"
#include "repair/repair_engine.h"
#include "support/changed_cells.h"
#include "support/repair_cases.h"
#include "support/result_checker.h"
#include "support/route_loader.h"
#include "support/sample_runs.h"
#include "support/saved_timetable_check.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// What the repairs promise: the phases' exchanges' promises, and the concessions their windows
// name (the daily maximum, a class twice a day).
test::ResultRules repairRules() {
  test::ResultRules rules;
  rules.optionsStay = false;
  rules.conditions = true;
  rules.optionDays = false;
  rules.workingCounts = false;
  rules.dailyLimit = false;
  rules.junctions = false;
  return rules;
}

using test::showCase;

// The cells a save of the case shown must change: its cells of the class in the shift's file and
// in L.txt, and (resolve) the placed instructor's count in the hours file.
std::vector<std::string> expectedCells(const RepairEngine& e, const SavedSizes& sizes) {
  const RepairState& s = e.state();
  const ExchangeGeometry& g = e.geometry();
  const bool morning = g.shift == Shift::Morning;
  std::vector<int> positions{s.pozitiealeasa, s.cazpz};
  if (s.nivelcautare == 1) positions.push_back(s.pozitienivel1);
  std::vector<test::ChangedCell> cells;
  for (int p : positions) {
    const DayHour dh = g.dayHour(p);
    const CellPlace l =
        sizes.grid(WorkingFile::L).locate(dh.day, g.wholeDayRow(dh.hour), g.wholeDayClass(s.colectivcautare));
    cells.push_back({"L.txt", l.record, l.field, {}, {}});
    const CellPlace v = sizes.grid(g.shift).atPosition(p, s.colectivcautare);
    cells.push_back({morning ? "V.txt" : "W.txt", v.record, v.field, {}, {}});
  }
  if (e.mode() == RepairMode::Resolve) {
    const int placed = s.nivelcautare == 1 ? s.instructornivel1 : s.instructoranaliza;
    const CellPlace x = sizes.hours(g.shift).locate(placed, s.colectivcautare);
    cells.push_back({morning ? "X.txt" : "Y.txt", x.record, x.field, {}, {}});
  }
  std::vector<std::string> names = test::cellNames(cells);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    // The order of changedCells: file by file as the working files are listed, then by record.
    auto key = [](const std::string& n) {
      const std::string file = n.substr(0, n.find(' '));
      const int rank = file == "L.txt" ? 0 : file == "V.txt" ? 1 : file == "W.txt" ? 2 : file == "X.txt" ? 3 : 4;
      const std::size_t sp = n.find(' ', n.find(' ') + 1);
      return std::make_tuple(rank, std::stol(n.substr(n.find(' ') + 1)), std::stoi(n.substr(sp + 1)));
    };
    return key(a) < key(b);
  });
  return names;
}

// The matrices of the engine are those a new start reads from the saved files: the class grid
// whole, and the instructors' entries of the two maps (a code that stands in several classes at
// once, the empty code among them, keeps one of its classes there).
void expectMatricesOfTheFiles(RepairEngine& e, Program& program, RepairMode mode, int caseValue) {
  WorkingFiles wf(program);
  RepairEngine fresh(mode, program, wf);
  ASSERT_EQ(fresh.start(caseValue), RepairEngine::Start::Ready) << fresh.problem();
  EXPECT_TRUE(fresh.grids().grilaclase == e.grids().grilaclase);
  const ExchangeGeometry& g = e.geometry();
  int differ = 0;
  for (int i = 1; i <= g.instructors(); ++i) {
    for (int p = 1; p <= g.positions(); ++p) differ += fresh.colectivcod(p, i) != e.colectivcod(p, i);
    for (int q = 1; q <= g.wholeDayPositions(); ++q) differ += fresh.colectivcodzi(q, i) != e.colectivcodzi(q, i);
  }
  EXPECT_EQ(differ, 0);
}

class Saves {
 public:
  Saves(const fs::path& folder, std::int16_t stare, const std::string& window, RepairMode mode, int caseValue)
      : folder_(folder),
        program_(test::loadRoute(folder, stare, window)),
        wf_(*program_),
        engine_(mode, *program_, wf_),
        mode_(mode),
        caseValue_(caseValue) {
    const RepairEngine::Start started = engine_.start(caseValue);
    if (started != RepairEngine::Start::Ready) ADD_FAILURE() << "the engine did not start: " << engine_.problem();
  }
  ~Saves() { program_->files.closeAll(); }
  RepairEngine& engine() { return engine_; }
  WorkingFiles& files() { return wf_; }

  // Saves the case shown and checks it; `school` names the school data before the phases.
  void saveAndCheck(const std::string& school) {
    const std::vector<std::string> expected = expectedCells(engine_, engine_.sizes());
    test::TempFolder before;
    fs::copy(folder_, before.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ScriptedScreen screen;
    ASSERT_EQ(engine_.save(screen), RepairSave::Saved) << screen.text();
    EXPECT_EQ(test::cellNames(test::changedCells(before.path(), folder_)), expected);
    const SchoolData& was = test::sampleSchool(school);
    const test::SavedResult after = test::readSavedResult(was, folder_);
    for (const std::string& f : test::checkResult(was, *after.after, *after.run, repairRules())) ADD_FAILURE() << f;
    for (const std::string& f : test::shiftFilesAgreeWithL(folder_)) ADD_FAILURE() << f;
    expectMatricesOfTheFiles(engine_, *program_, mode_, caseValue_);
  }

 private:
  fs::path folder_;
  std::unique_ptr<Program> program_;
  WorkingFiles wf_;
  RepairEngine engine_;
  RepairMode mode_;
  int caseValue_;
};

struct Case {
  std::string school;
  Shift shift;
};
// A test's name shows the case by its meaning, not by its bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.school << (c.shift == Shift::Morning ? ", morning" : ", afternoon");
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.school + (info.param.shift == Shift::Morning ? "_morning" : "_afternoon");
}

class RepairOnSample : public ::testing::TestWithParam<Case> {};

// Three unplaced hours placed one after the other, the second by a chain of level II: for each
// instructor and class with unplaced hours of the shift, in code order, the free positions of the
// class are tried in their order until a table offers a case that keeps the conditions.
TEST_P(RepairOnSample, ResolveSavesCasesTheCheckerAccepts) {
  const auto [school, shift] = GetParam();
  test::TempFolder folder;
  test::copyPhase1Folder(school, 5, folder.path());
  const int caseValue = shift == Shift::Morning ? 1 : 2;
  Saves saves(folder.path(), stareneprogramari, "frmnepromenu", RepairMode::Resolve, caseValue);
  RepairEngine& e = saves.engine();
  RepairState& s = e.state();
  int saved = 0;
  for (int i = 1; i <= e.geometry().instructors() && saved < 3; ++i)
    for (int k = 1; k <= e.geometry().shiftClasses() && saved < 3; ++k) {
      if (readHoursCell(saves.files(), e.sizes(), shift, i, k) < 1) continue;
      for (int p : e.freePositions(k)) {
        s.instructoranaliza = i;
        s.colectivcautare = k;
        s.pozitiealeasa = p;
        if (!showCase(e, saved == 1)) continue;
        SCOPED_TRACE("instructor " + std::to_string(i) + " class " + std::to_string(k) + " position " +
                     std::to_string(p) + (s.nivelcautare == 1 ? " level II" : ""));
        saves.saveAndCheck(school);
        ++saved;
        break;
      }
    }
  EXPECT_EQ(saved, 3);
}

// Three hours moved one after the other, the second by a chain of level II: for each instructor
// in code order and each of his hours of the shift, the hour is taken out and its table looked
// at for a case that keeps the conditions.
TEST_P(RepairOnSample, ReduceSavesCasesTheCheckerAccepts) {
  const auto [school, shift] = GetParam();
  test::TempFolder folder;
  test::copyPhase2Folder(school, 5, folder.path());
  const int caseValue = shift == Shift::Morning ? 5 : 6;
  Saves saves(folder.path(), stareferestre, "frmredfermenu", RepairMode::Reduce, caseValue);
  RepairEngine& e = saves.engine();
  RepairState& s = e.state();
  int saved = 0;
  for (int i = 1; i <= e.geometry().instructors() && saved < 3; ++i)
    for (int p = 1; p <= e.geometry().positions() && saved < 3; ++p) {
      if (!test::takeOutHour(e, i, p)) continue;
      if (!showCase(e, saved == 1)) {
        e.putBack();
        continue;
      }
      SCOPED_TRACE("instructor " + std::to_string(i) + " position " + std::to_string(p) +
                   (s.nivelcautare == 1 ? " level II" : ""));
      saves.saveAndCheck(school);
      ++saved;
    }
  EXPECT_EQ(saved, 3);
}

INSTANTIATE_TEST_SUITE_P(Samples, RepairOnSample,
                         ::testing::Values(Case{"small", Shift::Morning}, Case{"small", Shift::Afternoon},
                                           Case{"medium", Shift::Morning}, Case{"medium", Shift::Afternoon}),
                         caseName);

// After a whole unification of phases I, II and III the planner reduces gaps with the reduce
// window and places what is left with the resolve window, on both shifts.
TEST(RepairAfterUnification, BothRepairsSaveCasesTheCheckerAccepts) {
  test::TempFolder folder;
  test::makeSampleDataFolder("small", folder.path());
  const std::vector<std::string> runs =
      test::runUnification(folder.path(), "5", std::to_string(test::sampleSchool("small").maxorezi));
  ASSERT_EQ(runs.back().rfind("III", 0), 0u);
  int saved = 0;
  for (Shift shift : {Shift::Morning, Shift::Afternoon}) {
    Saves reduce(folder.path(), stareferestre, "frmredfermenu", RepairMode::Reduce, shift == Shift::Morning ? 5 : 6);
    RepairEngine& e = reduce.engine();
    for (int i = 1; i <= e.geometry().instructors(); ++i)
      for (int p = 1; p <= e.geometry().positions(); ++p) {
        if (!test::takeOutHour(e, i, p)) continue;
        if (!showCase(e, false)) {
          e.putBack();
          continue;
        }
        SCOPED_TRACE("reduce: instructor " + std::to_string(i) + " position " + std::to_string(p));
        reduce.saveAndCheck("small");
        ++saved;
        i = e.geometry().instructors();
        break;
      }
  }
  EXPECT_EQ(saved, 2);

  int placed = 0, left = 0;
  for (Shift shift : {Shift::Morning, Shift::Afternoon}) {
    Saves resolve(folder.path(), stareneprogramari, "frmnepromenu", RepairMode::Resolve,
                  shift == Shift::Morning ? 1 : 2);
    RepairEngine& e = resolve.engine();
    RepairState& s = e.state();
    for (int i = 1; i <= e.geometry().instructors(); ++i)
      for (int k = 1; k <= e.geometry().shiftClasses(); ++k) {
        const int hours = static_cast<int>(readHoursCell(resolve.files(), e.sizes(), shift, i, k));
        left += hours;
        for (int p : e.freePositions(k)) {
          if (hours == 0) break;
          s.instructoranaliza = i;
          s.colectivcautare = k;
          s.pozitiealeasa = p;
          if (!showCase(e, false)) continue;
          SCOPED_TRACE("resolve: instructor " + std::to_string(i) + " class " + std::to_string(k));
          resolve.saveAndCheck("small");
          ++placed;
          break;
        }
      }
  }
  std::printf("after the unification: %d unplaced hours, %d placed\n", left, placed);
  EXPECT_GE(placed, 1);
}

}  // namespace
}  // namespace kv
