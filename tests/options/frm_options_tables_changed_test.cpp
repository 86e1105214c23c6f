// The options steps of a window compute from the school data as the loading pass that opened it
// read them (the options menu's, or a step's own reload). Another program's change to the tables
// in between (its import of another school, a write to one table) refuses the step under the data
// folder's lock before it computes, and no table changes; this process's own editors' changes in
// between are the planner's, and the merged run goes on from what the menu read, as it always has.
// A run that a kill left unfinished is undone by the step itself, under its lock, before it checks
// and computes: the step says so and computes from the tables as they then stand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frmalgoritmd.h"
#include "app/frmmenu.h"
#include "data/input_tables.h"
#include "data/options_tables.h"
#include "data/ways_back.h"
#include "input/frmafisarecup.h"
#include "input/frmafisareop1.h"
#include "input/frmoptiuni.h"
#include "input/table_options_cells.h"
#include "options/frmcodidincupsiop.h"
#include "options/frmcomasareop.h"
#include "options/frmcomasopt.h"
#include "options/frmcupsiop.h"
#include "options/frmgolireoptiuni.h"
#include "options/frmorelibere.h"
#include "phases/phase2/frmneprogramari.h"
#include "phases/phase2/frmorfaza2menu.h"
#include "platform/database.h"
#include "platform/file_journal.h"
#include "platform/qt/bound_table.h"
#include "platform/qt/whole_text.h"
#include "platform/folder_lock.h"
#include "platform/write_points.h"
#include "repair/frmnepromenu.h"
#include "repair/frmredfermenu.h"
#include "support/another_program.h"
#include "support/file_clock.h"
#include "support/file_digests.h"
#include "support/options_run_host.h"
#include "support/qt/window_test.h"
#include "support/saved_timetable.h"
#include "support/stopped_run.h"
#include "support/table_lock_elsewhere.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::kTablesRefused;
using test::kNothingComputed;
using test::kNothingSaved;

class OptionsTablesChanged : public ::testing::Test {
 protected:
  OptionsTablesChanged() {
    program_.folder = temp_.path();
    forms_ = std::make_unique<Forms>(program_);
  }
  ~OptionsTablesChanged() override {
    watchLocks({});
    forms_.reset();
    test::settle();
  }
  Forms& forms() { return *forms_; }
  Program& program() { return program_; }
  const fs::path& folder() const { return temp_.path(); }

  frmoptiuni& optionsMenu() {
    program_.control.stare = stareoptiuni;
    frmalgoritmd::show(forms());
    frmoptiuni* menu = forms().find<frmoptiuni>();
    if (!menu) throw std::runtime_error("the loading chain did not open the options menu");
    return *menu;
  }
  // The planner types into coupling `row`'s code in 6-1, moves to the next row (which stores the
  // one left) and goes back with MENU OPTIONS: the menu he returns to.
  frmoptiuni& storeACouplingEditAndGoBack(int row, const QString& typed) {
    frmoptiuni& menu = optionsMenu();
    menu.button("cmdcup")->click();
    auto* couplings = forms().find<frmafisarecup>();
    if (!couplings) throw std::runtime_error("6-1 did not open");
    BoundTable& grid = *couplings->table();
    const int last = grid.fieldCount() - 1;
    EXPECT_TRUE(grid.setText(row, last, grid.text(row, last) + typed));
    couplings->grid()->setCurrentIndex(grid.index(row + 1, grid.modelColumn(0)));
    EXPECT_FALSE(grid.hasPending()) << "moving to another row stores the one left";
    couplings->button("Command1")->click();
    frmoptiuni* back = forms().find<frmoptiuni>();
    if (!back) throw std::runtime_error("MENU OPTIONS did not lead back to the options menu");
    return *back;
  }
  void closeAll() {
    const std::vector<Form*> open = forms().openForms();
    for (Form* f : open) f->unload();
    test::settle();
  }
  std::string stored(int day, int hour, int cls) { return TableOptionsCells(folder()).text(day, hour - 1, cls); }
  void writesTheHoursAssignment() { test::writesTheHoursAssignment(folder()); }

 private:
  test::TempFolder temp_;
  Program program_;
  std::unique_ptr<Forms> forms_;
};

bool told(Form& w, const std::string& text) { return test::showsWhole(w.canvas().printedTexts(), text); }

// Each window that runs a step, reached from the options menu (through a reload for 6-4 and 6-6),
// and the button that runs it; the window tells how the step ended.
struct StepWindow {
  const char* name;
  const char* menuButton;
  const char* window;
  const char* button;
  int pages = 0;  // the boxes its opening asks (a page of the free hours each)
};
const StepWindow kStepWindows[] = {
    {"the merged run", "cmdcomasareop", "frmcomasareop", "cmdstart"},
    {"6-3, emptying the tables", "cmdgolireoptiuni", "frmgolireoptiuni", "cmdstart"},
    {"6-4, after its reload", "cmdcuplajesioptionale", "frmcupsiop", "cmdstart"},
    {"6-5, the extended zone", "cmdolc", "frmorelibere", "cmdzonaextinsa", 1},
    {"6-5, the free hours", "cmdolc", "frmorelibere", "cmdamplasare", 1},
    {"6-6, after its reload", "cmdcupsiop", "frmcodidincupsiop", "cmdstart"},
};

// Opens the step's window from the options menu; nullptr when it did not open.
Form* openStepWindow(Forms& forms, frmoptiuni& menu, const StepWindow& w) {
  for (int page = 0; page < w.pages; ++page) InputSource::global().queue("");
  menu.button(w.menuButton)->click();
  EXPECT_EQ(InputSource::global().pending(), 0u);
  return forms.find(w.window);
}

