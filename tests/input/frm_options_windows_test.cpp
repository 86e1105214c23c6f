// The options-table windows: the cells the steps write through them, the relay that stores
// them, and the planner's own editing.

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/frmmenu.h"
#include "input/frmafisareop1.h"
#include "input/frmafisareop5.h"
#include "input/frmoptiuni.h"
#include "input/input_window_fixture.h"
#include "options/frmgolireoptiuni.h"
#include "platform/heap_in_use.h"
#include "support/file_digests.h"
#include "support/options_run_host.h"

namespace kv {
namespace {

using test::InputWindowTest;

bool anyOptionsWindowOpen(Forms& forms) {
  for (int d = 1; d <= 6; ++d)
    if (findOptionsWindow(forms, d)) return true;
  return false;
}

std::vector<std::string> relayWindows(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const std::string& w : log)
    if (w.rfind("frmafisareop", 0) == 0 || w == "frmoptiuni" || w == "frmgolireoptiuni") out.push_back(w);
  return out;
}

TEST_F(InputWindowTest, ACellWrittenFromCodeIsInItsRecordAfterTheRelay) {
  // Fifteen records with every field empty: nothing but their order tells them apart.
  const InputTable& friday = optionsTable(5);
  ASSERT_TRUE(writeInputTable(folder(), friday, std::vector<std::vector<std::string>>(15)).ok);
  program().data.nrcolective = 3;
  program().data.programcolective(1) = "DI";
  program().data.programcolective(2) = "DA";
  program().data.programcolective(3) = "DA";
  {
    // The step writes the free-hour code into Friday, hour row 7, class 3 and starts the relay
    // while it still holds the cell.
    WindowOptionsCells cells(forms());
    cells.setText(5, 6, 3, "500");
    EXPECT_EQ(cells.text(5, 6, 3), "500");
    EXPECT_EQ(rows("opt5").text(6, "c3"), "");
    program().control.stare = stareinapoicupsiop;
    forms().show<frmafisareop1>();
    EXPECT_EQ(rows("opt5").text(6, "c3"), "500");
  }
  EXPECT_EQ(program().control.stare, starerepaus);
  EXPECT_TRUE(isOpen("frmoptiuni"));
  EXPECT_EQ(program().data.nrcolectivedi, 1);  // the options menu counted the shifts again
  EXPECT_EQ(program().data.nrcolectiveda, 2);
  EXPECT_FALSE(anyOptionsWindowOpen(forms()));
  EXPECT_EQ(relayWindows(forms().shownLog),
            (std::vector<std::string>{"frmafisareop1", "frmafisareop2", "frmafisareop3", "frmafisareop4",
                                      "frmafisareop5", "frmafisareop6", "frmoptiuni"}));
  const TableRows after = rows("opt5");
  ASSERT_EQ(after.count(), 15u);
  for (std::size_t r = 0; r < after.count(); ++r)
    for (const std::string& f : after.fields)
      EXPECT_EQ(after.text(r, f), r == 6 && f == "c3" ? "500" : "") << "record " << r + 1 << ", " << f;
}

TEST_F(InputWindowTest, TheEmptyingRelayEndsInItsWindowWithTheMark) {
  program().control.stare = staregolireoptiuni;
  forms().show<frmafisareop1>();
  EXPECT_EQ(program().control.stare, starerepaus);
  EXPECT_FALSE(anyOptionsWindowOpen(forms()));
  auto* golire = forms().find<frmgolireoptiuni>();
  ASSERT_NE(golire, nullptr);
  EXPECT_EQ(golire->canvas().printedTexts(), std::vector<std::string>{"SOLVED"});
  EXPECT_EQ(forms().shownLog.back(), "frmgolireoptiuni");
}

// On the medium school, whose options tables fill their grids.
class OptionsWindowsOnTheMediumSchool : public InputWindowTest {
 protected:
  OptionsWindowsOnTheMediumSchool() : InputWindowTest(0, "medium") {}
};

// A planner presses 6-3's START again and again: each run shows the six tables' grids and closes
// them, and brings 6-3 back with its mark. Nothing of a run stays in memory (what the style drew
// the grids with, the mark drawn again, the names of the windows shown).
TEST_F(OptionsWindowsOnTheMediumSchool, TheEmptyingRunAgainAndAgainKeepsNothingOfEachRun) {
  // From the main menu to 6-3, as the planner goes; each run is its START pressed again.
  const auto click = [](Form* window, const char* button) {
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->button(button), nullptr) << button;
    window->button(button)->click();
    test::settle();
  };
  forms().show<frmmenu>();
  ASSERT_NO_FATAL_FAILURE(click(forms().find<frmmenu>(), "cmdoptiuni"));
  ASSERT_NO_FATAL_FAILURE(click(forms().find<frmoptiuni>(), "cmdgolireoptiuni"));
  auto* golire = forms().find<frmgolireoptiuni>();
  ASSERT_NE(golire, nullptr);
  const auto run = [&] { click(golire, "cmdstart"); };
  // As the planner's program, which keeps nothing for a script's checks; scripted again after.
  struct Unscripted {
    Unscripted() {
      InputSource::global().setScripted(false);
      InputSource::global().onAsk = [](const std::string& prompt) {
        throw std::runtime_error("asked \"" + prompt + "\"");
      };
    }
    ~Unscripted() {
      InputSource::global().onAsk = nullptr;
      InputSource::global().setScripted(true);
    }
  };
  std::optional<Unscripted> unscripted(std::in_place);
  const std::size_t logged = forms().shownLog.size();
  for (int k = 0; k < 5; ++k) run();
  // What each run kept grows in every span; what Qt's caches take once, now and then, in some.
  constexpr int kRuns = 40;
  std::vector<long> grew(3);
  for (long& g : grew) {
    const long before = static_cast<long>(heapInUse());
    for (int k = 0; k < kRuns; ++k) run();
    g = static_cast<long>(heapInUse()) - before;
  }
  unscripted.reset();
  EXPECT_LT(*std::min_element(grew.begin(), grew.end()), kRuns * 256)
      << "memory followed the runs: " << testing::PrintToString(grew);
  EXPECT_EQ(forms().shownLog.size(), logged) << "the windows shown were kept for a script";
  ASSERT_EQ(forms().find<frmgolireoptiuni>(), golire);
  EXPECT_EQ(golire->canvas().printedTexts(), std::vector<std::string>{"SOLVED"});
}

