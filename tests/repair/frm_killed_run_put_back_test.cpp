// A run of another program killed half-way leaves its journal in the data folder; the next step of
// this program plays it back under its lock, then checks the tables its window read, then computes.
// What the playback puts back is that run's undoing, not the planner's doing here: when it puts
// back other records than the window read (another program stored a change before the killed run
// began), the save or the run is refused, telling first what the playback undid, and the working
// files stay as they were; when it puts back the very records read, the step goes on as usual.
// The rows are the steps that save or compute after a window read the tables: phase I's save, the
// unification's, the runs of phases II and III, phase IV's save and the saves of the resolve and
// reduce windows.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frmalgoritmd.h"
#include "data/input_tables.h"
#include "phases/phase1/frmalgoritmf5.h"
#include "phases/phase2/frmorfaza2menu.h"
#include "phases/phase3/frmfaza3menu.h"
#include "phases/phase4/frmfaza4.h"
#include "platform/database.h"
#include "platform/file_journal.h"
#include "records/working_files.h"
#include "reduce_session_support.h"
#include "repair/frmnepromenu.h"
#include "repair/frmredfermenu.h"
#include "resolve_session_support.h"
#include "support/another_program.h"
#include "support/file_digests.h"
#include "support/qt/window_test.h"
#include "support/saved_timetable.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using test::kTablesRefused;

// The run that was killed: the step whose journal it left, the one table the journal holds, and
// the head of what the planner is told once it is undone.
struct KilledRun {
  const char* table;
  JournalStep step;
  const char* told;
};
const KilledRun kOptionsRun{"opt1", JournalStep::OptionsRun, "The last run of the options steps did not end"};
const KilledRun kImport{"rep", JournalStep::Import, "The last import of a school did not end"};

// The first record's "c1" as the table's file holds it.
std::string firstCell(const fs::path& folder, const char* table) {
  const InputTable& t = inputTable(table);
  Database db;
  if (!db.open(t.path(folder))) return "(cannot be opened)";
  const std::optional<TableRows> rows = db.read(t.table);
  return rows && rows->count() > 0 ? rows->text(0, "c1") : "(cannot be read)";
}

// What a run killed after its first store leaves: its journal, holding the table as it stood,
// and the table's first cell as the run stored it (through a connection of its own).
void leaveKilledRun(const fs::path& folder, const KilledRun& run, const std::string& stored) {
  test::leaveKilledRun(folder, run.table, run.step, "c1", stored);
}

// Every working file's bytes by its name; "(missing)" for one that is not there.
std::map<std::string, std::string> workingFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (int f = 0; f < kWorkingFileCount; ++f) {
    const fs::path path = workingFilePath(folder, static_cast<WorkingFile>(f));
    files[path.filename().string()] = fs::exists(path) ? test::bytesOfFile(path) : "(missing)";
  }
  return files;
}

// The data folders the steps run on, each made once per process and copied for each case: the
// small sample, and the medium one with its phase I timetable saved (version 1, or 5 with 3 hours).
void copyOf(const fs::path& made, const fs::path& to, const std::function<void(const fs::path&)>& make) {
  if (fs::is_empty(made)) make(made);
  fs::copy(made, to, fs::copy_options::recursive);
}
void smallSample(const fs::path& to) {
  static const test::TempFolder made;
  copyOf(made.path(), to, [](const fs::path& f) { test::makeSampleDataFolder("small", f); });
}
void mediumSaved(const fs::path& to) {
  static const test::TempFolder made;
  copyOf(made.path(), to, [](const fs::path& f) { test::makeSavedTimetable("medium", f); });
}
void mediumSavedFive(const fs::path& to) {
  static const test::TempFolder made;
  copyOf(made.path(), to, [](const fs::path& f) { test::makeSavedTimetable("medium", f, "5", "3"); });
}

// Each step a window runs, from its window's opening by the main menu's loading pass.
struct Step {
  const char* name;
  std::function<void(const fs::path&)> folder;  // the data folder it runs on
  std::int16_t stare;
  bool unification;
  KilledRun killed;  // a run whose journal holds a table the window's route read
  // The answer that asks for the save, counted back from the last (1): the other program works
  // just before that prompt. 0: before the window's start.
  int saveAnswer;
  std::function<std::vector<std::string>(const Program&)> answers;
  std::function<void(Forms&)> start;
  const char* done;  // what its window prints once it saved, or ran to its end
};