TEST_F(OptionsTablesChanged, AStepIsRefusedAndNoTableChanges) {
  struct Elsewhere {
    const char* name;
    std::function<void()> change;
  };
  const Elsewhere cases[] = {
      {"another program imported another school",
       [this] { ASSERT_EQ(test::importElsewhere(folder(), "small").exitCode, 0); }},
      {"another program wrote the hours assignment", [this] { writesTheHoursAssignment(); }},
  };
  for (const StepWindow& w : kStepWindows) {
    for (const Elsewhere& c : cases) {
      SCOPED_TRACE(std::string(w.name) + ", " + c.name);
      test::makeSampleDataFolder("medium", folder());
      Form* window = openStepWindow(forms(), optionsMenu(), w);
      ASSERT_NE(window, nullptr);
      c.change();
      const auto before = test::bytesOfFiles(folder());
      window->button(w.button)->click();
      EXPECT_EQ(test::bytesOfFiles(folder()), before) << "the refused step wrote in the folder";
      ASSERT_EQ(forms().find(w.window), window);
      const std::vector<std::string> texts = window->canvas().printedTexts();
      EXPECT_TRUE(told(*window, kOptionsUnchanged)) << ::testing::PrintToString(texts);
      EXPECT_TRUE(told(*window, kTablesRefused)) << ::testing::PrintToString(texts);
      EXPECT_TRUE(told(*window, kNothingComputed)) << ::testing::PrintToString(texts);
      EXPECT_FALSE(told(*window, "SOLVED")) << ::testing::PrintToString(texts);
      test::screenshot(*window, std::string("options-refused-") + w.window + "-" + w.button);
      closeAll();
    }
  }
}

// Beside another program's import that holds the data folder (stopped at the making of its
// journal), a step is refused at once by the folder's lock: it computes and stores nothing, and the
// import, let go on, leaves the school it imports as it would alone.
TEST_F(OptionsTablesChanged, AStepBesideAnImportThatHoldsTheFolderIsRefused) {
  test::TempFolder school, alone;
  test::makeSampleDataFolder("medium", school.path());
  {  // a cell for a step to change
    TableOptionsCells cells(school.path());
    cells.setText(5, 5, 1, "201");
    ASSERT_TRUE(cells.store()) << cells.message();
  }
  fs::copy(school.path(), alone.path(), fs::copy_options::recursive);
  ASSERT_EQ(test::importElsewhere(alone.path(), "small").exitCode, 0);
  const std::vector<std::string> import = {"--import", test::sampleCsvFolder("small").string(), "--data",
                                           folder().string()};
  for (const StepWindow& w : kStepWindows) {
    SCOPED_TRACE(w.name);
    fs::remove_all(folder());
    fs::copy(school.path(), folder(), fs::copy_options::recursive);
    Form* window = openStepWindow(forms(), optionsMenu(), w);
    ASSERT_NE(window, nullptr);
    test::StoppedRun held(test::benchProgram(), import, 1);
    ASSERT_TRUE(held.stopped());
    const auto before = test::sha256OfFiles(folder());
    window->button(w.button)->click();
    EXPECT_EQ(test::sha256OfFiles(folder()), before) << "the refused step wrote in the folder";
    ASSERT_EQ(forms().find(w.window), window);
    const std::vector<std::string> texts = window->canvas().printedTexts();
    EXPECT_TRUE(told(*window, kOptionsUnchanged)) << ::testing::PrintToString(texts);
    EXPECT_TRUE(told(*window, anotherStepRunning(folder()))) << ::testing::PrintToString(texts);
    EXPECT_FALSE(told(*window, "SOLVED")) << ::testing::PrintToString(texts);
    EXPECT_EQ(held.finish(), 0) << held.err();
    EXPECT_EQ(test::backupStampsLeftOut(test::sha256OfFiles(folder())),
              test::backupStampsLeftOut(test::sha256OfFiles(alone.path())));
    closeAll();
  }
}

// The check is made under the step's lock: a change made just before the lock is taken is seen.
TEST_F(OptionsTablesChanged, AChangeJustBeforeTheStepsLockIsSeen) {
  for (const StepWindow& w : kStepWindows) {
    SCOPED_TRACE(w.name);
    test::makeSampleDataFolder("medium", folder());
    Form* window = openStepWindow(forms(), optionsMenu(), w);
    ASSERT_NE(window, nullptr);
    watchLocks([this](const char*) {
      auto* self = this;  // the watcher goes with the next line
      watchLocks({});
      self->writesTheHoursAssignment();
    });
    window->button(w.button)->click();
    watchLocks({});
    EXPECT_TRUE(told(*window, kNothingComputed)) << ::testing::PrintToString(window->canvas().printedTexts());
    closeAll();
  }
}

// What this process's editors store after the menu opened is the planner's own: the merged run
// goes on and solves, as it always has.
TEST_F(OptionsTablesChanged, TheMergedRunGoesOnAfterThisProcesssOwnEditorsStore) {
  test::makeSampleDataFolder("medium", folder());
  frmoptiuni& menu = optionsMenu();
  for (const char* table : {"tbcup", "opt5"}) {
    BoundTable grid(inputTable(table).path(folder()), inputTable(table).table);
    ASSERT_TRUE(grid.isOpen()) << grid.message().toStdString();
    const int last = grid.fieldCount() - 1;
    ASSERT_TRUE(grid.setText(grid.rowCount() - 1, last, grid.text(grid.rowCount() - 1, last) + " "));
    ASSERT_TRUE(grid.store()) << grid.message().toStdString();
  }
  menu.button("cmdcomasareop")->click();
  auto* start = forms().find<frmcomasareop>();
  ASSERT_NE(start, nullptr);
  start->button("cmdstart")->click();
  EXPECT_EQ(start->canvas().printedTexts(), std::vector<std::string>{"SOLVED"});
  EXPECT_EQ(stored(5, 6, 1), "201");
  EXPECT_EQ(stored(5, 6, 2), "500");
}

