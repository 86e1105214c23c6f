// An edit of a grid that another program's lock (or a read-only folder) kept out of its file: the
// window keeps it by every way out until it goes in or the planner, asked, lets it go; no step reads
// the tables without it; edits of other records wait beside it; the red line tells only what waits.

#include <sys/stat.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/frmalgoritmd.h"
#include "app/frmmenu.h"
#include "input/frmafisarecup.h"
#include "input/frmafisareop1.h"
#include "input/frmafisareop.h"
#include "input/frmafisarer.h"
#include "input/frmoptiuni.h"
#include "input/input_window_fixture.h"
#include "options/frmcodidincupsiop.h"
#include "options/frmcomasareop.h"
#include "options/frmcomasopt.h"
#include "options/frmcupsiop.h"
#include "options/frmgolireoptiuni.h"
#include "options/frmorelibere.h"
#include "platform/qt/bound_table.h"
#include "support/another_program.h"
#include "support/file_digests.h"
#include "support/options_run_host.h"
#include "support/lock_elsewhere.h"
#include "support/table_lock_elsewhere.h"
#include "support/unprivileged.h"

namespace kv {
namespace {

using test::InputWindowTest;

constexpr int kField = 2;

std::string lockedStore(const std::string& fileName) {
  return "The changes could not be stored in " + fileName +
         ": the file is locked by another program; close it there and try again";
}

// The box a step started while an edit of the file waits behind another program's lock shows.
std::string stepRefusedFor(const std::string& fileName) {
  return lockedStore(fileName) +
         "\nThe step was not started: it would read the tables without these changes. Start it again once they are "
         "stored (or taken back with Escape). Press Enter";
}

QLabel* redLine(GridForm& w) { return w.findChild<QLabel*>(w.grid()->objectName() + "_message"); }

// Opens the editor of the cell, as a planner does by typing into it.
QLineEdit* openCell(GridForm& w, int row) {
  BoundGrid& grid = *w.grid();
  const QModelIndex cell = w.table()->index(row, w.table()->modelColumn(kField));
  grid.setCurrentIndex(cell);
  test::settle();  // an editor closed before is gone
  grid.edit(cell);
  return grid.viewport()->findChild<QLineEdit*>();
}

// Types into the cell of the record and moves on to the next record, which stores the edit.
void typeAndMove(GridForm& w, int row, const std::string& text) {
  QLineEdit* editor = openCell(w, row);
  ASSERT_NE(editor, nullptr) << "typing into record " << row << " was not taken";
  editor->setText(QString::fromStdString(text));
  w.grid()->setCurrentIndex(w.table()->index(row + 1, w.table()->modelColumn(kField)));
  test::settle();
}

// Opens the cell again and presses Escape in it.
void escapeIn(GridForm& w, int row) {
  QLineEdit* editor = openCell(w, row);
  ASSERT_NE(editor, nullptr);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(editor, &escape);
  test::settle();
}

// The program's state code and every flag, by name, so that a change shows which.
std::map<std::string, long> stateOf(const ControlState& c) {
  return {{"stare", c.stare},
          {"comasarefaze", c.comasarefaze},
          {"comasareinlant", c.comasareinlant},
          {"faza1salvata", c.faza1salvata},
          {"continuarefaza", c.continuarefaza},
          {"pascomasare", c.pascomasare},
          {"faza2terminata", c.faza2terminata},
          {"startcomasare", c.startcomasare},
          {"nepcitit", c.nepcitit},
          {"atentiedategenerale", c.atentiedategenerale},
          {"modafisare", c.modafisare},
          {"loadingPasses", c.loadingPasses}};
}

template <class F>
Form& showWindow(Forms& f) {
  return f.show<F>();
}

template <class F>
std::function<GridForm&(Forms&)> opener() {
  return [](Forms& f) -> GridForm& { return f.show<F>(); };
}

// A value of the tried field that differs from the one it holds.
std::string anotherValue(const std::string& was) { return was == "7" ? "8" : "7"; }

// Another program holds a lock of that kind on the table's file while `typed` goes into the window's
// first record: the edit is kept out and waits while `meanwhile` runs; the lock goes after it.
void whileAnEditWaits(GridForm& w, const std::filesystem::path& file, test::TableLock kind, const std::string& typed,
                      const std::function<void()>& meanwhile) {
  test::TableLockElsewhere lock(file, kind);
  ASSERT_TRUE(lock.held());
  ASSERT_NO_FATAL_FAILURE(typeAndMove(w, 1, typed));
  ASSERT_EQ(w.gridMessage().toStdString(), lockedStore(file.filename().string()));
  meanwhile();
  ASSERT_TRUE(lock.letGo());
}

// The six options tables' bytes, as digests: whether a step wrote any of them.
std::string optionsTablesIn(const std::filesystem::path& folder) {
  std::string all;
  for (int d = 1; d <= 6; ++d) all += test::sha256(test::bytesOfFile(optionsTable(d).path(folder)));
  return all;
}

void closeAllBut(Forms& forms, const std::string& kept) {
  for (Form* f : std::vector<Form*>(forms.openForms()))
    if (f->formName() != kept) f->unload();
  test::settle();
}

// What a log got from its entry `from` on.
std::vector<std::string> since(const std::vector<std::string>& log, std::size_t from) {
  return std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(from), log.end());
}

// The couplings' table and the hours table, another program's read or write lock on the file: each
// way out of the window (its menu button, its close box, its print button, the program's exit) is
// tried while the edit waits. Told "N", the window stays, its line showing why, the edit pending and
// nothing shown in its place; once the lock has gone the same way out stores the edit and leaves.
// Told "Y", the window goes, and the file keeps its old records, also once the lock has gone.
TEST_F(InputWindowTest, AWindowWhoseEditWasRefusedKeepsItByEveryWayOut) {
  struct Case {
    const char* name;
    std::function<GridForm&(Forms&)> open;
    const char* window;
    const char* baseName;
    test::TableLock lock;
    std::function<void(Forms&, GridForm&)> leave;
    const char* answer;
    const char* thenBy;  // the button that leaves once the lock has gone; none: the same way
  };
  const auto click = [](const char* button) { return [button](Forms&, GridForm& w) { w.button(button)->click(); }; };
  const auto closeBox = [](Forms&, GridForm& w) { w.close(); };
  const auto exitProgram = [](Forms& f, GridForm&) { kv::exitProgram(f); };
  const Case cases[] = {
      {"the couplings, read, MENU OPTIONS", opener<frmafisarecup>(), "frmafisarecup", "tbcup", test::TableLock::Read,
       click("Command1"), "N", nullptr},
      {"the couplings, written, TO PRINTER", opener<frmafisarecup>(), "frmafisarecup", "tbcup", test::TableLock::Write,
       click("cmdafistblcup"), "N", nullptr},
      {"the hours, read, the close box", opener<frmafisarer>(), "frmafisarer", "rep", test::TableLock::Read, closeBox,
       "N", nullptr},
      {"the hours, written, its print", opener<frmafisarer>(), "frmafisarer", "rep", test::TableLock::Write,
       click("cmdafisrepore"), "N", nullptr},
      {"the hours, read, the program's exit", opener<frmafisarer>(), "frmafisarer", "rep", test::TableLock::Read,
       exitProgram, "N", "cmdmenu"},
      {"the hours, read, MENU, let go", opener<frmafisarer>(), "frmafisarer", "rep", test::TableLock::Read,
       click("cmdmenu"), "Y", nullptr},
      {"the couplings, written, the close box, let go", opener<frmafisarecup>(), "frmafisarecup", "tbcup",
       test::TableLock::Write, closeBox, "y", nullptr},
  };
  InputSource& input = InputSource::global();
  // What a print opens is not what is tried here.
  forms().beforeActivate = [](Form& f) {
    const std::string& n = f.formName();
    return n == "frmafisarecup" || n == "frmafisarer" || n == "frmmenu" || n == "frmoptiuni";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const InputTable& table = inputTable(c.baseName);
    GridForm& w = c.open(forms());
    const QPointer<GridForm> window(&w);
    const auto gone = [&] { return !window || !window->isVisible(); };
    const std::string was = rows(c.baseName).text(1, table.fields[kField]);
    const std::string typed = anotherValue(was);
    const std::string refusal = lockedStore(table.fileName());
    ASSERT_NO_FATAL_FAILURE(whileAnEditWaits(w, table.path(folder()), c.lock, typed, [&] {
      const std::size_t shown = forms().shownLog.size(), asked = input.prompts.size();
      input.queue(c.answer);
      c.leave(forms(), w);
      test::settle();
      EXPECT_EQ(input.pending(), 0u);
      ASSERT_EQ(input.prompts.size(), asked + 1);
      EXPECT_EQ(input.prompts.back(), refusal + "\n" + table.fileName() +
                                          " keeps its old records: what was typed is not in it.\nLeave the window "
                                          "without storing the changes?  (Y/N)");
      if (c.answer[0] == 'N') {
        EXPECT_TRUE(isOpen(c.window));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(forms().shownLog.size(), shown) << "another window was shown in its place";
        EXPECT_TRUE(w.table()->hasPending());
        EXPECT_EQ(w.table()->text(1, kField).toStdString(), typed);
        EXPECT_EQ(w.gridMessage().toStdString(), refusal);
        EXPECT_TRUE(redLine(w)->isVisible());
        if (&c == &cases[0]) test::screenshot(w, "editor-kept-for-an-edit-not-stored");
      } else {
        EXPECT_TRUE(gone());
      }
    }));
    EXPECT_EQ(rows(c.baseName).text(1, table.fields[kField]), was) << "stored while the lock was held";
    if (c.answer[0] == 'N') {
      if (c.thenBy)
        w.button(c.thenBy)->click();
      else
        c.leave(forms(), w);
      test::settle();
      EXPECT_TRUE(gone());
      EXPECT_EQ(rows(c.baseName).text(1, table.fields[kField]), typed);
    } else {
      test::settle();
      EXPECT_EQ(rows(c.baseName).text(1, table.fields[kField]), was) << "an edit let go was stored later";
    }
    if (Form* f = forms().find(c.window)) f->unload();
    test::settle();
    EXPECT_EQ(rows(c.baseName).text(1, table.fields[kField]), c.answer[0] == 'N' ? typed : was);
  }
}

// The same in a data folder that cannot be written: the store is refused at the row change, the
// window stays when told so, and goes, leaving the file as it was, when the planner lets the edit go.
TEST_F(InputWindowTest, AnEditAReadOnlyFolderRefusedIsLetGoOnlyWhenThePlannerSaysSo) {
  InputSource& input = InputSource::global();
  const InputTable& table = inputTable("rep");
  const std::string was = rows("rep").text(1, table.fields[kField]);
  const std::string typed = anotherValue(was);
  test::runUnprivileged(folder(), [&] {
    GridForm& w = forms().show<frmafisarer>();
    ASSERT_EQ(::chmod(folder().c_str(), 0555), 0);
    ASSERT_NO_FATAL_FAILURE(typeAndMove(w, 1, typed));
    const std::string refusal = w.gridMessage().toStdString();
    EXPECT_EQ(refusal.rfind("The changes could not be stored in rep.db: ", 0), 0u) << refusal;
    input.queue("N");
    w.button("cmdmenu")->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.table()->hasPending());
    EXPECT_EQ(input.prompts.back().rfind(refusal + "\nrep.db keeps its old records", 0), 0u);
    input.queue("Y");
    w.button("cmdmenu")->click();
    test::settle();
    EXPECT_FALSE(isOpen("frmafisarer"));
    EXPECT_TRUE(isOpen("frmmenu"));
    ASSERT_EQ(::chmod(folder().c_str(), 0755), 0);
    EXPECT_EQ(rows("rep").text(1, table.fields[kField]), was);
  });
}