const std::vector<Step>& steps() {
  static const std::vector<Step> all = {
      {"phase I's save", smallSample, starefaza1, false, kOptionsRun, 2,
       [](const Program& p) {
         return std::vector<std::string>{"5", std::to_string(p.data.maxorezi), "Y", ""};
       },
       [](Forms& forms) { forms.find<frmalgoritmf5>()->Command1_Click(); }, "The timetable was saved."},
      {"the unification's save of phase I", smallSample, starefaza1, true, kOptionsRun, 0,
       [](const Program& p) {
         return std::vector<std::string>{"5", std::to_string(p.data.maxorezi), ""};
       },
       [](Forms& forms) { forms.find<frmalgoritmf5>()->Command1_Click(); }, "THE VERSION OF EXECUTION : "},
      {"phase II's run", mediumSaved, starefaza2, false, kImport, 0,
       [](const Program&) { return std::vector<std::string>{}; },
       [](Forms& forms) { forms.find<frmorfaza2menu>()->button("Command3")->click(); },
       "SEQUENCE  NUMBER  OF  NON  SCHEDULED  HOUR  IN  ANALYSIS  :"},
      {"phase III's pass", mediumSaved, starefaza3, false, kImport, 0,
       [](const Program&) { return std::vector<std::string>{}; },
       [](Forms& forms) { forms.find<frmfaza3menu>()->button("Command3")->click(); }, "after execution of program :"},
      {"phase IV's save", mediumSavedFive, starefaza4, false, kOptionsRun, 2,
       [](const Program&) {
         return std::vector<std::string>{"d", "d", "5", "d", ""};
       },
       [](Forms& forms) {
         frmfaza4* w = forms.find<frmfaza4>();
         w->endProgram = [] {};
         w->Command1_Click();
       },
       "Orarul a fost salvat."},
      {"the resolve window's save", test::copySessionFolder, stareneprogramari, false, kImport, 3,
       [](const Program&) { return test::mediumSession().saveAnswers(); },
       [](Forms& forms) {
         const std::string button = "Command" + std::to_string(test::mediumSession().caseValue);
         forms.find<frmnepromenu>()->button(button.c_str())->click();
       },
       "S A V E D "},
      {"the reduce window's save", test::copyReduceSessionFolder, stareferestre, false, kImport, 3,
       [](const Program&) { return test::mediumReduceSession().saveAnswers(); },
       [](Forms& forms) {
         const std::string button = "Command" + std::to_string(test::mediumReduceSession().caseValue);
         forms.find<frmredfermenu>()->button(button.c_str())->click();
       },
       "S A V E D"},
  };
  return all;
}

class KilledRunPutBack : public ::testing::Test {
 protected:
  ~KilledRunPutBack() override {
    InputSource::global().onAsk = nullptr;
    while (InputSource::global().pending()) InputSource::global().ask(nullptr, "", "", "", 0, 0);
    closeAll();
  }
  void closeAll() {
    if (!forms) return;
    const std::vector<Form*> open = forms->openForms();
    for (Form* f : open) f->unload();
    program->files.closeAll();
    test::settle();
  }
  // What the open windows print whole, one string per window, and every text they print, kept
  // as they stand.
  void keepTexts() {
    for (Form* f : forms->openForms()) {
      std::string all;
      for (const std::string& t : f->canvas().wholeTexts()) all += t + "\n";
      if (!all.empty()) seen.push_back(all);
      for (const std::string& t : f->canvas().printedTexts()) printed += t + "\n";
    }
  }
  // The texts kept that hold `fragment`.
  std::vector<std::string> keptWith(const std::string& fragment) const {
    std::vector<std::string> with;
    for (const std::string& s : seen)
      if (s.find(fragment) != std::string::npos) with.push_back(s);
    return with;
  }

  // Opens the step's window on a new copy of its data folder, then runs the step with the other
  // program's work (`work`) done at the step's point. Returns the working files as they stood
  // just after that work.
  std::map<std::string, std::string> run(const Step& s, const std::function<void()>& work);

  const fs::path& folder() const { return temp.path(); }

  test::TempFolder temp;
  // Each case's own: nothing a window of an earlier case read counts as read by the next.
  std::unique_ptr<Program> program;
  std::unique_ptr<Forms> forms;
  std::vector<std::string> seen;
  std::string printed;
  std::string read;  // the first cell of the killed run's table as the window read it
};

