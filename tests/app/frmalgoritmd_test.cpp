#include "app/frmalgoritmd.h"

#include <filesystem>

#include "data/input_tables.h"
#include "platform/file_journal.h"
#include "support/file_digests.h"
#include "support/options_run_host.h"
#include "window_fixture.h"

namespace kv {
namespace {

class LoadingWindowTest : public test::SpineWindowTest {
 protected:
  // The processing window is opened but does none of its work.
  LoadingWindowTest() {
    forms().beforeActivate = [](Form&) { return false; };
  }
};

// Each name the final dispatch chooses opens the window of that name.
TEST_F(LoadingWindowTest, EveryValueOpensItsProcessingWindow) {
  struct Row {
    std::int16_t stare, comasarefaze, comasareinlant;
    const char* window;
  };
  const std::vector<Row> rows = {
      {1, 0, 0, "frmalgoritmf5"},
      {2, 1, 0, "frmneprogramari"},
      {2, 0, 0, "frmorfaza2menu"},
      {3, 0, 0, "frmredfermenu"},
      {4, 0, 0, "frmnepromenu"},
      {7, 0, 0, "frmoptiuni"},
      {8, 0, 0, "frmafisaremenu"},
      {11, 0, 0, "frmfaza4"},
      {22, 1, 0, "frmfaza3"},
      {22, 0, 0, "frmfaza3menu"},
      {33, 0, 0, "frmcupsiop"},
      {33, 0, 1, "frmcomasopt"},
      {34, 0, 0, "frmcodidincupsiop"},
      {35, 0, 1, "frmgolire35"},
      {36, 0, 1, "frmcupsiop35"},
      {37, 0, 1, "frmorelibere35"},
      {38, 0, 1, "frmcodi35"},
      {79, 0, 0, "comasareop"},
      {100, 0, 0, "frmafisareorerep"},
      {101, 0, 0, "frmafisaretblcup"},
      {102, 0, 0, "frmafisaretblopt"},
      {0, 0, 0, nullptr},
      {65, 0, 0, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("stare " + std::to_string(row.stare));
    ControlState& c = program().control;
    c.stare = row.stare;
    c.comasarefaze = row.comasarefaze;
    c.comasareinlant = row.comasareinlant;
    const std::size_t before = forms().shownLog.size();
    frmalgoritmd::show(forms());
    EXPECT_EQ(shownSince(before), row.window ? std::vector<std::string>{row.window} : std::vector<std::string>{});
    Form* opened = row.window ? forms().find(row.window) : nullptr;
    if (row.window) {
      ASSERT_NE(opened, nullptr);
    }
    if (opened) opened->unload();
  }
  EXPECT_EQ(program().data.nrinstructori, 27) << "the small school's general data were read";
}

// A table that cannot be read: the planner is told which, and no window opens on data read
// only in part.
TEST_F(LoadingWindowTest, TableThatCannotBeReadIsToldAndNothingOpens) {
  test::SampleDataFolder school("small");
  std::filesystem::remove(inputTable("cond1").path(school.path()));
  program().folder = school.path();
  program().control.stare = starefaza1;
  InputSource& input = InputSource::global();
  input.queue("");
  const std::size_t asked = input.prompts.size();

  frmalgoritmd::show(forms());

  ASSERT_EQ(input.prompts.size(), asked + 1);
  EXPECT_NE(input.prompts.back().find("cond1.db"), std::string::npos) << input.prompts.back();
  EXPECT_NE(input.prompts.back().find("cannot start"), std::string::npos) << input.prompts.back();
  EXPECT_TRUE(forms().shownLog.empty());
  EXPECT_EQ(input.pending(), 0u);
}

// A step a kill left unfinished is undone before the pass reads the tables, and the planner is
// told which; one whose journal cannot be played back stops the pass, and nothing opens.
TEST_F(LoadingWindowTest, AStepLeftUnfinishedIsUndoneFirstAndSaid) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> leave;
    std::string said;  // part of the notice
    bool opens;
  } cases[] = {
      {"an options run", test::leaveUnfinishedOptionsRun,
       "It was undone: the options tables are as they were before the run.", true},
      {"a journal that is no file",
       [](const std::filesystem::path& folder) { std::filesystem::create_directory(folder / kJournalName); },
       "cannot be opened: it is not a regular file. It stays", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::SampleDataFolder school("small");
    const auto before = test::sha256OfFiles(school.path());
    c.leave(school.path());
    program().folder = school.path();
    program().control.stare = starefaza1;
    InputSource& input = InputSource::global();
    input.queue("");
    const std::size_t asked = input.prompts.size();
    const std::size_t shown = forms().shownLog.size();

    frmalgoritmd::show(forms());

    ASSERT_EQ(input.prompts.size(), asked + 1);
    EXPECT_NE(input.prompts.back().find(c.said), std::string::npos) << input.prompts.back();
    EXPECT_EQ(shownSince(shown), c.opens ? std::vector<std::string>{"frmalgoritmf5"} : std::vector<std::string>{});
    if (c.opens) {
      EXPECT_EQ(test::sha256OfFiles(school.path()), before);
      forms().find("frmalgoritmf5")->unload();
    }
  }
}

}  // namespace
}  // namespace kv