// An edit that another program's removal of the table kept out of rep.db, and the question whether
// to leave without it, answered every way the planner can: only a yes ("Y", "y") lets the window go.
// Any other answer keeps it, its edit pending and its line saying why: "N", other text, an empty
// answer, and the box left without one (Escape, its close box, Cancel), which answers "".
TEST_F(InputWindowTest, OnlyAYesLetsAnEditThatWaitsGo) {
  using InTheBox = std::function<void(QInputDialog&)>;
  struct Case {
    const char* name;
    const char* answer;  // queued; none: the planner answers in the box, as `inTheBox` does
    InTheBox inTheBox;
    std::function<void(Forms&, GridForm&)> leave;
    bool letsGo;
  };
  const auto menu = [](Forms&, GridForm& w) { w.button("cmdmenu")->click(); };
  const auto closeBox = [](Forms&, GridForm& w) { w.close(); };
  const auto exitProgram = [](Forms& f, GridForm&) { kv::exitProgram(f); };
  const auto key = [](Qt::Key k) {
    return [k](QInputDialog& box) {
      QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
      QApplication::sendEvent(box.focusWidget() ? box.focusWidget() : &box, &press);
    };
  };
  const Case cases[] = {
      {"N", "N", {}, menu, false},
      {"n", "n", {}, closeBox, false},
      {"an empty answer", "", {}, menu, false},
      {"the box left with Escape", nullptr, key(Qt::Key_Escape), menu, false},
      {"the box's close box", nullptr, [](QInputDialog& box) { box.close(); }, closeBox, false},
      {"Enter on the box as it comes", nullptr, key(Qt::Key_Return), menu, false},
      {"Y", "Y", {}, menu, true},
      {"y", "y", {}, closeBox, true},
      {"Y typed into the box", nullptr,
       [key](QInputDialog& box) {
         box.setTextValue("Y");
         key(Qt::Key_Return)(box);
       },
       menu, true},
      // Last: a program's exit let go would end every event loop after it, the boxes' too.
      {"other text", "no", {}, exitProgram, false},
      {"the box's Cancel", nullptr,
       [](QInputDialog& box) { box.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click(); },
       exitProgram, false},
  };
  InputSource& input = InputSource::global();
  const InputTable& table = inputTable("rep");
  const std::filesystem::path file = table.path(folder());
  const std::string bytes = test::bytesOfFile(file);
  const std::string was = rows("rep").text(1, table.fields[kField]);
  const std::string typed = anotherValue(was);
  // What the menu button opens is not what is tried here.
  forms().beforeActivate = [](Form& f) { return f.formName() == "frmafisarer"; };
  std::size_t asked = 0;
  input.onAsk = [&asked](const std::string&) { ++asked; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridForm& w = forms().show<frmafisarer>();
    const QPointer<GridForm> window(&w);
    ASSERT_TRUE(w.table()->isOpen()) << w.table()->message().toStdString();
    QLineEdit* editor = openCell(w, 1);
    ASSERT_NE(editor, nullptr);
    editor->setText(QString::fromStdString(typed));
    test::execElsewhere(file, "DROP TABLE " + table.table);
    w.grid()->setCurrentIndex(w.table()->index(2, w.table()->modelColumn(kField)));
    test::settle();
    const std::string refusal = w.gridMessage().toStdString();
    ASSERT_EQ(refusal.rfind("The changes could not be stored in rep.db: ", 0), 0u) << refusal;
    asked = 0;
    // The box as the program shows it, answered once it is up.
    QTimer planner;
    QObject::connect(&planner, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      planner.stop();
      c.inTheBox(*box);
    });
    if (c.answer) {
      input.queue(c.answer);
    } else {
      input.setScripted(false);
      planner.start(0);
    }
    c.leave(forms(), w);
    input.setScripted(true);
    test::settle();
    EXPECT_EQ(input.pending(), 0u);
    EXPECT_EQ(asked, 1u);
    const bool stays = window && window->isVisible();
    EXPECT_EQ(stays, !c.letsGo) << (c.letsGo ? "the window stayed" : "the window went, letting its edit go");
    if (stays && !c.letsGo) {
      EXPECT_TRUE(isOpen("frmafisarer"));
      EXPECT_FALSE(isOpen("frmmenu")) << "the menu was shown in its place";
      EXPECT_TRUE(w.table()->hasPending());
      EXPECT_EQ(w.table()->text(1, kField).toStdString(), typed);
      EXPECT_EQ(w.gridMessage().toStdString(), refusal);
      EXPECT_TRUE(redLine(w)->isVisible());
    }
    for (const char* name : {"frmafisarer", "frmmenu"})
      if (Form* f = forms().find(name)) f->unload();
    test::settle();
    test::writeInPlaceElsewhere(file, bytes);
  }
  input.onAsk = nullptr;
}