// The planner's store in the couplings' table (the grid stores a changed row when he moves to
// another) vouches only for what it left in tbcup.db: another program moving coupling c1 to class 25
// afterwards refuses 6-5 and the merged run, naming tbcup.db; a touch, or a copy of the same bytes
// put at its name, changes no record, and the step solves from the couplings the menu read.
TEST_F(OptionsTablesChanged, ThePlannersStoreVouchesOnlyForWhatItLeft) {
  const InputTable& cup = inputTable("tbcup");
  const fs::path file = cup.path(folder());
  struct Case {
    const char* name;
    std::function<void()> afterTheStore;
    bool refused;
  };
  const Case cases[] = {
      {"another program moves coupling c1 from class 1 to class 25",
       [&] { test::writeFieldElsewhere(file, cup.table, std::string(fld::cupClass), 1, "25"); }, true},
      {"another program touches tbcup.db", [&] { fs::last_write_time(file, fs::file_time_type::clock::now()); }, false},
      {"another program puts a copy of the same bytes at tbcup.db's name", [&] { test::putSameBytesElsewhere(file); },
       false},
  };
  for (const StepWindow* step : {&kStepWindows[4], &kStepWindows[0]})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(step->name) + ": " + c.name);
      test::makeSampleDataFolder("medium", folder());
      frmoptiuni& back = storeACouplingEditAndGoBack(1, " ");
      c.afterTheStore();
      Form* window = openStepWindow(forms(), back, *step);
      ASSERT_NE(window, nullptr);
      window->button(step->button)->click();
      const std::vector<std::string> texts = window->canvas().printedTexts();
      if (c.refused) {
        EXPECT_TRUE(test::showsWhole(texts, std::string(kTablesRefused) + "tbcup.db, in"))
            << ::testing::PrintToString(texts);
        EXPECT_TRUE(told(*window, kNothingComputed)) << ::testing::PrintToString(texts);
      } else {
        EXPECT_FALSE(test::showsWhole(texts, kTablesRefused)) << ::testing::PrintToString(texts);
        EXPECT_TRUE(test::showsWhole(texts, "SOLVED")) << ::testing::PrintToString(texts);
      }
      closeAll();
    }
}

// The planner's store in the couplings' table leaves a state no stamp vouches for within the tick of
// the file system's clock, so a step reads the records to tell; another program's exclusive lock on
// tbcup.db then keeps them out. Each step that computes from what the menu read tells the lock, whole
// inside its window, never a change, and no table changes.
TEST_F(OptionsTablesChanged, AnotherProgramsLockAfterThePlannersStoreIsToldAsALock) {
  // No stamp vouches for what a store leaves, as within the tick of its commit.
  const test::FileClockAs frozen(FileClock::Frozen);
  const fs::path file = inputTable("tbcup").path(folder());
  for (const StepWindow* step : {&kStepWindows[0], &kStepWindows[1], &kStepWindows[3], &kStepWindows[4]}) {
    SCOPED_TRACE(step->name);
    test::makeSampleDataFolder("medium", folder());
    frmoptiuni& back = storeACouplingEditAndGoBack(2, " x");
    test::TableLockElsewhere lock(file, test::TableLock::Exclusive);
    ASSERT_TRUE(lock.held());
    Form* window = openStepWindow(forms(), back, *step);
    ASSERT_NE(window, nullptr);
    const auto before = test::bytesOfFiles(folder());
    window->button(step->button)->click();
    EXPECT_EQ(test::bytesOfFiles(folder()), before) << "the refused step wrote in the folder";
    ASSERT_EQ(forms().find(step->window), window);
    const std::vector<std::string> texts = window->canvas().printedTexts();
    EXPECT_TRUE(told(*window, kOptionsUnchanged)) << ::testing::PrintToString(texts);
    EXPECT_TRUE(told(*window, std::string(test::kTablesLocked) + "tbcup.db, in the data folder " + folder().string() +
                                  test::kLockedNothingComputed))
        << ::testing::PrintToString(texts);
    EXPECT_FALSE(told(*window, kTablesRefused)) << ::testing::PrintToString(texts);
    EXPECT_FALSE(told(*window, "SOLVED")) << ::testing::PrintToString(texts);
    // Whole inside the window, or, where it has no room for all of it, in the window's box.
    if (const QString box = boxText(window); box.isEmpty())
      EXPECT_EQ(test::canvasTextsCutShort(*window), std::vector<std::string>{});
    else
      EXPECT_TRUE(test::showsWhole({box.toStdString()}, test::kLockedNothingComputed)) << box.toStdString();
    test::screenshot(*window, std::string("options-locked-") + step->window + "-" + step->button);
    EXPECT_TRUE(lock.letGo());
    closeAll();
  }
}

// The step-by-step chain reads the tables again inside its own lock: after another program's
// import it computes from the school that stands in the folder, and solves.
TEST_F(OptionsTablesChanged, TheChainComputesFromTheSchoolInTheFolder) {
  test::makeSampleDataFolder("medium", folder());
  frmoptiuni& menu = optionsMenu();
  ASSERT_EQ(test::importElsewhere(folder(), "small").exitCode, 0);
  menu.button("cmdcomasareopt")->click();
  auto* last = forms().find<frmcomasopt>();
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->label("Label2")->isVisibleTo(last)) << ::testing::PrintToString(last->canvas().printedTexts());
  EXPECT_EQ(program().data.nrinstructori, 27) << "the small school's instructors";
}

