// The phase windows compute from the school's tables as the loading pass that opened them read
// them. When another program changes the tables in between (its import of another school, a write
// to one table), the step refuses under the data folder's lock before it computes or writes,
// in the planner's words, and the folder stays byte for byte as it was; what this process itself
// changed in between runs as it always has.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/frmalgoritmd.h"
#include "data/input_tables.h"
#include "phases/phase1/frmalgoritmf5.h"
#include "phases/phase2/frmneprogramari.h"
#include "phases/phase2/frmorfaza2menu.h"
#include "phases/phase3/frmfaza3.h"
#include "phases/phase3/frmfaza3menu.h"
#include "phases/phase4/frmfaza4.h"
#include "platform/database.h"
#include "platform/folder_lock.h"
#include "platform/qt/qt_screen.h"
#include "platform/write_points.h"
#include "support/another_program.h"
#include "support/file_clock.h"
#include "support/file_digests.h"
#include "support/pinned.h"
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
using test::writesTheHoursAssignment;

// What another program does between the window's opening and its start.
struct Elsewhere {
  const char* name;
  std::function<void(const fs::path& folder)> change;
};

void importsAnotherSchool(const fs::path& folder, const char* sample) {
  const test::ProgramRun r = test::importElsewhere(folder, sample);
  ASSERT_EQ(r.exitCode, 0) << r.err;
}

class TablesChangedElsewhere : public ::testing::Test {
 protected:
  ~TablesChangedElsewhere() override {
    watchLocks({});
    InputSource::global().onAsk = nullptr;
    InputSource::global().setScripted(true);
    test::settle();
  }
  void open(std::int16_t stare, int comasarefaze = 0) {
    program.control.comasarefaze = static_cast<std::int16_t>(comasarefaze);
    program.control.stare = stare;
    frmalgoritmd::show(forms);
  }
  // Phase I's window, opened from the main menu (or in the unification) on the small school.
  frmalgoritmf5* phaseOneOnTheSmallSchool(bool unification) {
    test::makeSampleDataFolder("small", temp.path());
    open(starefaza1, unification ? 1 : 0);
    return forms.find<frmalgoritmf5>();
  }
  void answer(std::initializer_list<std::string> answers) {
    for (const std::string& a : answers) InputSource::global().queue(a);
  }
  // The text the window printed whole that holds `fragment`, "" when none.
  static std::string told(Form& w, const std::string& fragment) {
    for (const std::string& t : w.canvas().wholeTexts())
      if (t.find(fragment) != std::string::npos) return t;
    return "";
  }
  void closeAll() {
    const std::vector<Form*> open = forms.openForms();
    for (Form* f : open) f->unload();
    test::settle();
  }
  // The change made once, by another program, just before this process asks for the folder's lock
  // the first time from now on: a check made before the lock would not see it.
  void changeAtTheLock(const std::function<void()>& change) {
    watchLocks([change](const char*) {
      const std::function<void()> made = change;  // the watcher goes with the next line
      watchLocks({});
      made();
    });
  }

  // Another program writes the hours assignment when the window asks the question holding
  // `prompt`; `before` gets the folder's bytes just after, as a refused save must leave them.
  void changeAtPrompt(const std::string& prompt, std::map<std::string, std::string>& before) {
    InputSource::global().onAsk = [this, prompt, &before](const std::string& asked) {
      if (asked.find(prompt) == std::string::npos) return;
      writesTheHoursAssignment(temp.path());
      before = test::bytesOfFiles(temp.path());
    };
  }

  test::TempFolder temp;
  Program program;
  Forms forms{program};
};

class PhaseOneTablesChanged : public TablesChangedElsewhere {
 protected:
  PhaseOneTablesChanged() {
    test::makeSampleDataFolder("small", temp.path());
    program.folder = temp.path();
  }
};

