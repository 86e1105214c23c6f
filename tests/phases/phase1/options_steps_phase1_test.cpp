// The options steps on the medium sample school, then phase I on the tables they leave: the
// couplings and the hours of their instructors are placed before the phase, and the phase
// keeps every one of them and every other rule.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/chain_loaders.h"
#include "input/table_options_cells.h"
#include "options/couplings_step.h"
#include "options/emptying.h"
#include "options/instructors_step.h"
#include "phase1_support.h"
#include "support/pinned.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

// The school data of the folder as the loading chain reads it for an options step.
std::unique_ptr<SchoolData> loadFor(std::int16_t stare, const std::filesystem::path& folder) {
  auto data = std::make_unique<SchoolData>();
  ControlState control;
  control.stare = stare;
  std::string messages;
  DataChainHost host(
      *data, control, folder, [](std::string_view) {}, [&](const LoadResult& r) { messages += r.text(); });
  runLoadingPass(control, host);
  EXPECT_EQ(messages, "");
  return data;
}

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
    auto data = loadFor(starecupsiop, folder);
    TableOptionsCells cells(folder);
    emptyOptionsTables(*data, cells);
    ASSERT_TRUE(cells.store()) << cells.message();
  }
  {
    auto data = loadFor(starecupsiop, folder);
    TableOptionsCells cells(folder);
    EXPECT_TRUE(addCouplingsAndOptionals(*data, cells).empty());
    ASSERT_TRUE(cells.store()) << cells.message();
  }
  {
    auto data = loadFor(starecodidincupsiop, folder);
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

}  // namespace
}  // namespace kv