// Window 4 holds "7" that a read lock on rep.db kept out. A step started meanwhile, from the main
// menu, the options menu, the merged run or another editor's print, does not start: the planner is
// told which file and why, the step's window is not shown and the program's state is as it was;
// the editor keeps the edit.
TEST_F(InputWindowTest, NoStepStartsWhileAnEditWaitsToBeStored) {
  InputSource& input = InputSource::global();
  struct Case {
    const char* name;
    std::function<void(Forms&)> start;
  };
  const Case cases[] = {
      {"phase I", [](Forms& f) { f.show<frmmenu>().button("cmdrealizare")->click(); }},
      {"the unification", [](Forms& f) { f.show<frmmenu>().button("cmdcomasare")->click(); }},
      {"the display", [](Forms& f) { f.show<frmmenu>().button("cmdafisare")->click(); }},
      {"6-4 of the options", [](Forms& f) { f.show<frmoptiuni>().button("cmdcuplajesioptionale")->click(); }},
      {"6-6 of the options", [](Forms& f) { f.show<frmoptiuni>().button("cmdcupsiop")->click(); }},
      {"the merged run", [](Forms& f) { f.show<frmcomasareop>().button("cmdstart")->click(); }},
      {"a print of the couplings", [](Forms& f) { f.show<frmafisarecup>().button("cmdafistblcup")->click(); }},
  };
  const InputTable& table = inputTable("rep");
  GridForm& w = forms().show<frmafisarer>();
  const std::string was = rows("rep").text(1, table.fields[kField]);
  const std::string typed = anotherValue(was);
  std::vector<std::string> started;
  // Whatever a step would open is noted, not run; the merged run is a window's activation.
  forms().beforeActivate = [&](Form& f) {
    const std::string& n = f.formName();
    const bool menu = n == "frmmenu" || n == "frmoptiuni" || n == "frmcomasareop" || n == "frmafisarecup" ||
                      n == "frmafisarer" || n == "comasareop";
    if (!menu) started.push_back(n);
    return menu;
  };
  const std::string optionsBefore = optionsTablesIn(folder());
  ASSERT_NO_FATAL_FAILURE(whileAnEditWaits(w, table.path(folder()), test::TableLock::Read, typed, [&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const ControlState state = program().control;
      started.clear();
      const std::size_t asked = input.prompts.size();
      input.queue("");
      c.start(forms());
      test::settle();
      EXPECT_EQ(input.pending(), 0u);
      ASSERT_EQ(input.prompts.size(), asked + 1);
      EXPECT_EQ(input.prompts.back(), stepRefusedFor("rep.db"));
      EXPECT_EQ(started, std::vector<std::string>{});
      EXPECT_EQ(stateOf(program().control), stateOf(state));
      EXPECT_TRUE(isOpen("frmafisarer"));
      EXPECT_EQ(w.table()->text(1, kField).toStdString(), typed);
      EXPECT_EQ(optionsTablesIn(folder()), optionsBefore) << "the options tables were computed";
    }
  }));
  EXPECT_EQ(rows("rep").text(1, table.fields[kField]), was);
  forms().beforeActivate = {};
  if (Form* f = forms().find("frmafisarecup")) f->unload();
  w.button("cmdmenu")->click();
  test::settle();
  EXPECT_EQ(rows("rep").text(1, table.fields[kField]), typed);
}