TEST_F(PhaseOneTablesChanged, TheStartRefusesBeforeItAsksAnything) {
  const Elsewhere cases[] = {
      {"another program imported another school", [](const fs::path& f) { importsAnotherSchool(f, "medium"); }},
      {"another program wrote the hours assignment", writesTheHoursAssignment},
  };
  for (const bool unification : {false, true}) {
    for (const Elsewhere& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (unification ? ", in the unification" : ""));
      InputSource::global().prompts.clear();
      frmalgoritmf5* w = phaseOneOnTheSmallSchool(unification);
      ASSERT_NE(w, nullptr);
      c.change(temp.path());
      const auto before = test::bytesOfFiles(temp.path());
      answer({""});
      w->Command1_Click();
      EXPECT_EQ(test::bytesOfFiles(temp.path()), before) << "the refused start wrote in the folder";
      EXPECT_EQ(InputSource::global().prompts, std::vector<std::string>{"Tastati Enter"}) << "the run asked on";
      const std::string refusal = told(*w, kTablesRefused);
      const std::string started = unification ? "   The unification did not start: " : "   Phase I did not start: ";
      EXPECT_EQ(refusal.rfind(started + kTablesRefused, 0), 0u) << refusal;
      EXPECT_NE(refusal.find(kNothingComputed), std::string::npos) << refusal;
      EXPECT_EQ(w->lastEnd(), Phase1End::Stopped);
      EXPECT_EQ(forms.shownLog.back(), "frmmenu");
      EXPECT_EQ(program.control.comasarefaze, 0);
      EXPECT_FALSE(forms.isOpen("frmcomasare"));
      closeAll();
    }
  }
}

// The check is made under the lock the start takes: a change made just before it is taken is seen.
TEST_F(PhaseOneTablesChanged, AChangeJustBeforeTheStartsLockIsSeen) {
  for (const bool unification : {false, true}) {
    SCOPED_TRACE(unification ? "in the unification" : "phase I alone");
    frmalgoritmf5* w = phaseOneOnTheSmallSchool(unification);
    ASSERT_NE(w, nullptr);
    changeAtTheLock([this] { writesTheHoursAssignment(temp.path()); });
    answer({""});
    w->Command1_Click();
    EXPECT_EQ(w->lastEnd(), Phase1End::Stopped);
    EXPECT_NE(told(*w, kNothingComputed), "");
    EXPECT_EQ(InputSource::global().pending(), 0u);
    EXPECT_FALSE(fs::exists(temp.path() / "L.txt"));
  }
}

// A change made while the run waits for the planner is seen at the save, under the save's lock:
// nothing is saved.
TEST_F(PhaseOneTablesChanged, AChangeDuringTheRunIsRefusedAtTheSave) {
  open(starefaza1);
  frmalgoritmf5* w = forms.find<frmalgoritmf5>();
  ASSERT_NE(w, nullptr);
  std::map<std::string, std::string> before;
  changeAtPrompt("Save?", before);
  answer({"5", std::to_string(program.data.maxorezi), "Y", ""});
  w->Command1_Click();
  EXPECT_EQ(w->lastEnd(), Phase1End::SaveFailed);
  EXPECT_EQ(test::bytesOfFiles(temp.path()), before);
  const std::string refusal = told(*w, kTablesRefused);
  EXPECT_EQ(refusal.rfind(std::string("   The timetable was NOT saved. ") + kTablesRefused, 0), 0u) << refusal;
  EXPECT_NE(refusal.find(kNothingSaved), std::string::npos) << refusal;
  EXPECT_EQ(program.control.faza1salvata, 0);
}