// The tables a step checks are those its school data were loaded from. A pass that a window of the
// options menu starts (6-1's print) adds its reads to those of the main menu's "6 - options", a
// later read of a table in place of the earlier; a pass the main menu starts reads the school anew.
class TablesAStepChecks : public OptionsTablesChanged {
 protected:
  frmmenu& mainMenu() {
    frmmenu* menu = forms().find<frmmenu>();
    return menu ? *menu : forms().show<frmmenu>();
  }
  // The main menu's "6 - options".
  frmoptiuni& optionsMenuFromTheMainMenu() {
    mainMenu().button("cmdoptiuni")->click();
    frmoptiuni* menu = forms().find<frmoptiuni>();
    if (!menu) throw std::runtime_error("the main menu did not open the options menu");
    return *menu;
  }
  // 6-1 and its print: a pass of its own (the general data, the instructors, the classes and the
  // couplings), and back at the options menu.
  frmoptiuni& printTheCouplings(frmoptiuni& menu) {
    menu.button("cmdcup")->click();
    auto* editor = forms().find<frmafisarecup>();
    if (!editor) throw std::runtime_error("6 - 1 did not open the couplings' table");
    InputSource::global().queue("");  // the listing waits for Enter
    editor->button("cmdafistblcup")->click();
    EXPECT_EQ(InputSource::global().pending(), 0u);
    frmoptiuni* back = forms().find<frmoptiuni>();
    if (!back) throw std::runtime_error("the print did not end in the options menu");
    return *back;
  }
  // Another program's write of one record of a table, in place.
  void writeElsewhere(const char* table, const char* field, const char* text) {
    test::writeFieldElsewhere(inputTable(table).path(folder()), inputTable(table).table, field, 1, text);
  }
};

TEST_F(TablesAStepChecks, APrintFromTheOptionsMenuAddsToWhatTheMenuRead) {
  struct Change {
    const char* name;
    bool beforeThePrint;  // else after it, back at the options menu
    const char* table;
    const char* field;
    const char* text;
    bool refused;
  };
  const Change changes[] = {
      // Read by the options menu alone: the print's pass reads no free hours nor hours assignment.
      {"the free hours of Monday, after the print", false, "oz1", "hour2", "n", true},
      {"the hours assignment, after the print", false, "rep", "c1", "7", true},
      // Read again by the print's pass: the school data hold the later records.
      {"the couplings, before the print", true, "tbcup", "Name", "cZ", false},
  };
  for (const StepWindow& w : kStepWindows) {
    // The steps that read the free hours and the hours assignment.
    if (std::string(w.name) != "the merged run" && std::string(w.name) != "6-5, the free hours") continue;
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(w.name) + "; another program wrote " + c.name);
      test::makeSampleDataFolder("medium", folder());
      frmoptiuni& menu = optionsMenuFromTheMainMenu();
      if (c.beforeThePrint) writeElsewhere(c.table, c.field, c.text);
      frmoptiuni& back = printTheCouplings(menu);
      if (!c.beforeThePrint) writeElsewhere(c.table, c.field, c.text);
      if (c.beforeThePrint) {
        EXPECT_EQ(program().data.cuplajnume(1).toText(), c.text);
      }
      Form* window = openStepWindow(forms(), back, w);
      ASSERT_NE(window, nullptr);
      const auto before = test::sha256OfFiles(folder());
      window->button(w.button)->click();
      const std::vector<std::string> texts = window->canvas().printedTexts();
      EXPECT_EQ(told(*window, kTablesRefused), c.refused) << ::testing::PrintToString(texts);
      EXPECT_EQ(told(*window, "SOLVED"), !c.refused) << ::testing::PrintToString(texts);
      if (c.refused) {
        EXPECT_TRUE(told(*window, kNothingComputed)) << ::testing::PrintToString(texts);
        EXPECT_EQ(test::sha256OfFiles(folder()), before) << "the refused step wrote in the folder";
      }
      closeAll();
    }
  }
}

// The class cells (fields c1, c2, ...) of the six options tables, day by day, record by record.
using OptionsCellsOfDays = std::vector<std::vector<std::vector<std::string>>>;
OptionsCellsOfDays optionsCells(const fs::path& folder) {
  OptionsCellsOfDays days;
  for (int d = 1; d <= 6; ++d) {
    Database db;
    std::optional<TableRows> rows;
    if (db.open(optionsTable(d).path(folder))) rows = db.read(optionsTable(d).table);
    std::vector<std::vector<std::string>>& day = days.emplace_back();
    for (std::size_t r = 0; rows && r < rows->count(); ++r) {
      std::vector<std::string>& record = day.emplace_back();
      for (std::size_t f = 0; f < rows->fields.size(); ++f)
        if (const std::string& name = rows->fields[f];
            name.size() > 1 && name[0] == 'c' && std::isdigit(static_cast<unsigned char>(name[1])))
          record.push_back(rows->rows[r][f]);
    }
  }
  return days;
}

// The cells in which `now` differs from `was`, as "day 5, record 6, c2: 500, not 201" (the first
// few), and the records missing or more.
std::vector<std::string> cellsChanged(const OptionsCellsOfDays& was, const OptionsCellsOfDays& now) {
  std::vector<std::string> changed;
  for (std::size_t d = 0; d < was.size() && d < now.size(); ++d) {
    if (was[d].size() != now[d].size()) changed.push_back("day " + std::to_string(d + 1) + ": other records");
    for (std::size_t r = 0; r < was[d].size() && r < now[d].size(); ++r)
      for (std::size_t c = 0; c < was[d][r].size() && c < now[d][r].size(); ++c)
        if (was[d][r][c] != now[d][r][c] && changed.size() < 5)
          changed.push_back("day " + std::to_string(d + 1) + ", record " + std::to_string(r + 1) + ", c" +
                            std::to_string(c + 1) + ": " + now[d][r][c] + ", not " + was[d][r][c]);
  }
  return changed;
}