// Window 4 holds an edit of record 2 that is not in rep.db yet (its cell still open, or kept out by
// another program's lock that has gone since) when another program writes the table: phase I,
// started from the main menu, stores the pending edits first. The edit, typed against records that
// are no longer the file's, is dropped there and the window says why; nothing waits any more, and
// the phase starts on the table as the other program left it. An edit kept out by the table's
// removal still waits: the phase is refused.
TEST_F(InputWindowTest, AStepStartsOnceAnEditWasDroppedForAnotherProgramsTable) {
  struct Case {
    const char* name;
    bool refusedByALock;  // else the cell is still open
    bool removed;         // the table removed, else another record written
  };
  const Case cases[] = {
      {"the cell still open, another program's write", false, false},
      {"refused by a lock, then another program's write", true, false},
      {"the cell still open, the table removed", false, true},
  };
  InputSource& input = InputSource::global();
  const InputTable& table = inputTable("rep");
  const std::filesystem::path file = table.path(folder());
  const std::string bytes = test::bytesOfFile(file);
  const std::string field = table.fields[kField];
  const std::string was = rows("rep").text(1, field), other = rows("rep").text(4, field);
  const std::string typed = anotherValue(was), written = anotherValue(other);
  const std::string replaced = test::anotherProgramsTable("rep.db", folder());
  std::vector<std::string> started;
  // What the phase would open is noted, not run.
  forms().beforeActivate = [&](Form& f) {
    const std::string& n = f.formName();
    const bool here = n == "frmmenu" || n == "frmafisarer";
    if (!here) started.push_back(n);
    return here;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program().control.stare = starerepaus;
    GridForm& w = forms().show<frmafisarer>();
    ASSERT_TRUE(w.table()->isOpen()) << w.table()->message().toStdString();
    if (c.refusedByALock) {
      ASSERT_NO_FATAL_FAILURE(whileAnEditWaits(w, file, test::TableLock::Read, typed, [] {}));
    } else {
      QLineEdit* editor = openCell(w, 1);
      ASSERT_NE(editor, nullptr);
      editor->setText(QString::fromStdString(typed));
    }
    if (c.removed)
      test::execElsewhere(file, "DROP TABLE " + table.table);
    else
      test::writeFieldElsewhere(file, table.table, field, 5, written);
    started.clear();
    const std::size_t asked = input.prompts.size();
    if (c.removed) input.queue("");  // the refusal waits for Enter
    forms().show<frmmenu>().button("cmdrealizare")->click();
    test::settle();
    EXPECT_EQ(input.pending(), 0u);
    const std::vector<std::string> prompts = since(input.prompts, asked);
    if (c.removed) {
      ASSERT_EQ(prompts.size(), 1u);
      EXPECT_NE(prompts[0].find("\nThe step was not started: "), std::string::npos) << prompts[0];
      EXPECT_EQ(started, std::vector<std::string>{});
      EXPECT_EQ(program().control.stare, starerepaus);
      EXPECT_TRUE(w.table()->hasPending());
    } else {
      for (const std::string& p : prompts) ADD_FAILURE() << "asked: " << p;
      EXPECT_EQ(started, std::vector<std::string>{"frmalgoritmf5"}) << "phase I did not start";
      EXPECT_EQ(program().control.stare, starefaza1);
      EXPECT_FALSE(w.table()->hasPending());
      EXPECT_EQ(w.gridMessage().toStdString(), replaced);
      EXPECT_EQ(w.table()->text(1, kField).toStdString(), was);
      EXPECT_EQ(w.table()->text(4, kField).toStdString(), written);
      EXPECT_EQ(rows("rep").text(1, field), was) << "the edit went into another program's table";
      EXPECT_EQ(rows("rep").text(4, field), written);
    }
    for (const char* name : {"frmalgoritmf5", "frmmenu", "frmafisarer"})
      if (Form* f = forms().find(name)) f->unload();
    test::settle();
    test::writeInPlaceElsewhere(file, bytes);
  }
}