// Another program's commit over two options tables, cut at its commit point after the window read
// them, is rolled back by the engine when the start's check reads them: the records stand as read
// and the run goes on. That rollback is no write of this process: another program's change of a
// record while the save is asked is still refused at the save.
TEST_F(PhaseOneTablesChanged, ACutCommitRolledBackAtTheStartIsNoWriteOfThisProcess) {
  const InputTable& one = inputTable("opt1");
  const InputTable& two = inputTable("opt2");
  for (const bool changedAtTheSave : {false, true}) {
    SCOPED_TRACE(changedAtTheSave ? "another program changes opt1.db at the save" : "nothing else changes");
    test::makeSampleDataFolder("small", temp.path());
    open(starefaza1);
    frmalgoritmf5* w = forms.find<frmalgoritmf5>();
    ASSERT_NE(w, nullptr);
    const auto& read = program.tablesRead.tables();
    ASSERT_TRUE(std::any_of(read.begin(), read.end(), [](const TableRead& t) { return t.file.filename() == "opt1.db"; }));
    const std::string cell = Database::quoteIdentifier("c1");
    test::cutCommitElsewhere(one.path(temp.path()), two.path(temp.path()),
                             "UPDATE main." + Database::quoteIdentifier(one.table) + " SET " + cell +
                                 " = '201'; UPDATE two." + Database::quoteIdentifier(two.table) + " SET " + cell +
                                 " = '201'");
    std::map<std::string, std::string> before;
    if (changedAtTheSave) {
      InputSource::global().onAsk = [&](const std::string& asked) {
        if (asked.find("Save?") == std::string::npos) return;
        test::writeFieldElsewhere(one.path(temp.path()), one.table, "c1", 1, "7");
        before = test::bytesOfFiles(temp.path());
      };
      answer({"5", std::to_string(program.data.maxorezi), "Y", ""});
    } else {
      answer({"5", std::to_string(program.data.maxorezi), "Y"});
    }
    w->Command1_Click();
    InputSource::global().onAsk = nullptr;
    EXPECT_EQ(InputSource::global().pending(), 0u);
    if (changedAtTheSave) {
      EXPECT_EQ(w->lastEnd(), Phase1End::SaveFailed);
      EXPECT_EQ(test::bytesOfFiles(temp.path()), before);
      const std::string refusal = told(*w, kTablesRefused);
      EXPECT_EQ(refusal.rfind(std::string("   The timetable was NOT saved. ") + kTablesRefused + "opt1.db, in", 0), 0u)
          << refusal;
    } else {
      EXPECT_EQ(w->lastEnd(), Phase1End::Saved);
      EXPECT_EQ(told(*w, kTablesRefused), "");
    }
    closeAll();
  }
}

// What this process changed in the tables after the window opened (an editor's store) is the
// planner's own doing: the run goes on from what the window read, and saves.
TEST_F(PhaseOneTablesChanged, ThisProcesssOwnChangeRunsAsBefore) {
  open(starefaza1);
  frmalgoritmf5* w = forms.find<frmalgoritmf5>();
  ASSERT_NE(w, nullptr);
  {
    Database db;
    ASSERT_TRUE(db.open(inputTable("inst").path(temp.path())));
    ASSERT_TRUE(db.setField(inputTable("inst").table, 1, "Numele", "Renamed")) << db.error();
  }
  answer({"5", std::to_string(program.data.maxorezi), "Y"});
  w->Command1_Click();
  EXPECT_EQ(w->lastEnd(), Phase1End::Saved);
  EXPECT_EQ(told(*w, kTablesRefused), "");
  EXPECT_EQ(program.control.faza1salvata, 1);
  EXPECT_TRUE(fs::exists(temp.path() / "L.txt"));
}

// The planner's stores into the hours assignment leave a state no stamp vouches for within the tick
// of the file system's clock, so the start reads the records to tell; another program's exclusive
// lock on the file then keeps them out. The start tells the lock, whole inside the window, never a
// change, and writes nothing.
TEST_F(PhaseOneTablesChanged, AnotherProgramsLockAfterThePlannersStoresIsToldAsALock) {
  // No stamp vouches for what a store leaves, as within the tick of its commit.
  const test::FileClockAs frozen(FileClock::Frozen);
  const InputTable& rep = inputTable("rep");
  const fs::path file = rep.path(temp.path());
  for (const bool unification : {false, true}) {
    SCOPED_TRACE(unification ? "in the unification" : "phase I alone");
    frmalgoritmf5* w = phaseOneOnTheSmallSchool(unification);
    ASSERT_NE(w, nullptr);
    {
      Database db;
      ASSERT_TRUE(db.openToChange(file)) << db.error();
      const std::string cell = db.read(rep.table)->text(0, "c1");
      for (const std::string& text : {cell + " ", cell})
        ASSERT_TRUE(db.setField(rep.table, 1, "c1", text)) << db.error();
    }
    test::TableLockElsewhere lock(file, test::TableLock::Exclusive);
    ASSERT_TRUE(lock.held());
    const auto before = test::bytesOfFiles(temp.path());
    answer({""});
    w->Command1_Click();
    EXPECT_EQ(test::bytesOfFiles(temp.path()), before) << "the refused start wrote in the folder";
    EXPECT_EQ(w->lastEnd(), Phase1End::Stopped);
    const std::string started = unification ? "   The unification did not start: " : "   Phase I did not start: ";
    EXPECT_EQ(told(*w, "did not start"), started + test::kTablesLocked + "rep.db, in the data folder " +
                                             temp.path().string() + test::kLockedNothingComputed);
    EXPECT_EQ(test::canvasTextsCutShort(*w), std::vector<std::string>{}) << "the text runs past the window's edge";
    EXPECT_TRUE(lock.letGo());
    closeAll();
  }
}

