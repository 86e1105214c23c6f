// Options steps, the merged run and the step-by-step chain on a school one of whose options
// tables cannot be read or written: no table changes, byte for byte, and the window says so in
// red where its own texts stand, whole and clear of its controls; once the table is free again,
// the step run again tells its own outcome, not the refusal before.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/frmalgoritmd.h"
#include "data/input_tables.h"
#include "data/options_tables.h"
#include "input/frmafisareop1.h"
#include "input/frmoptiuni.h"
#include "options/frmcodidincupsiop.h"
#include "options/frmcomasareop.h"
#include "options/frmcomasopt.h"
#include "options/frmcupsiop.h"
#include "options/frmgolireoptiuni.h"
#include "options/frmorelibere.h"
#include "options/options_work.h"
#include "platform/database.h"
#include "platform/file_journal.h"
#include "platform/qt/form.h"
#include "platform/qt/whole_text.h"
#include "platform/write_points.h"
#include "support/file_digests.h"
#include "support/lock_elsewhere.h"
#include "support/qt/window_test.h"
#include "support/table_lock_elsewhere.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

// What is wrong with the options table of a day.
enum class Fault {
  NotADatabase,     // the file holds something else
  MissingField,     // the table lacks the field of class 2
  WriteRefused,     // the table reads, but refuses any change
  FreeHourRefused,  // the table refuses only a change that writes the free-hour code
  Locked,           // another program holds the table's write lock (the test takes and lifts it)
};

const char* faultName(Fault f) {
  switch (f) {
    case Fault::NotADatabase:
      return "not a database";
    case Fault::MissingField:
      return "field c2 missing";
    case Fault::WriteRefused:
      return "changes refused";
    case Fault::FreeHourRefused:
      return "free hours refused";
    case Fault::Locked:
      return "locked";
  }
  return "";
}

void execute(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string why = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << why;
}

void breakTable(const std::filesystem::path& folder, int day, Fault fault) {
  const std::filesystem::path file = optionsTable(day).path(folder);
  switch (fault) {
    case Fault::Locked:
      return;
    case Fault::NotADatabase:
      std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
      return;
    case Fault::MissingField:
      execute(file, "ALTER TABLE \"optiuni1\" DROP COLUMN \"c2\"");
      return;
    case Fault::WriteRefused:
    case Fault::FreeHourRefused: {
      std::string when;
      if (fault == Fault::FreeHourRefused) {
        // A field that becomes "500"; the other fields of the record may hold it already.
        for (int c = 1; c <= 80; ++c) {
          const std::string f = "\"c" + std::to_string(c) + "\"";
          when += (c == 1 ? " WHEN " : " OR ") + ("(NEW." + f + " = '500' AND OLD." + f + " IS NOT '500')");
        }
      }
      execute(file, "CREATE TRIGGER \"refused\" BEFORE UPDATE ON \"optiuni1\"" + when +
                        " BEGIN SELECT RAISE(ABORT, 'the table refuses the change'); END");
      return;
    }
  }
}

// The records of a table as texts, for tables that are the same without being the same bytes.
std::vector<std::vector<std::string>> recordsOf(const std::filesystem::path& folder, int day) {
  Database db;
  if (!db.open(optionsTable(day).path(folder))) return {};
  auto rows = db.read(optionsTable(day).table);
  return rows ? rows->rows : std::vector<std::vector<std::string>>{};
}

// A step as the planner starts it from the options menu; `breakNow` makes the fault at the
// moment it can be made (after the reload that opens the step, where there is one). Returns
// the window that tells the outcome.
using Step = Form* (*)(frmoptiuni& menu, const std::function<void()>& breakNow);