TEST_F(InputWindowTest, OpenedByThePlannerTheWindowStaysAndItsMenuStoresTheEdit) {
  program().control.stare = stareoptiuni;
  auto& w = forms().show<frmafisareop1>();
  EXPECT_EQ(program().control.stare, stareoptiuni);
  EXPECT_TRUE(isOpen("frmafisareop1"));
  EXPECT_FALSE(isOpen("frmafisareop2"));
  EXPECT_EQ(w.table()->rowCount(), static_cast<int>(rows("opt1").count()));
  EXPECT_EQ(w.table()->fieldName(0), "Hour code");
  EXPECT_EQ(w.table()->fieldName(3), "c3");
  // The hour labels, the first beside the grid's first row.
  EXPECT_EQ(w.label("Label1")->text(), "1");
  EXPECT_EQ(w.label("Label14")->text(), "14");
  EXPECT_EQ(w.label("Label15")->text(), "C   O   L   E   C   T   I   V   E   L   E");
  EXPECT_EQ(w.label("Label16")->text(), "HOUR :");
  EXPECT_EQ(w.label("Label17")->text(), "MONDAY");
  BoundGrid* grid = w.grid();
  const QRect firstRow = grid->visualRect(w.table()->index(0, w.table()->modelColumn(1)));
  const int firstRowTop = grid->viewport()->mapTo(&w, firstRow.topLeft()).y();
  EXPECT_NEAR(firstRowTop * 15, 1680, 30);
  EXPECT_EQ(w.label("Label1")->y() * 15, 1680);
  EXPECT_EQ(w.label("Label2")->y() * 15, 2040);
  // An hour number beside every row, the fifteenth row of an extended day included.
  ASSERT_EQ(w.table()->rowCount(), 15);
  for (int h = 1; h <= 15; ++h) {
    SCOPED_TRACE(h);
    const std::string name = h <= 14 ? "Label" + std::to_string(h) : "lblora" + std::to_string(h);
    QLabel* hour = w.label(name.c_str());
    ASSERT_NE(hour, nullptr);
    EXPECT_EQ(hour->text(), QString::number(h));
    EXPECT_EQ(hour->y() * 15, 1680 + (h - 1) * 360);
    EXPECT_TRUE(hour->isVisible());
  }
  // Every record in view at once.
  EXPECT_GE(grid->viewport()->height(), w.table()->rowCount() * grid->rowHeight(0));

  // A code typed with blanks before it is kept as typed; the relay's readers take its number.
  ASSERT_TRUE(w.table()->setText(2, 5, " 17"));
  w.button("cmdmenu")->click();
  EXPECT_TRUE(isOpen("frmoptiuni"));
  EXPECT_FALSE(isOpen("frmafisareop1"));
  EXPECT_EQ(rows("opt1").text(2, "c5"), " 17");
  WindowOptionsCells cells(forms());
  EXPECT_EQ(cells.text(1, 2, 5), " 17");
}