// The loading pass itself stores into date.db: a lone blank of afternoon hours is written back as
// "0". That store vouches for the state it left, never for what another program does to date.db
// afterwards: a change of the working days while the save is asked is refused, naming date.db;
// a touch, or a copy of the same bytes put at its name, changes no record and the run saves.
TEST_F(PhaseOneTablesChanged, TheLoadingPassesOwnStoreOfTheLoneBlankVouchesOnlyForWhatItLeft) {
  const InputTable& date = inputTable("date");
  const fs::path file = date.path(temp.path());
  // Another machine's copy of date.db, one commit past the school as read (to 4 working days), as
  // the pass read it: of the size and change counter the pass's own store leaves.
  std::string machineCopy;
  struct Case {
    const char* name;
    std::function<void()> atTheSave;
    bool refused;
    FileClock clock = FileClock::AsItIs;
  };
  const Case cases[] = {
      {"another program sets the working days from 5 to 4",
       [&] { test::writeFieldElsewhere(file, date.table, std::string(fld::workingDays), 1, "4"); }, true},
      // Put in place within the tick of the pass's store: the stamp is the one the store left.
      {"another machine's copy put over date.db in place, on a file system whose clock never moves on",
       [&] { test::writeInPlaceElsewhere(file, machineCopy); }, true, FileClock::Frozen},
      {"another program touches date.db", [&] { ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), nullptr, 0), 0); },
       false},
      {"another program puts a copy of the same bytes at date.db's name", [&] { test::putSameBytesElsewhere(file); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::FileClockAs clock(c.clock);
    test::makeSampleDataFolder("small-morning-only", temp.path());
    test::writeFieldElsewhere(file, date.table, std::string(fld::afternoonHours), 1, " ");
    machineCopy = test::bytesOneCommitOn(file, date.table, std::string(fld::workingDays), 1, "4");
    open(starefaza1);
    frmalgoritmf5* w = forms.find<frmalgoritmf5>();
    ASSERT_NE(w, nullptr);
    {
      Database db;
      ASSERT_TRUE(db.open(file));
      ASSERT_EQ(db.read(date.table)->text(0, fld::afternoonHours), "0") << "the pass wrote the blank back";
    }
    std::map<std::string, std::string> before;
    InputSource::global().onAsk = [&](const std::string& asked) {
      if (asked.find("Save?") == std::string::npos) return;
      c.atTheSave();
      before = test::bytesOfFiles(temp.path());
    };
    if (c.refused)
      answer({"5", std::to_string(program.data.maxorezi), "Y", ""});
    else
      answer({"5", std::to_string(program.data.maxorezi), "Y"});
    w->Command1_Click();
    InputSource::global().onAsk = nullptr;
    EXPECT_EQ(InputSource::global().pending(), 0u);
    const std::string refusal = told(*w, kTablesRefused);
    if (c.refused) {
      EXPECT_EQ(w->lastEnd(), Phase1End::SaveFailed);
      EXPECT_EQ(test::bytesOfFiles(temp.path()), before);
      EXPECT_EQ(refusal.rfind(std::string("   The timetable was NOT saved. ") + kTablesRefused + "date.db, in", 0), 0u)
          << refusal;
    } else {
      EXPECT_EQ(w->lastEnd(), Phase1End::Saved);
      EXPECT_EQ(refusal, "");
    }
    closeAll();
  }
}