// A menu button that opens the step's window W, then the window's button that runs the step.
template <class W>
Form* press(frmoptiuni& menu, const char* opens, const char* runs, const std::function<void()>& breakNow) {
  menu.button(opens)->click();
  breakNow();
  auto* w = menu.forms().find<W>();
  w->button(runs)->click();
  return w;
}
Form* emptying(frmoptiuni& m, const std::function<void()>& b) {
  return press<frmgolireoptiuni>(m, "cmdgolireoptiuni", "cmdstart", b);
}
Form* couplings(frmoptiuni& m, const std::function<void()>& b) {
  return press<frmcupsiop>(m, "cmdcuplajesioptionale", "cmdstart", b);
}
Form* extendedZone(frmoptiuni& m, const std::function<void()>& b) {
  InputSource::global().queue("");  // the free-hours table's box after class 20
  return press<frmorelibere>(m, "cmdolc", "cmdzonaextinsa", b);
}
Form* freeHours(frmoptiuni& m, const std::function<void()>& b) {
  InputSource::global().queue("");
  return press<frmorelibere>(m, "cmdolc", "cmdamplasare", b);
}
Form* instructors(frmoptiuni& m, const std::function<void()>& b) {
  return press<frmcodidincupsiop>(m, "cmdcupsiop", "cmdstart", b);
}
Form* mergedRun(frmoptiuni& m, const std::function<void()>& b) {
  return press<frmcomasareop>(m, "cmdcomasareop", "cmdstart", b);
}
Form* chain(frmoptiuni& menu, const std::function<void()>& breakNow) {
  breakNow();  // the chain reloads every table before its first link: the fault lets them be read
  menu.button("cmdcomasareopt")->click();
  return menu.forms().find<frmcomasopt>();
}

struct Case {
  const char* step;
  Step run;
  int day;
  Fault fault;
  bool emptyFirst = false;         // the sample's options emptied first, so that the step writes the day
  const char* again = "cmdstart";  // the button of the step's window that runs it again
};
// A test's name shows the case by its meaning, not by its bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.step << ", opt" << c.day << ": " << faultName(c.fault) << (c.emptyFirst ? ", options emptied first" : "");
}

class OptionsFaults : public ::testing::TestWithParam<Case> {
 protected:
  OptionsFaults() : sample_("medium") {
    program_.folder = sample_.path();
    forms_ = std::make_unique<Forms>(program_);
  }
  ~OptionsFaults() override {
    while (InputSource::global().pending()) InputSource::global().ask(nullptr, "", "", "", 0, 0);
    forms_.reset();
    test::settle();
  }
  Forms& forms() { return *forms_; }
  Program& program() { return program_; }
  const std::filesystem::path& folder() const { return program_.folder; }

  frmoptiuni& optionsMenu() {
    program_.control.stare = stareoptiuni;
    frmalgoritmd::show(forms());
    return *forms().find<frmoptiuni>();
  }
  std::array<std::string, 6> tableBytes() const {
    std::array<std::string, 6> out;
    for (int d = 1; d <= 6; ++d) out[d - 1] = test::bytesOfFile(optionsTable(d).path(folder()));
    return out;
  }
  // Empties the options of every class.
  void emptyTheOptions() {
    std::vector<OptionsField> fields;
    for (int d = 1; d <= 6; ++d)
      for (std::size_t r = 0; r < 14; ++r)
        for (int c = 1; c <= 30; ++c) fields.push_back({d, static_cast<long long>(r + 1), "c" + std::to_string(c), ""});
    std::string message;
    ASSERT_TRUE(storeOptionsFields(folder(), fields, message)) << message;
  }

  // What the window printed from its notice on: each line in red, whole inside the window and
  // under none of its controls, and naming the table.
  void expectNotice(Form& w, const std::string& file) {
    const auto placed = w.canvas().placedTexts();
    std::size_t first = placed.size();
    // The first line of the notice, perhaps wrapped.
    for (std::size_t i = 0; i < placed.size() && first == placed.size(); ++i)
      if (placed[i].text.starts_with("NOTHING WAS CHANGED")) first = i;
    ASSERT_LT(first, placed.size()) << "no notice in " << w.formName();
    std::string said;
    const double lineHeight = w.canvas().textHeight();
    for (std::size_t i = first; i < placed.size(); ++i) {
      const auto& t = placed[i];
      SCOPED_TRACE(t.text);
      said += t.text + " ";
      EXPECT_EQ(t.color, (Rgb{250, 0, 0}));
      EXPECT_GE(t.x, 0);
      EXPECT_LE(t.x + t.width, w.width() * kTwipsPerPixel);
      EXPECT_LE(t.y + lineHeight, w.height() * kTwipsPerPixel);
      const QRectF line(t.x / kTwipsPerPixel, t.y / kTwipsPerPixel, t.width / kTwipsPerPixel,
                        lineHeight / kTwipsPerPixel);
      for (const QWidget* c : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c->isVisibleTo(&w)) {
          EXPECT_FALSE(line.intersects(QRectF(c->geometry()))) << c->objectName().toStdString();
        }
    }
    EXPECT_NE(said.find(kOptionsUnchanged), std::string::npos) << said;
    EXPECT_NE(said.find(file), std::string::npos) << said;
    for (const std::string& t : w.canvas().printedTexts()) EXPECT_NE(t, "SOLVED");
  }