TEST_F(InputWindowTest, AStepSeesThePlannersEditAndTheOpenWindowSeesTheStep) {
  program().control.stare = stareoptiuni;
  auto& w = forms().show<frmafisareop5>();
  ASSERT_TRUE(w.table()->setText(0, 1, "3"));  // typed, the cursor still on the record
  {
    WindowOptionsCells cells(forms());
    EXPECT_EQ(cells.text(5, 0, 1), "3");
    cells.setText(5, 1, 1, "204");
    ASSERT_TRUE(cells.store()) << cells.message();
  }
  EXPECT_EQ(w.table()->text(1, 1), "204");
  EXPECT_EQ(rows("opt5").text(0, "c1"), "3");
  EXPECT_EQ(rows("opt5").text(1, "c1"), "204");
}

// Friday's table reached by a second name too (a hard link, as a snapshot made with cp -al
// leaves): the step's store gives the table a name of its own, and the open window follows it
// there: it shows the step's cell, and what the planner types next goes to the data folder's
// table. The other name keeps its bytes.
TEST_F(InputWindowTest, AnOpenWindowFollowsItsTableToTheNameAStepGaveIt) {
  program().control.stare = stareoptiuni;
  const test::TempFolder snapshot;
  const std::filesystem::path friday = optionsTable(5).path(folder());
  std::filesystem::create_hard_link(friday, snapshot.path() / "opt5.db");
  const std::string kept = test::bytesOfFile(friday);
  auto& w = forms().show<frmafisareop5>();
  {
    WindowOptionsCells cells(forms());
    cells.setText(5, 1, 1, "204");
    ASSERT_TRUE(cells.store()) << cells.message();
  }
  EXPECT_EQ(w.table()->text(1, 1), "204");
  ASSERT_TRUE(w.table()->setText(0, 1, "3"));
  ASSERT_TRUE(w.table()->store()) << w.table()->message().toStdString();
  EXPECT_EQ(rows("opt5").text(0, "c1"), "3");
  EXPECT_EQ(rows("opt5").text(1, "c1"), "204");
  EXPECT_EQ(test::bytesOfFile(snapshot.path() / "opt5.db"), kept) << "the other name changed";
}

// A cell typed in Monday's window while runs of the options steps of this program come and go:
// the first, killed, gave Monday's table (reached by a second name too) a name of its own and
// changed it; the next plays that one back, putting the table's earlier bytes in place. Both
// files were put at the name by this program, so the window follows them and stores the cell
// there; the other name keeps its bytes.
TEST_F(InputWindowTest, ACellTypedWhileRunsOfThisProgramPutItsTableInPlaceIsStoredThere) {
  program().control.stare = stareoptiuni;
  const test::TempFolder snapshot;
  const std::filesystem::path monday = optionsTable(1).path(folder());
  std::filesystem::create_hard_link(monday, snapshot.path() / "opt1.db");
  const std::string kept = test::sha256(test::bytesOfFile(monday));
  const TableRows before = rows("opt1");
  auto& w = forms().show<frmafisareop1>();
  ASSERT_TRUE(w.table()->setText(1, 1, "7"));
  test::leaveUnfinishedOptionsRun(folder());
  ASSERT_EQ(rows("opt1").text(0, "c1"), "X");
  {
    OptionsRunJournal next(folder());
    ASSERT_EQ(next.refusal(), "");
    EXPECT_NE(next.undone(), "");
    next.discard();
  }
  EXPECT_TRUE(w.table()->store()) << w.table()->message().toStdString();
  EXPECT_EQ(w.gridMessage().toStdString(), "");
  EXPECT_EQ(rows("opt1").text(0, "c1"), before.text(0, "c1"));
  EXPECT_EQ(rows("opt1").text(1, "c1"), "7");
  EXPECT_EQ(test::sha256(test::bytesOfFile(snapshot.path() / "opt1.db")), kept) << "the other name changed";
}

TEST_F(InputWindowTest, TheRelayPassesThroughAllSixWindowsWhateverTheWorkingDays) {
  // The small school works five days; Saturday's window is loaded, shown and closed all the same,
  // and its table keeps its contents.
  const TableRows saturday = rows("opt6");
  program().control.stare = stareinapoicodi;
  forms().show<frmafisareop1>();
  const auto& log = forms().shownLog;
  EXPECT_NE(std::find(log.begin(), log.end(), "frmafisareop6"), log.end());
  EXPECT_EQ(rows("opt6").rows, saturday.rows);
  EXPECT_FALSE(anyOptionsWindowOpen(forms()));
}

TEST_F(InputWindowTest, ScreenshotOfAnOptionsWindow) {
  {
    WindowOptionsCells cells(forms());
    cells.setText(1, 0, 1, "12");
    cells.setText(1, 6, 3, "500");
  }
  program().control.stare = stareoptiuni;
  auto& w = forms().show<frmafisareop1>();
  EXPECT_EQ(w.table()->text(6, 3), "500");
  test::screenshot(w, "input-options-monday");
}

}  // namespace
}  // namespace kv