// Phase I beside another program's import of a school that holds the data folder, stopped at one
// of its write points: the start looks at the tables only under the folder's lock, so it is refused
// at once while the import holds the folder, and no run computes from the earlier school the import
// is replacing nor from a school half of which is already the import's.
class PhaseOneBesideAnImport : public TablesChangedElsewhere {
 protected:
  PhaseOneBesideAnImport() {
    test::makeSampleDataFolder("small", temp.path());
    program.folder = temp.path();
    test::makeSampleDataFolder("small", alone.path());
    const test::ProgramRun r = test::importElsewhere(alone.path(), "medium");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Every box answered as a planner would, so that a run that goes on shows all it asks.
    InputSource::global().prompts.clear();
    InputSource::global().onAsk = [this](const std::string& prompt) {
      if (prompt.rfind("Enter the version", 0) == 0)
        answer({"5"});
      else if (prompt.rfind("Enter number hour day", 0) == 0)
        answer({std::to_string(program.data.maxorezi)});
      else if (prompt.find("Save?") != std::string::npos)
        answer({"N"});
      else
        answer({""});
    };
  }
  // Another program's import of the medium school, to be stopped at one of its write points: the
  // first is the making of its journal, and at each from the second on it puts one more table in place.
  std::vector<std::string> importMedium() const {
    return {"--import", test::sampleCsvFolder("medium").string(), "--data", temp.path().string()};
  }
  // START while the import holds the folder: refused at once, asking nothing but Enter (a run
  // would check the school, ask its version, compute and ask to save), writing nothing.
  void expectTheStartRefusedAtOnce(frmalgoritmf5& w) {
    const auto held = test::bytesOfFiles(temp.path());
    InputSource::global().prompts.clear();
    w.Command1_Click();
    EXPECT_EQ(InputSource::global().prompts, std::vector<std::string>{"Tastati Enter"}) << "the run went on";
    EXPECT_EQ(test::bytesOfFiles(temp.path()), held) << "the refused start wrote in the folder";
    EXPECT_EQ(told(w, "did not start"), "   Phase I did not start: " + anotherStepRunning(temp.path()));
    EXPECT_EQ(w.lastEnd(), Phase1End::Stopped);
  }

  test::TempFolder alone;  // the import alone, for the folder it leaves
};

TEST_F(PhaseOneBesideAnImport, TheStartOfAWindowOpenedBeforeTheImportIsRefusedAtOnce) {
  open(starefaza1);
  frmalgoritmf5* w = forms.find<frmalgoritmf5>();
  ASSERT_NE(w, nullptr);
  test::StoppedRun import(test::benchProgram(), importMedium(), 1);
  ASSERT_TRUE(import.stopped());
  expectTheStartRefusedAtOnce(*w);
  EXPECT_EQ(import.finish(), 0) << import.err();
  EXPECT_EQ(test::backupStampsLeftOut(test::bytesOfFiles(temp.path())),
            test::backupStampsLeftOut(test::bytesOfFiles(alone.path())));
}

TEST_F(PhaseOneBesideAnImport, NoRunComputesFromASchoolHalfImported) {
  std::map<std::string, std::string> earlier;
  for (const InputTable& t : inputTables()) earlier[t.fileName()] = test::bytesOfFile(t.path(temp.path()));
  // Ten tables of the medium school in place (after the backup folders, each earlier table moved
  // there before the new one is put in its place), the others still the small school's.
  test::StoppedRun import(test::benchProgram(), importMedium(), 24);
  ASSERT_TRUE(import.stopped());
  int replaced = 0;
  for (const InputTable& t : inputTables()) replaced += test::bytesOfFile(t.path(temp.path())) != earlier[t.fileName()];
  ASSERT_EQ(replaced, 10);
  const auto held = test::bytesOfFiles(temp.path());

  // Whatever the opening says of the mixed tables it reads, a window it opens computes nothing.
  open(starefaza1);
  if (frmalgoritmf5* w = forms.find<frmalgoritmf5>()) expectTheStartRefusedAtOnce(*w);
  for (const std::string& asked : InputSource::global().prompts)
    EXPECT_EQ(asked.find("Save?"), std::string::npos) << "asked while the import held the folder";
  EXPECT_EQ(test::bytesOfFiles(temp.path()), held) << "the window wrote in the folder";
  closeAll();
  EXPECT_EQ(import.finish(), 0) << import.err();
  EXPECT_EQ(test::backupStampsLeftOut(test::bytesOfFiles(temp.path())),
            test::backupStampsLeftOut(test::bytesOfFiles(alone.path())));
}

// The windows of phases II, III and IV on a saved timetable: another program's change between the
// window's opening and its start stops the run before it computes, the working files as they were.
class LaterPhasesTablesChanged : public TablesChangedElsewhere {
 protected:
  LaterPhasesTablesChanged() { program.folder = temp.path(); }
};