 private:
  test::SampleDataFolder sample_;
  Program program_;
  std::unique_ptr<Forms> forms_;
};

TEST_P(OptionsFaults, ARefusedStepChangesNoTableAndSaysSo) {
  const Case& c = GetParam();
  if (c.emptyFirst) emptyTheOptions();
  frmoptiuni& menu = optionsMenu();
  std::array<std::string, 6> before;
  Form* w = c.run(menu, [&] {
    breakTable(folder(), c.day, c.fault);
    before = tableBytes();
  });
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(tableBytes(), before);
  expectNotice(*w, optionsTable(c.day).fileName());
  test::screenshot(*w, std::string("options-refused-") + c.step + "-opt" + std::to_string(c.day) + "-" +
                           std::to_string(static_cast<int>(c.fault)));
}

INSTANTIATE_TEST_SUITE_P(
    StepsAndFaults, OptionsFaults,
    ::testing::Values(
        Case{"6-3", emptying, 3, Fault::NotADatabase}, Case{"6-3", emptying, 4, Fault::MissingField},
        Case{"6-3", emptying, 5, Fault::WriteRefused}, Case{"6-4", couplings, 3, Fault::NotADatabase},
        Case{"6-4", couplings, 5, Fault::WriteRefused, true}, Case{"6-5-1", extendedZone, 3, Fault::NotADatabase},
        Case{"6-5-2", freeHours, 5, Fault::NotADatabase}, Case{"6-5-2", freeHours, 5, Fault::WriteRefused, true},
        Case{"6-6", instructors, 3, Fault::NotADatabase}, Case{"6-6", instructors, 5, Fault::WriteRefused, true},
        Case{"merged", mergedRun, 3, Fault::NotADatabase}, Case{"merged", mergedRun, 5, Fault::WriteRefused},
        Case{"chain", chain, 5, Fault::WriteRefused}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name =
          std::string(info.param.step) + "_opt" + std::to_string(info.param.day) + "_" + faultName(info.param.fault);
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// A run that stops half-way, after some of its steps were stored, puts every table back as it
// found it: the same records (the files' own counters of changes aside), the school data as the
// run found them, and the window says that nothing was changed.
class OptionsRunFaults : public OptionsFaults {};

TEST_P(OptionsRunFaults, ARunStoppedHalfWayPutsTheTablesBack) {
  const Case& c = GetParam();
  if (c.emptyFirst) emptyTheOptions();
  frmoptiuni& menu = optionsMenu();
  std::array<std::vector<std::vector<std::string>>, 6> before;
  Array2<Integer> assignment = program().data.repartizareore;
  Form* w = c.run(menu, [&] {
    breakTable(folder(), c.day, c.fault);
    for (int d = 1; d <= 6; ++d) before[d - 1] = recordsOf(folder(), d);
    assignment = program().data.repartizareore;
  });
  ASSERT_NE(w, nullptr);
  for (int d = 1; d <= 6; ++d) EXPECT_EQ(recordsOf(folder(), d), before[d - 1]) << "day " << d;
  for (int i = 1; i <= program().data.nrinstructori; ++i)
    for (int k = 1; k <= program().data.nrcolective; ++k)
      ASSERT_EQ(program().data.repartizareore(i, k), assignment(i, k)) << i << ", class " << k;
  expectNotice(*w, optionsTable(c.day).fileName());
  EXPECT_EQ(program().control.stare, starerepaus);
  test::screenshot(*w, std::string("options-run-put-back-") + c.step);
}

// The emptied tables hold no free hour: the run's free hours are refused, and what the earlier
// steps stored (the couplings) can be put back.
INSTANTIATE_TEST_SUITE_P(FreeHoursRefused, OptionsRunFaults,
                         ::testing::Values(Case{"merged", mergedRun, 5, Fault::FreeHourRefused, true},
                                           Case{"chain", chain, 5, Fault::FreeHourRefused, true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.step); });

// The sample's tables hold free hours, and the table refuses to take them back either: the run
// cannot put it back, and says so rather than that nothing changed.
TEST_F(OptionsRunFaults, ARunThatCannotPutTheTablesBackSaysSo) {
  frmoptiuni& menu = optionsMenu();
  Form* w = mergedRun(menu, [&] { breakTable(folder(), 5, Fault::FreeHourRefused); });
  ASSERT_NE(w, nullptr);
  const std::vector<std::string> texts = w->canvas().printedTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_TRUE(texts.front().starts_with("THE OPTIONS TABLES COULD NOT BE PUT BACK")) << texts.front();
  for (const std::string& t : texts) EXPECT_FALSE(t.starts_with("NOTHING WAS CHANGED")) << t;
  EXPECT_EQ(program().control.stare, starerepaus);
}

// A step refused by another program's lock, run again once the lock is gone, solves: the red
// refusal goes, and its mark stands alone.
class OptionsRefusedThenFree : public OptionsFaults {};

TEST_P(OptionsRefusedThenFree, TheRefusalGoesWhenTheStepRunsAgain) {
  const Case& c = GetParam();
  if (c.emptyFirst) emptyTheOptions();
  frmoptiuni& menu = optionsMenu();
  std::unique_ptr<test::TableLockElsewhere> lock;
  Form* w = c.run(menu, [&] {
    lock = std::make_unique<test::TableLockElsewhere>(optionsTable(c.day).path(folder()), test::TableLock::Write);
  });
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(lock && lock->held());
  expectNotice(*w, optionsTable(c.day).fileName());
  ASSERT_TRUE(lock->letGo());
  const std::string name = w->formName();
  w->button(c.again)->click();
  w = forms().find(name);
  ASSERT_NE(w, nullptr) << name << " closed";
  const std::vector<std::string> texts = w->canvas().printedTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "SOLVED"), texts.end()) << ::testing::PrintToString(texts);
  for (const QtScreen::PlacedText& t : w->canvas().placedTexts()) {
    EXPECT_EQ(t.text.find("NOTHING WAS CHANGED"), std::string::npos) << t.text;
    EXPECT_EQ(t.text.find("locked"), std::string::npos) << t.text;
  }
  for (const std::string& t : w->canvas().wholeTexts()) EXPECT_EQ(t.find("locked"), std::string::npos) << t;
  test::screenshot(*w, std::string("options-refused-then-free-") + c.step);
}