// Window 4's edit waiting behind a read lock on rep.db, the options chain (either of its two
// buttons) and a relay of the options windows (the way back to the options menu from 6-4, 6-5, 6-6
// and the chain's end) are refused:
// the planner is told which file and why, and the program's state and flags are as they were
// before the button, but for the value a relay's button set, which goes as the relay's own end
// would take it (the program is at rest, on Monday's window). Nothing of the chain or the relay
// is shown. Once the edit is stored, the same button starts the chain, or the relay goes through
// the six windows to the options menu.
TEST_F(InputWindowTest, NeitherTheOptionsChainNorARelayStartsWhileAnEditWaits) {
  InputSource& input = InputSource::global();
  struct Case {
    const char* name;
    ControlState state;     // as the planner has it when he presses the button
    Form& (*open)(Forms&);  // the window whose button starts it
    const char* button;
    std::int16_t refusedAt;  // `stare` once refused
    bool relay;
  };
  const auto state = [](std::int16_t stare, std::int16_t comasareinlant) {
    ControlState c;
    c.stare = stare;
    c.comasarefaze = 1;
    c.comasareinlant = comasareinlant;
    c.faza1salvata = 1;
    c.continuarefaza = 1;
    c.loadingPasses = 3;
    return c;
  };
  const Case cases[] = {
      {"the chain, by its button in the options menu", state(stareoptiuni, 0), showWindow<frmoptiuni>, "cmdcomasareopt",
       stareoptiuni, false},
      {"the chain, by its button that closes the options menu", state(stareoptiuni, 0), showWindow<frmoptiuni>,
       "cmdcomasare", stareoptiuni, false},
      {"the relay from 6-4", state(starecupsiop, 0), showWindow<frmcupsiop>, "cmdmenu", starerepaus, true},
      {"the relay from 6-5", state(stareoptiuni, 0), showWindow<frmorelibere>, "cmdorel", starerepaus, true},
      {"the relay from 6-6", state(starecodidincupsiop, 0), showWindow<frmcodidincupsiop>, "cmdmenu", starerepaus,
       true},
      {"the relay from the chain's end", state(starecodi35, 1), showWindow<frmcomasopt>, "Command1", starerepaus, true},
  };
  const InputTable& table = inputTable("rep");
  GridForm& w = forms().show<frmafisarer>();
  const std::string was = rows("rep").text(1, table.fields[kField]);
  const std::string typed = anotherValue(was);
  // The chain's first link is noted, not run: that it opens is what is looked at.
  forms().beforeActivate = [](Form& f) { return f.formName() != "frmgolire35"; };
  const auto relayWindows = [&](std::size_t since) {
    std::vector<std::string> shown;
    for (std::size_t i = since; i < forms().shownLog.size(); ++i)
      if (const std::string& n = forms().shownLog[i];
          n.starts_with("frmafisareop") || n == "frmoptiuni" || n == "frmgolire35")
        shown.push_back(n);
    return shown;
  };
  ASSERT_NO_FATAL_FAILURE(whileAnEditWaits(w, table.path(folder()), test::TableLock::Read, typed, [&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      program().control = c.state;
      Form& starter = c.open(forms());
      const std::size_t asked = input.prompts.size(), shown = forms().shownLog.size();
      input.queue("");
      starter.button(c.button)->click();
      test::settle();
      EXPECT_EQ(input.pending(), 0u);
      ASSERT_EQ(input.prompts.size(), asked + 1);
      EXPECT_EQ(input.prompts.back(), stepRefusedFor("rep.db"));
      ControlState expected = c.state;
      expected.stare = c.refusedAt;
      EXPECT_EQ(stateOf(program().control), stateOf(expected));
      // A relay stops at its first window, which stays for the planner; the chain opens nothing.
      EXPECT_EQ(relayWindows(shown), c.relay ? std::vector<std::string>{"frmafisareop1"} : std::vector<std::string>{});
      EXPECT_TRUE(test::anotherCouldLock(folder())) << "the data folder is still held";
      EXPECT_EQ(w.table()->text(1, kField).toStdString(), typed);
      closeAllBut(forms(), "frmafisarer");
    }
  }));
  ASSERT_TRUE(w.table()->store()) << w.table()->message().toStdString();
  EXPECT_EQ(rows("rep").text(1, table.fields[kField]), typed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(", the edit stored"));
    program().control = c.state;
    Form& starter = c.open(forms());
    const std::size_t asked = input.prompts.size(), shown = forms().shownLog.size();
    starter.button(c.button)->click();
    test::settle();
    EXPECT_EQ(input.prompts.size(), asked);
    if (c.relay) {
      EXPECT_EQ(relayWindows(shown),
                (std::vector<std::string>{"frmafisareop1", "frmafisareop2", "frmafisareop3", "frmafisareop4",
                                          "frmafisareop5", "frmafisareop6", "frmoptiuni"}));
      EXPECT_EQ(program().control.stare, starerepaus);
      for (int d = 1; d <= 6; ++d) EXPECT_EQ(findOptionsWindow(forms(), d), nullptr) << "day " << d;
    } else {
      EXPECT_EQ(relayWindows(shown), std::vector<std::string>{"frmgolire35"});
      EXPECT_EQ(program().control.stare, staregolire35);
      EXPECT_EQ(program().control.comasareinlant, 1);
    }
    closeAllBut(forms(), "frmafisarer");
  }
  forms().beforeActivate = {};
}