std::map<std::string, std::string> KilledRunPutBack::run(const Step& s, const std::function<void()>& work) {
  fs::remove_all(folder());
  s.folder(folder());
  read = firstCell(folder(), s.killed.table);
  seen.clear();
  printed.clear();
  forms.reset();
  program = std::make_unique<Program>();
  forms = std::make_unique<Forms>(*program);
  program->folder = folder();
  program->control.comasarefaze = s.unification ? 1 : 0;
  program->control.stare = s.stare;
  frmalgoritmd::show(*forms);
  const std::vector<std::string> answers = s.answers(*program);
  for (const std::string& a : answers) InputSource::global().queue(a);
  std::map<std::string, std::string> before;
  const auto meanwhile = [&] {
    work();
    before = workingFiles(folder());
  };
  if (s.saveAnswer == 0) meanwhile();
  std::size_t asked = 0;
  InputSource::global().onAsk = [&](const std::string&) {
    if (s.saveAnswer > 0 && ++asked == answers.size() - static_cast<std::size_t>(s.saveAnswer) + 1) meanwhile();
    keepTexts();
  };
  s.start(*forms);
  keepTexts();
  InputSource::global().onAsk = nullptr;
  EXPECT_EQ(InputSource::global().pending(), 0u);
  EXPECT_FALSE(before.empty()) << "the other program never worked";
  closeAll();
  return before;
}

// Another program stores "7" into the table and commits; then a run of its is killed after it
// stored the table again (another value, or back to the value the window read). The playback
// puts the "7" back: the step is refused, telling the undoing first, and writes no working file.
TEST_F(KilledRunPutBack, AStoreBeforeTheKilledRunIsRefusedAfterThePlayback) {
  for (const Step& s : steps()) {
    // In the unification its start would refuse another value already: from then on it holds
    // the folder, so only a table that stands as read at the start reaches the playback.
    for (const bool asRead : {false, true}) {
      if (s.unification && !asRead) continue;
      SCOPED_TRACE(std::string(s.name) + (asRead ? ", the killed run stored the value read" : ", it stored X"));
      const std::map<std::string, std::string> before = run(s, [&] {
        ASSERT_NE(read, "7");
        const InputTable& t = inputTable(s.killed.table);
        test::writeFieldElsewhere(t.path(folder()), t.table, "c1", 1, "7");
        leaveKilledRun(folder(), s.killed, asRead ? read : "X");
      });
      const std::vector<std::string> refused = keptWith(kTablesRefused);
      EXPECT_FALSE(refused.empty()) << "not refused: " << printed;
      if (!refused.empty()) {
        const std::string& told = refused.back();
        EXPECT_LT(told.find(s.killed.told), told.find(kTablesRefused)) << told;
        const std::string named = "(" + inputTable(s.killed.table).fileName() + ", in the data folder ";
        EXPECT_NE(told.find(named), std::string::npos) << "another table was refused: " << told;
      }
      EXPECT_EQ(workingFiles(folder()), before) << "the refused step wrote a working file";
      EXPECT_FALSE(fs::exists(folder() / kJournalName));
      EXPECT_EQ(firstCell(folder(), s.killed.table), "7") << "the playback did not put the store back";
    }
  }
}

// The killed run alone: the playback puts back the records the window read, and the step saves or
// runs as usual, telling what was undone.
TEST_F(KilledRunPutBack, TheKilledRunAloneIsUndoneAndTheStepGoesOn) {
  for (const Step& s : steps()) {
    SCOPED_TRACE(s.name);
    // Another value would refuse the unification's start, before any playback.
    run(s, [&] { leaveKilledRun(folder(), s.killed, s.unification ? read : "X"); });
    EXPECT_EQ(keptWith(kTablesRefused), std::vector<std::string>{});
    EXPECT_FALSE(keptWith(s.killed.told).empty()) << ::testing::PrintToString(seen);
    EXPECT_NE(printed.find(s.done), std::string::npos) << "it did not save or run to its end: " << printed;
    EXPECT_FALSE(fs::exists(folder() / kJournalName));
    EXPECT_EQ(firstCell(folder(), s.killed.table), read);
  }
}

}  // namespace
}  // namespace kv