// The cells of the options tables that hold anything, and those that hold `text`.
int cellsHolding(const OptionsCellsOfDays& days, const std::string& text = "") {
  int n = 0;
  for (const auto& day : days)
    for (const auto& record : day)
      n += static_cast<int>(std::count_if(record.begin(), record.end(), [&](const std::string& cell) {
        return text.empty() ? !cell.empty() : cell == text;
      }));
  return n;
}

// A merged run of another program killed after it wrote its journal, with the tables as it found
// them or after its first store: each step undoes it first, says so in its own window, and
// computes from the tables as they stand. Nothing undoes the step's store later: not the relay,
// not the options menu's next reading, not an editor's opening.
TEST_F(OptionsTablesChanged, AStepUndoesARunLeftUnfinishedFirstAndSaysSo) {
  const std::string undone =
      "The last run of the options steps did not end (the program was stopped while it stored the options tables, "
      "or they could not be put back at its end). It was undone: the options tables are as they were before the run.";
  struct Left {
    const char* name;
    std::function<void(const fs::path&)> leave;
  };
  const Left lefts[] = {
      {"killed before its first store", [](const fs::path& f) { ASSERT_EQ(OptionsRunJournal(f).refusal(), ""); }},
      {"killed after it stored X", test::leaveUnfinishedOptionsRun},
  };
  // Runs the step from the options menu; `left` done once its window is open.
  const auto runStep = [this](const StepWindow& w, const std::function<void()>& left) {
    Form* window = openStepWindow(forms(), optionsMenu(), w);
    if (!window) {
      ADD_FAILURE() << "the step's window did not open";
      return std::vector<std::string>{};
    }
    left();
    window->button(w.button)->click();
    std::vector<std::string> texts = window->canvas().printedTexts();
    closeAll();
    return texts;
  };
  for (const StepWindow& w : kStepWindows) {
    // The merged run plays back first by itself.
    if (std::string(w.window) == "frmcomasareop") continue;
    test::makeSampleDataFolder("medium", folder());
    ASSERT_EQ(cellsHolding(optionsCells(folder())), 30);
    runStep(w, [] {});
    const auto computed = optionsCells(folder());
    for (const Left& l : lefts) {
      SCOPED_TRACE(std::string(w.name) + ", " + l.name);
      test::makeSampleDataFolder("medium", folder());
      const std::vector<std::string> texts = runStep(w, [&] { l.leave(folder()); });
      EXPECT_TRUE(test::showsWhole(texts, undone)) << ::testing::PrintToString(texts);
      EXPECT_TRUE(test::showsWhole(texts, "SOLVED")) << ::testing::PrintToString(texts);
      EXPECT_EQ(cellsChanged(computed, optionsCells(folder())), std::vector<std::string>{})
          << "the step did not compute from the tables as they stand";
      if (fs::exists(folder() / kJournalName)) {
        ADD_FAILURE() << "the run's journal is left, to undo the step's store with it";
        continue;
      }
      // The options menu read again, and Monday's editor opened and closed.
      optionsMenu();
      program().control.stare = stareoptiuni;
      forms().show<frmafisareop1>();
      closeAll();
      const auto after = optionsCells(folder());
      EXPECT_EQ(cellsChanged(computed, after), std::vector<std::string>{}) << "the step's store was undone afterwards";
      EXPECT_EQ(cellsHolding(after, "X"), 0);
      if (std::string(w.window) == "frmgolireoptiuni") {
        EXPECT_EQ(cellsHolding(after), 0) << "the emptied tables were filled again";
      }
    }
  }
}