// On the medium school, whose couplings and optional subjects give every options step cells to write.
class GridWaysOutOnTheMediumSchool : public InputWindowTest {
 protected:
  GridWaysOutOnTheMediumSchool() : InputWindowTest(0, "medium") {}
};

// Window 4's edit waiting behind a read lock on rep.db, the START of each options step (6-3, and
// the emptying hidden in 6-4; 6-4, 6-5-1, 6-5-2, 6-6, the merged run) is refused before it reads or
// writes anything: the planner is told which file and why, the options tables keep their bytes, the
// program's state, flags and school data are as they were, nothing is shown and the window keeps
// what it showed (an earlier notice among it). Once the edit is stored, the same START runs.
TEST_F(GridWaysOutOnTheMediumSchool, NoOptionsStepStartsWhileAnEditWaits) {
  InputSource& input = InputSource::global();
  struct Case {
    const char* name;
    std::int16_t stare;     // as the planner has it when he presses the button
    Form& (*open)(Forms&);  // the window whose button starts the step
    const char* button;
    const char* marked;  // the window that shows the step's mark once it ran
  };
  const Case cases[] = {
      {"6-3", stareoptiuni, showWindow<frmgolireoptiuni>, "cmdstart", "frmgolireoptiuni"},
      {"6-3, by the emptying hidden in 6-4", starecupsiop, showWindow<frmcupsiop>, "cmdgolire", "frmgolireoptiuni"},
      {"6-4", starecupsiop, showWindow<frmcupsiop>, "cmdstart", "frmcupsiop"},
      {"6-5-1, the extended zone", stareoptiuni, showWindow<frmorelibere>, "cmdzonaextinsa", "frmorelibere"},
      {"6-5-2, the free hours", stareoptiuni, showWindow<frmorelibere>, "cmdamplasare", "frmorelibere"},
      {"6-6", starecodidincupsiop, showWindow<frmcodidincupsiop>, "cmdstart", "frmcodidincupsiop"},
      {"the merged run", stareoptiuni, showWindow<frmcomasareop>, "cmdstart", "frmcomasareop"},
  };
  // The school as the options menu reads it, for the steps to compute from.
  program().control.stare = stareoptiuni;
  ASSERT_TRUE(frmalgoritmd::show(forms()));
  ASSERT_TRUE(isOpen("frmoptiuni"));
  const InputTable& table = inputTable("rep");
  GridForm& w = forms().show<frmafisarer>();
  const std::string was = rows("rep").text(1, table.fields[kField]);
  const std::string typed = anotherValue(was);
  const auto stateFor = [&](const Case& c) {
    ControlState s = program().control;
    s.stare = c.stare;
    s.atentiedategenerale = 0;
    return s;
  };
  // The table of free hours waits for Enter after its twentieth class.
  const auto opened = [&](const Case& c) -> Form& {
    const bool freeHours = c.open == showWindow<frmorelibere>;
    if (!freeHours) return c.open(forms());
    input.queue("");
    Form& f = c.open(forms());
    EXPECT_EQ(input.pending(), 0u);
    return f;
  };
  closeAllBut(forms(), "frmafisarer");
  ASSERT_NO_FATAL_FAILURE(whileAnEditWaits(w, table.path(folder()), test::TableLock::Read, typed, [&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const ControlState state = stateFor(c);
      program().control = state;
      Form& starter = opened(c);
      // What an earlier run left on the window stays with it.
      starter.printNotice(240, 240, {"an earlier notice"});
      const std::vector<std::string> drawn = starter.canvas().printedTexts();
      const SchoolData data = program().data;
      const std::string optionsBefore = optionsTablesIn(folder());
      const std::size_t asked = input.prompts.size(), shown = forms().shownLog.size();
      input.queue("");
      starter.button(c.button)->click();
      test::settle();
      EXPECT_EQ(input.pending(), 0u);
      EXPECT_EQ(since(input.prompts, asked), std::vector<std::string>{stepRefusedFor("rep.db")});
      EXPECT_EQ(optionsTablesIn(folder()), optionsBefore) << "the options tables were written";
      EXPECT_EQ(stateOf(program().control), stateOf(state));
      EXPECT_TRUE(program().data == data) << "the school data were changed";
      EXPECT_EQ(since(forms().shownLog, shown), std::vector<std::string>{});
      ASSERT_TRUE(isOpen(starter.formName()));
      EXPECT_EQ(starter.canvas().printedTexts(), drawn);
      EXPECT_TRUE(test::anotherCouldLock(folder())) << "the data folder is still held";
      EXPECT_TRUE(w.table()->hasPending());
      EXPECT_EQ(w.table()->text(1, kField).toStdString(), typed);
      closeAllBut(forms(), "frmafisarer");
    }
  }));
  ASSERT_TRUE(w.table()->store()) << w.table()->message().toStdString();
  EXPECT_EQ(rows("rep").text(1, table.fields[kField]), typed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(", the edit stored"));
    program().control = stateFor(c);
    Form& starter = opened(c);
    const std::size_t asked = input.prompts.size();
    starter.button(c.button)->click();
    test::settle();
    EXPECT_EQ(since(input.prompts, asked), std::vector<std::string>{});
    Form* marked = forms().find(c.marked);
    ASSERT_NE(marked, nullptr);
    const std::vector<std::string> texts = marked->canvas().printedTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "SOLVED"), texts.end()) << "the step did not run";
    closeAllBut(forms(), "frmafisarer");
  }
}