INSTANTIATE_TEST_SUITE_P(Steps, OptionsRefusedThenFree,
                         ::testing::Values(Case{"6-3", emptying, 5, Fault::Locked},
                                           Case{"6-4", couplings, 5, Fault::Locked, true},
                                           Case{"6-5-2", freeHours, 5, Fault::Locked, true, "cmdamplasare"},
                                           Case{"6-6", instructors, 5, Fault::Locked, true},
                                           Case{"merged", mergedRun, 5, Fault::Locked}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name = info.param.step;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// Another program's write lock on the options table of one day, the first or the last of the
// week, while a step or a run stores that day: its notice names that day's file, word for word.
class OptionsLockOfADay : public OptionsFaults {};

TEST_P(OptionsLockOfADay, TheNoticeNamesTheFileOfTheDayLocked) {
  const Case& c = GetParam();
  // A cell of the day for the emptying to take away, so that the store reaches that day's table.
  std::string message;
  ASSERT_TRUE(storeOptionsFields(folder(), {{c.day, 1, "c1", "12"}}, message)) << message;
  frmoptiuni& menu = optionsMenu();
  std::unique_ptr<test::TableLockElsewhere> lock;
  std::array<std::string, 6> before;
  Form* w = c.run(menu, [&] {
    lock = std::make_unique<test::TableLockElsewhere>(optionsTable(c.day).path(folder()), test::TableLock::Write);
    before = tableBytes();
  });
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(lock && lock->held());
  EXPECT_EQ(tableBytes(), before);
  EXPECT_EQ(w->canvas().wholeTexts(),
            (std::vector<std::string>{"NOTHING WAS CHANGED in the options tables:",
                                      "opt" + std::to_string(c.day) +
                                          ".db, table \"optiuni1\": the file is locked by another program; close "
                                          "it there and try again"}));
}

INSTANTIATE_TEST_SUITE_P(Days, OptionsLockOfADay,
                         ::testing::Values(Case{"6-3", emptying, 1, Fault::Locked},
                                           Case{"6-3", emptying, 6, Fault::Locked},
                                           Case{"merged", mergedRun, 6, Fault::Locked},
                                           Case{"chain", chain, 6, Fault::Locked}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name = std::string(info.param.step) + "_opt" + std::to_string(info.param.day);
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// Where a window shows "SOLVED": the top of each, in twips, in the order drawn.
std::vector<double> marksOf(Form& w) {
  std::vector<double> at;
  for (const QtScreen::PlacedText& t : w.canvas().placedTexts())
    if (t.text == "SOLVED") at.push_back(t.y);
  return at;
}

// A START takes away the red notice of the window's last refusal, and only that: a run refused
// (another step held the data folder), then run again and solved, then a START after it (the
// window's other step; one refused by a box, before it ran) leaves the solved run's mark.
TEST_F(OptionsRunFaults, AStartAfterARefusalAndASolvedRunKeepsThatRunsMark) {
  struct MarkCase {
    const char* name;
    const char* opens;  // the options menu's button that opens the window
    const char* window;
    bool box;          // the window asks for Enter as it opens (6-5, after class 20)
    const char* run;   // refused, then solved
    const char* then;  // pressed after
    std::function<void()> beforeThen;
    const char* told;            // what the box the last press asks begins with; none: no box
    std::vector<double> solved;  // where the marks stand once the run solved
    std::vector<double> atLast;  // and after the last press
  };
  std::unique_ptr<test::TableLockElsewhere> mondayLock;
  // An edit of Monday's grid that another program's lock keeps out: the merged run is not started.
  const auto editWaits = [&] {
    auto& monday = forms().show<frmafisareop1>();
    ASSERT_TRUE(monday.table()->setText(0, 1, "3"));
    mondayLock = std::make_unique<test::TableLockElsewhere>(optionsTable(1).path(folder()), test::TableLock::Write);
    ASSERT_TRUE(mondayLock->held());
    ASSERT_FALSE(monday.table()->store());
    InputSource::global().queue("");
  };
  const MarkCase cases[] = {
      {.name = "6-5: the extended zone, then the free hours",
       .opens = "cmdolc",
       .window = "frmorelibere",
       .box = true,
       .run = "cmdzonaextinsa",
       .then = "cmdamplasare",
       .beforeThen = [] {},
       .told = nullptr,
       .solved = {7700},
       .atLast = {7700, 8900}},
      {.name = "the merged run, then a START while an edit waits",
       .opens = "cmdcomasareop",
       .window = "frmcomasareop",
       .box = false,
       .run = "cmdstart",
       .then = "cmdstart",
       .beforeThen = editWaits,
       .told = "The changes could not be stored in opt1.db: the file is locked by another program",
       .solved = {2800},
       .atLast = {2800}},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.name);
    program().control.stare = starerepaus;
    if (c.box) InputSource::global().queue("");
    optionsMenu().button(c.opens)->click();
    Form* w = forms().find(c.window);
    ASSERT_NE(w, nullptr);
    {
      test::LockElsewhere step(folder());
      ASSERT_TRUE(step.held());
      w->button(c.run)->click();
    }
    const std::vector<std::string> refused = w->canvas().wholeTexts();
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(refused.front(), kOptionsUnchanged);
    EXPECT_EQ(marksOf(*w), std::vector<double>{});

    w->button(c.run)->click();
    EXPECT_EQ(marksOf(*w), c.solved);
    for (const std::string& t : w->canvas().wholeTexts()) EXPECT_NE(t, kOptionsUnchanged);

    ASSERT_NO_FATAL_FAILURE(c.beforeThen());
    const std::size_t asked = InputSource::global().prompts.size();
    w->button(c.then)->click();
    ASSERT_EQ(InputSource::global().prompts.size(), asked + (c.told ? 1 : 0));
    if (c.told) {
      EXPECT_TRUE(InputSource::global().prompts.back().starts_with(c.told)) << InputSource::global().prompts.back();
    }
    EXPECT_EQ(marksOf(*w), c.atLast);
    for (const std::string& t : w->canvas().wholeTexts()) EXPECT_NE(t, kOptionsUnchanged);
    EXPECT_EQ(InputSource::global().pending(), 0u);
    if (mondayLock) {
      ASSERT_TRUE(mondayLock->letGo());
      mondayLock.reset();
    }
    for (Form* f : std::vector<Form*>(forms().openForms())) f->unload();
    test::settle();
  }
}

// Another program takes a reader's lock on opt5.db (which the emptying and the couplings write)
// once the run's emptying is stored: the run can neither go on nor put the emptied tables back,
// and says so. Its journal keeps them; the next
// START, the lock gone, plays it back and solves, and tells the planner that the put-back was
// refused by a lock (not that the program was stopped), on lines within the window.
TEST_F(OptionsRunFaults, ARunPlayedBackAfterALockRefusedItsPutBackSaysSoWithinTheWindow) {
  frmoptiuni& menu = optionsMenu();
  const std::filesystem::path opt5 = optionsTable(5).path(folder());
  std::unique_ptr<test::TableLockElsewhere> lock;
  int stores = 0;
  // The second store of the run (the first is the emptying), before its commit.
  watchWritePoints([&](long, const char* file) {
    const std::string name = std::filesystem::path(file ? file : "").filename();
    if (name.starts_with("opt") && name.ends_with(".db") && ++stores == 2)
      lock = std::make_unique<test::TableLockElsewhere>(opt5, test::TableLock::ReadByKernel);
  });
  Form* w = mergedRun(menu, [] {});
  watchWritePoints(nullptr);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(lock && lock->held());
  std::vector<std::string> texts = w->canvas().printedTexts();
  ASSERT_FALSE(texts.empty());
  ASSERT_TRUE(texts.front().starts_with("THE OPTIONS TABLES COULD NOT BE PUT BACK")) << texts.front();
  ASSERT_TRUE(std::filesystem::exists(folder() / kJournalName));
  ASSERT_TRUE(lock->letGo());

  w->button("cmdstart")->click();
  texts = w->canvas().printedTexts();
  EXPECT_TRUE(test::showsWhole(texts, "SOLVED")) << ::testing::PrintToString(texts);
  EXPECT_TRUE(test::showsWhole(
      texts,
      "The last run of the options steps could not put the options tables back (opt5.db, table "
      "\"optiuni1\": the file is locked by another program). They are put back now, as they were before "
      "that run."))
      << ::testing::PrintToString(texts);
  for (const std::string& t : texts) {
    EXPECT_EQ(t.find("stopped"), std::string::npos) << t;
    EXPECT_FALSE(t.starts_with("THE OPTIONS TABLES COULD NOT")) << t;
  }
  EXPECT_EQ(test::canvasTextsCutShort(*w), std::vector<std::string>{});
  // The refusal had no room in the window, and was shown in its box as well: that goes too.
  EXPECT_EQ(boxText(w).toStdString(), "");
  EXPECT_FALSE(std::filesystem::exists(folder() / kJournalName));
  test::screenshot(*w, "options-run-played-back-after-a-lock");
}

}  // namespace
}  // namespace kv