TEST_F(LaterPhasesTablesChanged, TheRunStopsBeforeItComputes) {
  struct Window {
    const char* name;
    std::function<void()> open;
    std::function<Form*()> start;  // the window that tells the stop
    const char* stopped;
  };
  const Window windows[] = {
      {"phase II", [this] { open(starefaza2); },
       [this]() -> Form* {
         forms.find<frmorfaza2menu>()->button("Command3")->click();
         return forms.find<frmneprogramari>();
       },
       "   Phase II stopped: "},
      {"phase III", [this] { open(starefaza3); },
       [this]() -> Form* {
         forms.find<frmfaza3menu>()->button("Command3")->click();
         return forms.find<frmfaza3>();
       },
       "   Phase III stopped: "},
      {"phase IV",
       [this] {
         open(starefaza4);
         forms.find<frmfaza4>()->endProgram = [] {};
       },
       [this]() -> Form* {
         frmfaza4* w = forms.find<frmfaza4>();
         answer({""});
         w->Command1_Click();
         return w;
       },
       "   Faza IV oprita: "},
  };
  const auto rep = [](const fs::path& f) { return inputTable("rep").path(f); };
  const std::string table = Database::quoteIdentifier(inputTable("rep").table);
  const Elsewhere cases[] = {
      {"another program imported another school", [](const fs::path& f) { importsAnotherSchool(f, "small"); }},
      {"another program wrote the hours assignment", writesTheHoursAssignment},
      // Records that can no longer be read are none of those the window read.
      {"another program dropped the hours assignment's table",
       [&](const fs::path& f) { test::execElsewhere(rep(f), "DROP TABLE " + table); }},
      {"another program renamed the hours assignment's table",
       [&](const fs::path& f) {
         test::execElsewhere(rep(f), "ALTER TABLE " + table + " RENAME TO \"elsewhere\"");
       }},
      {"another program put the hours assignment in write-ahead mode and dropped its table",
       [&](const fs::path& f) {
         test::execElsewhere(rep(f), "PRAGMA journal_mode=WAL");
         test::execElsewhere(rep(f), "DROP TABLE " + table);
       }},
  };
  for (const Window& w : windows) {
    for (const Elsewhere& c : cases) {
      SCOPED_TRACE(std::string(w.name) + ", " + c.name);
      fs::remove_all(temp.path());
      test::makeSavedTimetable("medium", temp.path());
      w.open();
      c.change(temp.path());
      const auto before = test::bytesOfFiles(temp.path());
      Form* shown = w.start();
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(test::bytesOfFiles(temp.path()), before) << "the refused run wrote in the folder";
      const std::string refusal = told(*shown, kTablesRefused);
      EXPECT_EQ(refusal.rfind(std::string(w.stopped) + kTablesRefused, 0), 0u) << refusal;
      EXPECT_NE(refusal.find(kNothingComputed), std::string::npos) << refusal;
      closeAll();
    }
  }
}

// Phase II checks under its step's lock: a change made just before the lock is taken is seen.
TEST_F(LaterPhasesTablesChanged, PhaseTwoSeesAChangeJustBeforeItsLock) {
  test::makeSavedTimetable("medium", temp.path());
  open(starefaza2);
  changeAtTheLock([this] { writesTheHoursAssignment(temp.path()); });
  const std::string files = test::digestTimetableFiles(temp.path());
  forms.find<frmorfaza2menu>()->button("Command3")->click();
  frmneprogramari* w = forms.find<frmneprogramari>();
  ASSERT_NE(w, nullptr);
  EXPECT_NE(told(*w, kNothingComputed), "");
  EXPECT_EQ(test::digestTimetableFiles(temp.path()), files);
}

// Phase IV asks the planner between its start and its save; a change made meanwhile is refused at
// the save, and the timetable stays as it was.
TEST_F(LaterPhasesTablesChanged, PhaseFourRefusesAChangeAtItsSave) {
  test::makeSavedTimetable("medium", temp.path(), "5", "3");
  open(starefaza4);
  frmfaza4* w = forms.find<frmfaza4>();
  ASSERT_NE(w, nullptr);
  w->endProgram = [] {};
  std::map<std::string, std::string> before;
  changeAtPrompt("Salvati", before);
  answer({"d", "d", "5", "d", ""});
  w->Command1_Click();
  EXPECT_EQ(w->lastEnd(), Phase4End::SaveFailed);
  EXPECT_EQ(test::bytesOfFiles(temp.path()), before);
  const std::string refusal = told(*w, kTablesRefused);
  EXPECT_EQ(refusal.rfind(std::string("   Orarul NU a fost salvat. ") + kTablesRefused, 0), 0u) << refusal;
  EXPECT_NE(refusal.find(kNothingSaved), std::string::npos) << refusal;
}

}  // namespace
}  // namespace kv