// Another program's import killed after it put its couplings' table in place is undone by 6-3's
// playback, which puts back the very table the options menu read. The planner's store into that
// table since, through the couplings' editor, is his own: the steps after it go on from what the
// menu read, as after any store of his.
TEST_F(OptionsTablesChanged, ThePlannersStoreIntoATablePutBackIsHisOwn) {
  const InputTable& cup = inputTable("tbcup");
  for (const StepWindow* later : {&kStepWindows[1], &kStepWindows[4]}) {
    SCOPED_TRACE(later->name);
    test::makeSampleDataFolder("medium", folder());
    frmoptiuni& menu = optionsMenu();
    std::vector<JournalEntry> entries;
    ASSERT_EQ(keepDatabaseFile(folder(), cup.fileName(), entries), std::nullopt);
    { const FileJournal left(folder(), entries, JournalStep::Import); }  // killed: the journal stays
    const fs::path imported = cup.path(folder()).string() + ".import";
    fs::copy_file(cup.path(folder()), imported);
    test::writeFieldElsewhere(imported, cup.table, std::string(fld::name), 1, "Imported");
    fs::rename(imported, cup.path(folder()));

    Form* emptying = openStepWindow(forms(), menu, kStepWindows[1]);
    ASSERT_NE(emptying, nullptr);
    emptying->button("cmdstart")->click();
    std::vector<std::string> texts = emptying->canvas().printedTexts();
    EXPECT_TRUE(test::showsWhole(texts, "The last import of a school did not end")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(test::showsWhole(texts, "SOLVED")) << ::testing::PrintToString(texts);
    emptying->button("Command2")->click();
    frmoptiuni* back = forms().find<frmoptiuni>();
    ASSERT_NE(back, nullptr);
    {
      BoundTable grid(cup.path(folder()), cup.table);
      ASSERT_TRUE(grid.isOpen()) << grid.message().toStdString();
      const int last = grid.fieldCount() - 1;
      ASSERT_TRUE(grid.setText(0, last, grid.text(0, last) + " "));
      ASSERT_TRUE(grid.store()) << grid.message().toStdString();
    }
    Form* window = openStepWindow(forms(), *back, *later);
    ASSERT_NE(window, nullptr);
    window->button(later->button)->click();
    texts = window->canvas().printedTexts();
    EXPECT_FALSE(test::showsWhole(texts, kTablesRefused)) << ::testing::PrintToString(texts);
    EXPECT_TRUE(test::showsWhole(texts, "SOLVED")) << ::testing::PrintToString(texts);
    closeAll();
  }
}

// Another program stores a change of the hours assignment; then an import of its is killed after
// it put the table in place (other records, or the very records the window read). The step's
// playback puts the change back, so the tables no longer stand as the window read them: the step
// is refused, and tells first what the playback undid, then why it changed nothing.
TEST_F(OptionsTablesChanged, AStepRefusedAfterItsPlaybackTellsWhatItUndid) {
  const std::string undone =
      "The last import of a school did not end (the program was stopped while it put the new school in place, or the "
      "earlier school could not be put back at its end). It was undone: the earlier school stands as before it, its "
      "tables and its saved timetable as they were.";
  const InputTable& rep = inputTable("rep");
  const auto firstCell = [&] {
    Database db;
    const std::optional<TableRows> rows = db.open(rep.path(folder())) ? db.read(rep.table) : std::nullopt;
    return rows && rows->count() > 0 ? rows->text(0, "c1") : "(cannot be read)";
  };
  for (const StepWindow& w : kStepWindows) {
    for (const bool asRead : {false, true}) {
      SCOPED_TRACE(std::string(w.name) + (asRead ? ", the import put back the records read" : ", it stored X"));
      test::makeSampleDataFolder("medium", folder());
      Form* window = openStepWindow(forms(), optionsMenu(), w);
      ASSERT_NE(window, nullptr);
      const std::string read = firstCell();
      ASSERT_NE(read, "7");
      test::writeFieldElsewhere(rep.path(folder()), rep.table, "c1", 1, "7");
      test::leaveKilledRun(folder(), "rep", JournalStep::Import, "c1", asRead ? read : "X");
      const OptionsCellsOfDays options = optionsCells(folder());
      window->button(w.button)->click();
      const std::vector<std::string>& whole = window->canvas().wholeTexts();
      // The first text told whole that holds `text`; past the last when none does.
      const auto at = [&](const std::string& text) {
        return std::find_if(whole.begin(), whole.end(),
                            [&](const std::string& t) { return t.find(text) != std::string::npos; }) -
               whole.begin();
      };
      const auto none = static_cast<std::ptrdiff_t>(whole.size());
      EXPECT_LT(at(undone), none) << "what the playback undid is not told: " << ::testing::PrintToString(whole);
      EXPECT_LT(at(kTablesRefused), none) << "not refused: " << ::testing::PrintToString(whole);
      EXPECT_LT(at(undone), at(kTablesRefused)) << "what the playback undid is not told first";
      EXPECT_LT(at(kNothingComputed), none);
      EXPECT_FALSE(told(*window, "SOLVED")) << ::testing::PrintToString(window->canvas().printedTexts());
      EXPECT_FALSE(fs::exists(folder() / kJournalName));
      EXPECT_EQ(firstCell(), "7") << "the playback did not put the store back";
      EXPECT_EQ(cellsChanged(options, optionsCells(folder())), std::vector<std::string>{}) << "the refused step stored";
      closeAll();
    }
  }
}

// Back at the main menu after the options menu, a change of the instructors' table by another
// program is nothing to phase II, whose route reads no instructors: its pass reads the school anew.
TEST_F(TablesAStepChecks, APassTheMainMenuStartsReadsTheSchoolAnew) {
  test::makeSavedTimetable("medium", folder());
  optionsMenuFromTheMainMenu().button("cmdmenu")->click();
  writeElsewhere("inst", "Numele", "Renamed");
  mainMenu().button("cmdneprogramari")->click();
  auto* route = forms().find<frmorfaza2menu>();
  ASSERT_NE(route, nullptr);
  route->button("Command3")->click();
  frmneprogramari* w = forms().find<frmneprogramari>();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(told(*w, kTablesRefused)) << ::testing::PrintToString(w->canvas().printedTexts());
  EXPECT_FALSE(w->lastRunFailed());
  EXPECT_GT(w->lastResult().before, 0);
}

// The list of the extended zone (6-5) is of the school the options menu read. Another program's
// import of another school refuses it at its opening, or the answer given between its questions,
// with nothing written (ipze.txt, backup/) and the way back to the main menu told. Followed, the
// list shows the school imported and stores the answer into its ipze.txt.
TEST_F(TablesAStepChecks, TheListOfTheExtendedZoneKeepsToTheSchoolItListed) {
  const char* const kYesNo = "Selected instructor accepted in area extended  y/n";
  const std::string wayBack = optionsWayBack(back::kFreeHours);
  InputSource& input = InputSource::global();
  for (const bool betweenTheAnswers : {false, true}) {
    SCOPED_TRACE(betweenTheAnswers ? "imported between the answers" : "imported before the list opens");
    for (const fs::directory_entry& e : fs::directory_iterator(folder())) fs::remove_all(e.path());
    test::makeSampleDataFolder("medium", folder());
    std::ofstream(folder() / "ipze.txt", std::ios::binary) << std::string(57, 'n');
    input.queue("");  // the page of free hours
    optionsMenuFromTheMainMenu().button("cmdolc")->click();
    auto* w = forms().find<frmorelibere>();
    ASSERT_NE(w, nullptr);
    std::map<std::string, std::string> imported;
    const auto importElsewhere = [&] {
      EXPECT_EQ(test::importElsewhere(folder(), "small").exitCode, 0);
      imported = test::sha256OfFiles(folder());
    };
    if (betweenTheAnswers) {
      input.onAsk = [&](const std::string& prompt) {
        if (prompt == kYesNo) importElsewhere();
      };
      for (const char* a : {"", "3", "y"}) input.queue(a);  // the page box, then the questions
    } else {
      importElsewhere();
    }
    w->button("cmdprecizare")->click();
    input.onAsk = nullptr;
    EXPECT_EQ(input.pending(), 0u);
    EXPECT_EQ(test::sha256OfFiles(folder()), imported) << "the refused list wrote in the folder";
    const std::vector<std::string> texts = w->canvas().printedTexts();
    EXPECT_TRUE(told(*w, kTablesRefused)) << ::testing::PrintToString(texts);
    EXPECT_TRUE(told(*w, std::string(betweenTheAnswers ? kNothingSaved : kNothingComputed) + wayBack))
        << ::testing::PrintToString(texts);
    EXPECT_EQ(told(*w, "The answer for instructor 3 was not stored. "), betweenTheAnswers)
        << ::testing::PrintToString(texts);
    EXPECT_FALSE(told(*w, " 1  - ")) << "the list of the school that is gone was shown";
    EXPECT_EQ(test::canvasTextsCutShort(*w), std::vector<std::string>{});
    if (betweenTheAnswers) test::screenshot(*w, "frmorelibere-extended-zone-marks-tables-changed");

    // The way back: the window's "OPTIONS MENU", the options menu's "menu", the main menu's "6 - options".
    w->button("cmdorel")->click();
    frmoptiuni* menu = forms().find<frmoptiuni>();
    ASSERT_NE(menu, nullptr);
    menu->button("cmdmenu")->click();
    optionsMenuFromTheMainMenu().button("cmdolc")->click();  // the small school's free hours fit a page
    w = forms().find<frmorelibere>();
    ASSERT_NE(w, nullptr);
    std::vector<std::string> listed;
    input.onAsk = [&](const std::string&) {
      if (listed.empty()) listed = w->canvas().printedTexts();
    };
    for (const char* a : {"3", "y", "0"}) input.queue(a);  // 27 instructors: no page box
    w->button("cmdprecizare")->click();
    input.onAsk = nullptr;
    EXPECT_EQ(input.pending(), 0u);
    // A line an instructor, its flag after " = ".
    EXPECT_EQ(std::count(listed.begin(), listed.end(), " = "), 27) << ::testing::PrintToString(listed);
    EXPECT_EQ(program().data.nrinstructori, 27);
    EXPECT_EQ(w->canvas().printedTexts(), std::vector<std::string>{"3  - Y"});
    EXPECT_EQ(program().data.acceptzonext(3), "Y");
    EXPECT_EQ(test::bytesOfFile(folder() / "ipze.txt"), "  Y") << "stored elsewhere than the new school's file";
    closeAll();
  }
}

// An answer refused because another program put other flags at ipze.txt, the tables standing,
// says "Open the list again": the same button then lists the flags as they are now and stores the
// answer into that file. Were the tables changed meanwhile too, that opening is refused with the
// way back to the main menu, and nothing is written.
TEST_F(TablesAStepChecks, TheListOpenedAgainAsItsRefusalSaysReadsTheFileAnew) {
  const char* const kYesNo = "Selected instructor accepted in area extended  y/n";
  const std::string openAgain = "; nothing was written. Open the list again to work on the file as it is now.";
  InputSource& input = InputSource::global();
  const fs::path ipze = folder() / "ipze.txt";
  for (const bool tablesChangedToo : {false, true}) {
    SCOPED_TRACE(tablesChangedToo ? "the tables changed before the list is opened again" : "the tables stand");
    for (const fs::directory_entry& e : fs::directory_iterator(folder())) fs::remove_all(e.path());
    test::makeSampleDataFolder("medium", folder());
    std::ofstream(ipze, std::ios::binary) << std::string(57, 'n');
    input.queue("");  // the page of free hours
    optionsMenuFromTheMainMenu().button("cmdolc")->click();
    auto* w = forms().find<frmorelibere>();
    ASSERT_NE(w, nullptr);
    input.onAsk = [&](const std::string& prompt) {
      if (prompt != kYesNo) return;
      std::ofstream(folder() / ".made", std::ios::binary) << "YY" + std::string(55, 'n');
      fs::rename(folder() / ".made", ipze);
    };
    for (const char* a : {"", "3", "y"}) input.queue(a);  // the page box, then the questions
    w->button("cmdprecizare")->click();
    input.onAsk = nullptr;
    EXPECT_EQ(input.pending(), 0u);
    EXPECT_TRUE(told(*w, "The answer for instructor 3 was not stored: "))
        << ::testing::PrintToString(w->canvas().printedTexts());
    EXPECT_TRUE(told(*w, openAgain)) << ::testing::PrintToString(w->canvas().printedTexts());

    if (tablesChangedToo) writeElsewhere("inst", "Numele", "Renamed");
    const auto before = test::sha256OfFiles(folder());
    std::vector<std::string> listed;
    input.onAsk = [&](const std::string&) {
      if (listed.empty()) listed = w->canvas().printedTexts();
    };
    if (!tablesChangedToo)
      for (const char* a : {"", "3", "y", "0"}) input.queue(a);
    w->button("cmdprecizare")->click();  // the list opened again, as the words say
    input.onAsk = nullptr;
    EXPECT_EQ(input.pending(), 0u);
    if (tablesChangedToo) {
      EXPECT_TRUE(told(*w, std::string(kNothingComputed) + optionsWayBack(back::kFreeHours)))
          << ::testing::PrintToString(w->canvas().printedTexts());
      EXPECT_EQ(test::sha256OfFiles(folder()), before) << "the refused list wrote in the folder";
    } else {
      // The flags of the file as it is now: instructors 1 and 2 accepted.
      const auto flag = [&](const char* line) {
        const auto at = std::find(listed.begin(), listed.end(), line);
        return std::distance(at, listed.end()) > 8 ? at[8] : std::string("(not listed)");
      };
      EXPECT_EQ(flag(" 2 "), "Y") << ::testing::PrintToString(listed);
      EXPECT_EQ(flag(" 3 "), "n") << ::testing::PrintToString(listed);
      EXPECT_EQ(w->canvas().printedTexts(), std::vector<std::string>{"3  - Y"});
      EXPECT_EQ(test::bytesOfFile(ipze), "YYY" + std::string(54, 'n'));
    }
    closeAll();
  }
}

// Every pass the main menu starts reads the school anew for the window it leads to: a table that
// an earlier window's route read and this one does not, written by another program since, is
// nothing to the step. Were the pass to add to what the earlier route read, the step would be
// refused, and refused again however often the planner chose the button anew as the refusal says.
TEST_F(TablesAStepChecks, EveryPassTheMainMenuStartsReadsTheSchoolAnew) {
  // A window the main menu opens, whose route reads a table the next one does not, and its button
  // back to the main menu.
  struct Earlier {
    const char* name;
    const char* button;
    const char* window;
    const char* back;
  };
  const Earlier phaseOne{"phase I's window", "cmdrealizare", "frmalgoritmf5", "Command2"};  // opt1.db ...
  const Earlier options{"the options menu", "cmdoptiuni", "frmoptiuni", "cmdmenu"};         // inst.db
  // The main menu's button and the step it leads to; what the step shows once it ran.
  struct Step {
    const char* name;
    std::function<void()> run;
    const char* ran;
  };
  const Step freeHours{"6 - options, then 6-5's free hours",
                       [this] {
                         const StepWindow* w = nullptr;
                         for (const StepWindow& s : kStepWindows)
                           if (std::string(s.name) == "6-5, the free hours") w = &s;
                         ASSERT_NE(w, nullptr);
                         Form* window = openStepWindow(forms(), optionsMenuFromTheMainMenu(), *w);
                         ASSERT_NE(window, nullptr);
                         window->button(w->button)->click();
                       },
                       "SOLVED"};
  // A typed morning case, left at its first question by the menu key.
  const auto repairCase = [this](const char* menuButton, const char* caseButton) {
    return [this, menuButton, caseButton] {
      mainMenu().button(menuButton)->click();
      Form* window = forms().find(std::string(menuButton) == "cmdreznep" ? "frmnepromenu" : "frmredfermenu");
      ASSERT_NE(window, nullptr);
      InputSource::global().queue("M");
      window->button(caseButton)->click();
    };
  };
  const Step resolve{"8 - resolve", repairCase("cmdreznep", "Command3"), " INSTRUCTOR  :"};
  const Step reduce{"9 - reduce", repairCase("cmdschimbari", "Command1"), "INSTRUCTOR :"};
  struct Case {
    const Earlier& earlier;
    const char* table;
    const char* field;
    const char* text;
    const Step& step;
  };
  const Case cases[] = {
      {phaseOne, "opt1", "c1", "7", freeHours},  {phaseOne, "opt1", "c1", "7", resolve},
      {phaseOne, "opt1", "c1", "7", reduce},     {options, "inst", "Numele", "Renamed", resolve},
      {options, "inst", "Numele", "Renamed", reduce},
  };
  test::TempFolder saved;
  test::makeSavedTimetable("medium", saved.path());
  // What the windows print and ask, kept at each box they ask (a box may close its window).
  std::vector<std::string> seen;
  const auto look = [&] {
    for (Form* f : forms().openForms()) {
      for (const std::string& t : f->canvas().wholeTexts()) seen.push_back(t);
      for (const std::string& t : f->canvas().printedTexts()) seen.push_back(t);
    }
  };
  struct Watch {
    explicit Watch(std::function<void(const std::string&)> on) { InputSource::global().onAsk = std::move(on); }
    ~Watch() { InputSource::global().onAsk = nullptr; }
  } watch([&](const std::string& prompt) {
    seen.push_back(prompt);
    look();
    if (InputSource::global().pending() == 0) InputSource::global().queue("");  // a box that asks for Enter
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("after ") + c.earlier.name + ", another program wrote " + c.table + ".db; " +
                 c.step.name);
    fs::remove_all(folder());
    fs::copy(saved.path(), folder(), fs::copy_options::recursive);
    mainMenu().button(c.earlier.button)->click();
    Form* earlier = forms().find(c.earlier.window);
    ASSERT_NE(earlier, nullptr);
    earlier->button(c.earlier.back)->click();
    ASSERT_NE(forms().find<frmmenu>(), nullptr);
    writeElsewhere(c.table, c.field, c.text);
    seen.clear();
    c.step.run();
    look();
    EXPECT_EQ(InputSource::global().pending(), 0u);
    const auto holding = [&](const std::string& text) {
      return std::find_if(seen.begin(), seen.end(),
                          [&](const std::string& s) { return s.find(text) != std::string::npos; }) != seen.end();
    };
    EXPECT_FALSE(holding(kTablesRefused)) << ::testing::PrintToString(seen);
    EXPECT_TRUE(holding(c.step.ran)) << "the step did not run: " << ::testing::PrintToString(seen);
    closeAll();
  }
}

}  // namespace
}  // namespace kv