// Under a lock the planner types into one record and moves on (the line says why it waits), then
// types into another: his text is taken and waits beside the first. Taken back with Escape, record
// by record, the line goes with the last, and nothing is written once the lock has gone; else the
// move after the lock has gone stores both.
TEST_F(InputWindowTest, EditsWaitBesideARefusedOneAndTheLineGoesWithThem) {
  const InputTable& table = inputTable("rep");
  for (const bool takenBack : {true, false}) {
    SCOPED_TRACE(takenBack ? "taken back" : "stored");
    GridForm& w = forms().show<frmafisarer>();
    const auto stored = [&](int row) { return rows("rep").text(row, table.fields[kField]); };
    const std::string first = stored(1), third = stored(3);
    const std::string before = test::sha256(test::bytesOfFile(table.path(folder())));
    {
      test::TableLockElsewhere lock(table.path(folder()), test::TableLock::Read);
      ASSERT_TRUE(lock.held());
      ASSERT_NO_FATAL_FAILURE(typeAndMove(w, 1, "11"));
      ASSERT_NO_FATAL_FAILURE(typeAndMove(w, 3, "13"));
      EXPECT_EQ(w.table()->text(1, kField), "11");
      EXPECT_EQ(w.table()->text(3, kField), "13");
      EXPECT_EQ(w.gridMessage().toStdString(), lockedStore("rep.db"));
      if (takenBack) {
        ASSERT_NO_FATAL_FAILURE(escapeIn(w, 1));
        EXPECT_EQ(w.table()->text(1, kField).toStdString(), first);
        EXPECT_EQ(w.table()->text(3, kField), "13") << "Escape took back another record's edit";
        EXPECT_EQ(w.gridMessage().toStdString(), lockedStore("rep.db")) << "the line went while an edit waits";
        ASSERT_NO_FATAL_FAILURE(escapeIn(w, 3));
        EXPECT_FALSE(w.table()->hasPending());
        EXPECT_EQ(w.gridMessage().toStdString(), "");
        EXPECT_FALSE(redLine(w)->isVisible());
      }
      ASSERT_TRUE(lock.letGo());
    }
    w.grid()->setCurrentIndex(w.table()->index(5, w.table()->modelColumn(kField)));
    w.grid()->setCurrentIndex(w.table()->index(6, w.table()->modelColumn(kField)));
    test::settle();
    EXPECT_EQ(w.gridMessage().toStdString(), "");
    if (takenBack) {
      EXPECT_EQ(test::sha256(test::bytesOfFile(table.path(folder()))), before) << "written with nothing pending";
    } else {
      EXPECT_EQ(stored(1), "11");
      EXPECT_EQ(stored(3), "13");
    }
    w.button("cmdmenu")->click();
    test::settle();
  }
}

