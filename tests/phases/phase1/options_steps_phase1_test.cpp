// The options steps on the medium sample school, then phase I on the tables they leave: the
// couplings and the hours of their instructors are placed before the phase, and the phase
// keeps every one of them and every other rule.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/chain_loaders.h"
#include "data/csv_import.h"
#include "input/table_options_cells.h"
#include "options/couplings_step.h"
#include "options/emptying.h"
#include "options/extended_zone.h"
#include "options/free_hours.h"
#include "options/instructors_step.h"
#include "phase1_support.h"
#include "support/derived_schools.h"
#include "support/pinned.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

TEST(OptionsStepsThenPhase1, PhaseOneKeepsTheCouplingsAndTheirInstructors) {
  test::SampleDataFolder sample("medium");
  const auto& folder = sample.path();

  // The free hours of the sample, to type in again after the emptying (the free-hours step
  // places them otherwise).
  std::map<std::tuple<int, int, int>, std::string> freeHours;
  {
    TableOptionsCells cells(folder);
    for (int d = 1; d <= 6; ++d)
      for (int h = 1; h <= 14; ++h)
        for (int c = 1; c <= 30; ++c)
          if (cells.text(d, h - 1, c) == "500") freeHours[{d, h, c}] = "500";
  }
  ASSERT_FALSE(freeHours.empty());

  {
    auto data = test::loadStepTables(starecupsiop, folder);
    TableOptionsCells cells(folder);
    emptyOptionsTables(*data, cells);
    ASSERT_TRUE(cells.store()) << cells.message();
  }
  {
    auto data = test::loadStepTables(starecupsiop, folder);
    TableOptionsCells cells(folder);
    EXPECT_TRUE(addCouplingsAndOptionals(*data, cells).empty());
    ASSERT_TRUE(cells.store()) << cells.message();
  }
  {
    auto data = test::loadStepTables(starecodidincupsiop, folder);
    TableOptionsCells cells(folder);
    EXPECT_TRUE(addInstructorsOfCouplings(*data, cells).empty());
    for (const auto& [at, text] : freeHours) {
      const auto [d, h, c] = at;
      if (cells.text(d, h - 1, c).empty()) cells.setText(d, h - 1, c, text);
    }
    ASSERT_TRUE(cells.store()) << cells.message();
  }

  {
    // The six options tables as the steps leave them.
    std::uint64_t tables = test::fnv1a("");
    TableOptionsCells cells(folder);
    for (int d = 1; d <= 6; ++d)
      for (int r = 0; r < kOptionsGridRows; ++r)
        for (int c = 0; c < kOptionsGridColumns; ++c) tables = test::fnv1a(cells.text(d, r, c) + "|", tables);
    test::expectPinned("options", "medium-steps-3-4-6-tables", std::to_string(tables));
  }

  const auto input = test::loadPhase1Route(folder);
  // The couplings at their hours and their instructors next to them on Friday.
  EXPECT_EQ(input->optzi5(6, 1), 201);
  EXPECT_EQ(input->optzi5(6, 6), 202);
  EXPECT_EQ(input->optzi5(6, 11), 203);
  std::map<int, int> friday;
  for (int h = 1; h <= input->nrorezi; ++h)
    for (int c = 1; c <= input->nrcolective; ++c)
      if (const int v = input->optzi5(h, c); v >= 1 && v <= input->nrinstructori) ++friday[v];
  for (int i : {1, 3, 5}) EXPECT_GT(friday[i], 0) << "instructor " << i;

  test::Phase1Result r = test::runOn(*input, "1", ScriptedScreen::kDefault);
  ASSERT_EQ(r.outcome, Phase1Outcome::Built) << r.screen->text();
  // Among the rules: every option cell, the instructors' included, stays where it was.
  for (const std::string& f : test::checkResult(*input, *r.data, *r.run)) ADD_FAILURE() << f;
  test::expectPinned("options", "medium-steps-3-4-6-phase1-v1", std::to_string(test::digest(*r.data, *r.run)));
}

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void replaceIn(const std::filesystem::path& p, const std::string& from, const std::string& to) {
  std::string text = slurp(p);
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  std::ofstream(p) << text;
}

TEST(OptionsStepsThenPhase1, FreeHoursAndTheExtendedZoneAreKept) {
  // The medium school with its morning extended, so that the morning has 7 hour rows: class 2
  // gets three more weekly hours (all of instructor 1, who accepts the extended zone), which
  // leaves it 3 free hours in 5 days and a need of 2 lessons in its extended cells.
  test::TempFolder csv, data;
  for (const auto& f : std::filesystem::directory_iterator(test::sampleCsvFolder("medium")))
    std::filesystem::copy_file(f.path(), csv.path() / f.path().filename());
  replaceIn(csv.path() / "date.csv", "5,6,6,n,n", "5,6,6,y,n");
  replaceIn(csv.path() / "col.csv", "2,10A,29,mo", "2,10A,32,mo");
  replaceIn(csv.path() / "rep.csv", "1,4,4,4,4,", "1,4,7,4,4,");
  replaceIn(csv.path() / "inst.csv", "1,Popa,Ana,Limba romana,16", "1,Popa,Ana,Limba romana,19");
  replaceIn(csv.path() / "zonext.csv", "\n1,n", "\n1,y");
  ImportOptions options;
  options.syncToDisk = false;
  const LoadResult imported = importCsvSchool(csv.path(), data.path(), options);
  ASSERT_TRUE(imported.ok) << imported.text();

  test::runOptionsSteps(data.path());

  const auto input = test::loadPhase1Route(data.path());
  ASSERT_EQ(input->nrorezi, 12);
  int extended = 0, free = 0;
  for (int d = 1; d <= 5; ++d) {
    extended += input->optzi(d)(7, 2) == 1;
    for (int h = 1; h <= input->nrorezi; ++h) free += input->optzi(d)(h, 2) == kFreeHourCode;
  }
  EXPECT_EQ(extended, 2);
  EXPECT_EQ(free, 3);

  for (int version : {1, 4}) {
    test::Phase1Result r = test::runOn(*input, std::to_string(version), ScriptedScreen::kDefault);
    ASSERT_EQ(r.outcome, Phase1Outcome::Built) << r.screen->text();
    // Every option cell stays where it was: the free hours and the extended-zone cells too.
    for (const std::string& f : test::checkResult(*input, *r.data, *r.run)) ADD_FAILURE() << f;
    test::expectPinned("options", "medium-extended-all-steps-phase1-v" + std::to_string(version),
                       std::to_string(test::digest(*r.data, *r.run)));
  }
}

TEST(OptionsStepsThenPhase1, AllStepsOnTheMediumSchool) {
  test::SampleDataFolder sample("medium");
  test::runOptionsSteps(sample.path());
  const auto input = test::loadPhase1Route(sample.path());
  test::Phase1Result r = test::runOn(*input, "1", ScriptedScreen::kDefault);
  ASSERT_EQ(r.outcome, Phase1Outcome::Built) << r.screen->text();
  for (const std::string& f : test::checkResult(*input, *r.data, *r.run)) ADD_FAILURE() << f;
  test::expectPinned("options", "medium-all-steps-phase1-v1", std::to_string(test::digest(*r.data, *r.run)));
}

}  // namespace
}  // namespace kv