// An editor opened after a killed options run says under its grid that the run was undone. That
// line tells no refusal of a store: an edit taken back with Escape leaves it, and so does the
// planner's store that goes in. A store's refusal takes its place, and goes with the store that ends it.
TEST_F(InputWindowTest, TheLineOfARunUndoneStaysAcrossStoresARefusalGoesWithTheStoreThatEndsIt) {
  test::leaveUnfinishedOptionsRun(folder());
  GridForm& w = forms().show<frmafisareop1>();
  const InputTable& table = optionsTable(1);
  const std::string field = table.fields[kField];
  const std::string undone = w.gridMessage().toStdString();
  ASSERT_EQ(undone.rfind("The last run of the options steps did not end", 0), 0u) << undone;

  QLineEdit* editor = openCell(w, 3);
  ASSERT_NE(editor, nullptr);
  editor->setText("B");
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(editor, &escape);
  test::settle();
  EXPECT_FALSE(w.table()->hasPending());
  EXPECT_EQ(w.gridMessage().toStdString(), undone) << "an edit taken back took away what the window says of the run";

  ASSERT_NO_FATAL_FAILURE(typeAndMove(w, 1, "A"));
  EXPECT_EQ(rows("opt1").text(1, field), "A");
  EXPECT_EQ(w.gridMessage().toStdString(), undone) << "a store took away what the window says of the run";
  EXPECT_TRUE(redLine(w)->isVisible());

  {
    test::TableLockElsewhere lock(table.path(folder()), test::TableLock::Read);
    ASSERT_TRUE(lock.held());
    ASSERT_NO_FATAL_FAILURE(typeAndMove(w, 5, "C"));
    EXPECT_EQ(w.gridMessage().toStdString(), lockedStore("opt1.db"));
    ASSERT_TRUE(lock.letGo());
  }
  w.grid()->setCurrentIndex(w.table()->index(7, w.table()->modelColumn(kField)));
  test::settle();
  EXPECT_EQ(rows("opt1").text(5, field), "C");
  EXPECT_EQ(w.gridMessage().toStdString(), "");
  EXPECT_FALSE(redLine(w)->isVisible());
  w.unloadStoring();
}

}  // namespace
}  // namespace kv
