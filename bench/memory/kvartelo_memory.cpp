// Memory over many stores with a reading alive. The program's own windows are driven on Qt's
// offscreen platform, on a copy of a sample school, as a planner drives them: the main menu's
// "6 - options" runs its loading pass, which keeps the tables it read in the program's state
// (Program::tablesRead) for as long as the program runs. Then one action is repeated many times
// (a row store in an editor's grid, an options step's START, a whole unification from the main
// menu and back, a save of the direct changes), and the heap in use and the resident set are read
// at two repetitions. What stays in memory must follow the tables read and
// the readings alive, never the number of stores: the growth per repetition should be about nothing.
//
// It is not a timed test. Besides the memory it times one row store of the hours assignment, from
// the grid's row change to the store's return, which must stay a few milliseconds.
//
// `kvartelo-memory --help` lists its arguments. Measure an optimised build: the sanitizers keep
// their own heap, which glibc's counters do not see.

#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/frmmenu.h"
#include "data/csv_import.h"
#include "data/program.h"
#include "display/frmmodif.h"
#include "input/frmafisarecup.h"
#include "input/frmafisarer.h"
#include "input/frmoptiuni.h"
#include "options/frmcomasareop.h"
#include "options/frmgolireoptiuni.h"
#include "phases/phase1/frmalgoritmf5.h"
#include "phases/phase3/frmfaza3.h"
#include "platform/database.h"
#include "platform/heap_in_use.h"
#include "platform/qt/bound_table.h"
#include "platform/qt/form.h"
#include "platform/qt/qt_screen.h"
#include "records/working_files.h"

namespace fs = std::filesystem;

namespace {

// ---- Measuring -------------------------------------------------------------------------------

struct Usage {
  double heap = 0;  // bytes the allocator has handed out and not got back
  double rss = 0;   // bytes of the process in memory
};

// Freed memory is given back to the system first, so that the resident set follows the heap.
Usage usageNow() {
  malloc_trim(0);
  Usage u;
  u.heap = static_cast<double>(kv::heapInUse());
  std::ifstream statm("/proc/self/statm");
  long long size = 0, resident = 0;
  statm >> size >> resident;
  u.rss = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
  return u;
}

// Runs what the event loop would between two clicks of the planner: the windows closed are
// deleted, the desktop's activations answered.
void settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// The processor time of this thread, in milliseconds: unlike the clock on the wall, it does not
// count the waits for the disk, nor the time other programs of a busy machine took.
double threadMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

[[noreturn]] void fail(const std::string& why) { throw std::runtime_error(why); }

// ---- A program on a copy of a sample school -----------------------------------------------------

// A folder of our own in the temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "kvartelo-memory-XXXXXX").string();
    if (!mkdtemp(pattern.data())) fail("cannot make a folder in " + fs::temp_directory_path().string());
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The program with its windows on a fresh data folder made from the CSV files of a sample school,
// its main menu shown as after the cover.
class Session {
 public:
  Session(const fs::path& csv, const fs::path& folder) {
    kv::ImportOptions options;
    options.syncToDisk = false;  // a throwaway folder
    const kv::LoadResult imported = kv::importCsvSchool(csv, folder, options);
    if (!imported.ok) fail("the sample school " + csv.string() + " cannot be imported:\n" + imported.text());
    program_.folder = folder;
    forms_ = std::make_unique<kv::Forms>(program_);
    forms_->afterFault = [this] { forms_->show<kv::frmmenu>(); };
    forms_->afterShow = [this](kv::Form&) { ++shows_; };
    forms_->show<kv::frmmenu>();
    settle();
  }
  ~Session() {
    forms_.reset();
    settle();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The window of type F, which the last click must have opened.
  template <class F>
  F& window(const char* what) {
    F* f = forms_->find<F>();
    if (!f) fail(std::string(what) + " did not open");
    return *f;
  }
  // The planner clicks the button of the window, and the program answers before the next click.
  void click(kv::Form& w, const char* button) {
    QPushButton* b = w.button(button);
    if (!b) fail("the window " + w.formName() + " has no button " + button);
    b->click();
    settle();
  }
  // The main menu's "6 - options": its loading pass keeps what it read in the program's state.
  kv::frmoptiuni& optionsFromTheMainMenu() {
    click(window<kv::frmmenu>("the main menu"), "cmdoptiuni");
    if (program_.tablesRead.empty()) fail("the options menu's loading pass kept no reading");
    return window<kv::frmoptiuni>("the options menu");
  }
  kv::Program& program() { return program_; }
  // How many windows were shown since the session began.
  long shows() const { return shows_; }

 private:
  kv::Program program_;
  std::unique_ptr<kv::Forms> forms_;
  long shows_ = 0;
};

// ---- The actions -----------------------------------------------------------------------------

// One repetition of an action, numbered from 1; it throws when the program did not do it.
using Repetition = std::function<void(int)>;

// The times of row stores, in milliseconds: on the wall, and on the processor.
struct StoreTimes {
  std::vector<double> wall, processor;
};

// Row stores in an editor's grid: each repetition changes the field of one of the first two records
// and moves the cursor to the other one, which stores the record changed. The two values take
// turns on each record, so that every store changes something. With `times`, the time of each row
// change, the store inside it, is added there.
Repetition rowStores(kv::GridForm& editor, int field, QString one, QString other, StoreTimes* times) {
  kv::BoundTable* table = editor.table();
  kv::BoundGrid* grid = editor.grid();
  if (!table || !grid || !table->isOpen()) fail("the grid of " + editor.formName() + " is not open");
  if (table->rowCount() < 2) fail("the grid of " + editor.formName() + " holds fewer than two records");
  const int column = table->modelColumn(field);
  grid->setCurrentIndex(table->index(0, column));
  return [=, &editor](int k) {
    const int row = (k - 1) % 2;
    const QString& value = ((k - 1) / 2) % 2 ? other : one;
    if (!table->setText(row, field, value)) fail("the grid of " + editor.formName() + " took no text");
    const double processorStart = threadMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    grid->setCurrentIndex(table->index(1 - row, column));
    const auto end = std::chrono::steady_clock::now();
    if (times) {
      times->wall.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      times->processor.push_back(threadMilliseconds() - processorStart);
    }
    if (table->hasPending() || !table->message().isEmpty())
      fail("store " + std::to_string(k) + " of " + editor.formName() + " failed: " + table->message().toStdString());
    // The first store of each record is read back from the file, so that a run that stored
    // nothing never passes for one that keeps no memory.
    if (k <= 2) {
      kv::Database db;
      std::optional<kv::TableRows> rows;
      if (db.open(table->file())) rows = db.read(table->tableName().toStdString());
      if (!rows ||
          rows->text(static_cast<std::size_t>(row), table->fieldName(field).toStdString()) != value.toStdString())
        fail("store " + std::to_string(k) + " of " + editor.formName() + " did not reach " + table->file().string());
    }
    settle();
  };
}

// A START of an options step's window, which must go through the tables' windows and end with the
// window's mark, and nothing else printed since the click (the mark of a run again takes the
// place of the last run's).
Repetition startAgain(Session& s, kv::Form& w) {
  return [&s, &w](int k) {
    const std::size_t printed = w.canvas().printedTexts().size();
    const long shows = s.shows();
    s.click(w, "cmdstart");
    const std::vector<std::string> texts = w.canvas().printedTexts();
    const std::vector<std::string> since(texts.begin() + static_cast<std::ptrdiff_t>(std::min(printed, texts.size())),
                                         texts.end());
    const bool solved = s.shows() > shows && !texts.empty() && texts.back() == "SOLVED" &&
                        (since.empty() || since == std::vector<std::string>{"SOLVED"});
    if (!solved) {
      std::string told;
      for (const std::string& t : since) told += "\n  " + t;
      fail("run " + std::to_string(k) + " of " + w.formName() + " did not solve:" + told);
    }
  };
}

// Answers the input boxes of what `click` starts with `answers`, all of them and nothing more.
void answered(const std::vector<std::string>& answers, const std::string& what, const std::function<void()>& click) {
  kv::InputSource& input = kv::InputSource::global();
  for (const std::string& a : answers) input.queue(a);
  click();
  if (input.pending()) fail(what + " left " + std::to_string(input.pending()) + " of its answers unasked");
}

// The unification from the main menu ("7", phase I's "s t a r t" answered with version 5 and 4
// hours a day), its report left by the last phase III pass, and that window's MENU.
void unification(Session& s, int k) {
  s.click(s.window<kv::frmmenu>("the main menu"), "cmdcomasare");
  kv::frmalgoritmf5& phase1 = s.window<kv::frmalgoritmf5>("the unification's phase I");
  answered({"5", "4"}, "unification " + std::to_string(k), [&] { s.click(phase1, "Command1"); });
  kv::frmfaza3& last = s.window<kv::frmfaza3>("the unification's report");
  if (s.program().control.pascomasare != 4) fail("unification " + std::to_string(k) + " did not file its variant");
  s.click(last, "Command1");
}

// The first cell of the class timetable as V.txt holds it, blanks trimmed.
std::string firstMorningCell(kv::Program& program) {
  kv::WorkingFiles files(program);
  files.get(kv::WorkingFile::V, 1);
  std::string cell(files.recv.raw(1));
  cell.erase(cell.find_last_not_of(' ') + 1);
  return cell;
}

// A save of the direct changes window ("10", day 1, hour 1, class 1, a code, day 0, yes): the
// code takes turns, so that every save changes the cell.
Repetition directChangesSaves(Session& s) {
  return [&s](int k) {
    const std::string code = k % 2 ? "500" : "499";
    answered({"1", "1", "1", code, "0", "Y"}, "direct changes " + std::to_string(k),
             [&] { s.click(s.window<kv::frmmenu>("the main menu"), "cmdmodificari"); });
    // The first saves are read back from the file, so that a run that saved nothing never passes
    // for one that keeps no memory.
    if (k <= 2 && firstMorningCell(s.program()) != code)
      fail("save " + std::to_string(k) + " of the direct changes did not reach V.txt");
  };
}

struct Action {
  const char* key;    // its name on the command line
  const char* title;  // its line in the table
  const char* sample;
  const char* unit;  // what one repetition is
  int first, last;   // the repetitions measured, by default
  // Opens the windows on the program as a planner reaches the action, and returns a repetition.
  std::function<Repetition(Session&, StoreTimes& storeTimes)> open;
};

std::vector<Action> actions() {
  return {
      {"couplings", "6 - options, 6-1 couplings' table, row stores", "medium", "store", 100, 600,
       [](Session& s, StoreTimes&) {
         s.click(s.optionsFromTheMainMenu(), "cmdcup");
         return rowStores(s.window<kv::frmafisarecup>("6-1, the couplings' table"), 0, "m1", "m2", nullptr);
       }},
      {"hours", "6 - options, MENU, 4 - hours assignment, row stores", "large", "store", 100, 600,
       [](Session& s, StoreTimes& times) {
         s.click(s.optionsFromTheMainMenu(), "cmdmenu");
         s.click(s.window<kv::frmmenu>("the main menu"), "cmdrepartizare");
         return rowStores(s.window<kv::frmafisarer>("4 - hours assignment"), 1, "1", "2", &times);
       }},
      {"merged", "6 - options, merging execution, START again", "medium", "run", 5, 30,
       [](Session& s, StoreTimes&) {
         s.click(s.optionsFromTheMainMenu(), "cmdcomasareop");
         return startAgain(s, s.window<kv::frmcomasareop>("the merging execution"));
       }},
      {"emptying", "6 - options, 6-3 emptying, START again", "medium", "run", 1, 30,
       [](Session& s, StoreTimes&) {
         s.click(s.optionsFromTheMainMenu(), "cmdgolireoptiuni");
         return startAgain(s, s.window<kv::frmgolireoptiuni>("6-3, emptying the options tables"));
       }},
      {"unification", "6 - options, MENU, 7 - unification, MENU, again", "medium", "run", 3, 10,
       [](Session& s, StoreTimes&) -> Repetition {
         s.click(s.optionsFromTheMainMenu(), "cmdmenu");
         return [&s](int k) { unification(s, k); };
       }},
      {"direct", "6 - options, MENU, 7, 10 - direct changes, saves", "medium", "save", 10, 100,
       [](Session& s, StoreTimes&) {
         s.click(s.optionsFromTheMainMenu(), "cmdmenu");
         unification(s, 0);
         return directChangesSaves(s);
       }},
  };
}

// ---- What one action measured, and the table ---------------------------------------------------

struct Measured {
  const Action* action;
  int first, last;
  Usage atFirst, atLast;
};

Measured measure(const Action& a, int first, int last, const fs::path& samples, const fs::path& folder,
                 StoreTimes& storeTimes) {
  Session session(samples / a.sample, folder);
  const Repetition once = a.open(session, storeTimes);
  Measured m{&a, first, last, {}, {}};
  for (int k = 1; k <= last; ++k) {
    once(k);
    if (k == first) m.atFirst = usageNow();
    if (k == last) m.atLast = usageNow();
  }
  return m;
}

void printTable(const std::vector<Measured>& rows) {
  constexpr double kMB = 1024.0 * 1024.0, kKB = 1024.0;
  std::printf("%-52s %-7s %-9s %9s %9s %9s %11s %9s %9s %9s %11s\n", "action", "sample", "reps", "heap MB", "heap MB",
              "growth", "per rep", "RSS MB", "RSS MB", "growth", "per rep");
  std::printf("%-52s %-7s %-9s %9s %9s %9s %11s %9s %9s %9s %11s\n", "", "", "measured", "at first", "at last", "MB",
              "kB", "at first", "at last", "MB", "kB");
  for (const Measured& m : rows) {
    const double reps = m.last - m.first;
    const double heap = m.atLast.heap - m.atFirst.heap, rss = m.atLast.rss - m.atFirst.rss;
    const std::string span = std::to_string(m.first) + "-" + std::to_string(m.last);
    std::printf("%-52s %-7s %-9s %9.1f %9.1f %+9.1f %+11.1f %9.1f %9.1f %+9.1f %+11.1f\n", m.action->title,
                m.action->sample, span.c_str(), m.atFirst.heap / kMB, m.atLast.heap / kMB, heap / kMB,
                heap / reps / kKB, m.atFirst.rss / kMB, m.atLast.rss / kMB, rss / kMB, rss / reps / kKB);
  }
}

// ---- The command line ------------------------------------------------------------------------

void printUsage(std::ostream& out) {
  out << "usage: kvartelo-memory [--samples DIR] [--only NAME[,NAME...]] [--NAME FIRST:LAST]...\n"
         "       kvartelo-memory --help | -h\n"
         "Repeats each action on a fresh copy of its sample school (from DIR, by default the samples of\n"
         "this checkout), a loading pass of the main menu's \"6 - options\" keeping its reading alive, and\n"
         "prints the heap in use (after malloc_trim) and the resident set at repetitions FIRST and LAST,\n"
         "their growth and the growth per repetition. Then the median time of a row store of the hours\n"
         "assignment. The actions (NAME, what one repetition is, its sample, FIRST:LAST by default):\n";
  for (const Action& a : actions())
    out << "  " << a.key << std::string(12 - std::string_view(a.key).size(), ' ') << a.title << " (" << a.unit << ", "
        << a.sample << ", " << a.first << ":" << a.last << ")\n";
}

[[noreturn]] void usage(const std::string& why) {
  std::cerr << "kvartelo-memory: " << why << "\n";
  printUsage(std::cerr);
  std::exit(2);
}

struct Options {
  fs::path samples = KVARTELO_SAMPLES_DIR;
  std::vector<std::string> only;                     // every action when empty
  std::map<std::string, std::pair<int, int>> spans;  // FIRST:LAST given, by action
};

std::pair<int, int> parseSpan(const std::string& arg, const std::string& text) {
  int first = 0, last = 0;
  char colon = 0, rest = 0;
  std::istringstream in(text);
  if (!(in >> first >> colon >> last) || colon != ':' || in >> rest || first < 1 || last <= first)
    usage(arg + " wants FIRST:LAST, whole numbers with 1 <= FIRST < LAST; not " + text);
  return {first, last};
}

Options parse(int argc, char** argv) {
  Options o;
  const std::vector<Action> known = actions();
  auto isAction = [&](std::string_view name) {
    return std::any_of(known.begin(), known.end(), [&](const Action& a) { return name == a.key; });
  };
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    auto value = [&]() -> std::string {
      if (k + 1 >= argc) usage("missing value after " + a);
      return argv[++k];
    };
    if (a == "--help" || a == "-h") {
      printUsage(std::cout);
      std::exit(0);
    } else if (a == "--samples") {
      o.samples = value();
    } else if (a == "--only") {
      std::istringstream names(value());
      for (std::string name; std::getline(names, name, ',');) {
        if (!isAction(name)) usage("no action is called " + name);
        o.only.push_back(name);
      }
    } else if (a.rfind("--", 0) == 0 && isAction(a.substr(2))) {
      o.spans[a.substr(2)] = parseSpan(a, value());
    } else {
      usage("unknown argument " + a);
    }
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  try {
    const TempFolder temp;
    // Without a session's runtime folder Qt would make one of its own and leave it behind.
    if (const char* r = std::getenv("XDG_RUNTIME_DIR"); !r || !*r) {
      fs::create_directory(temp.path() / "runtime");
      fs::permissions(temp.path() / "runtime", fs::perms::owner_all);
      setenv("XDG_RUNTIME_DIR", (temp.path() / "runtime").c_str(), 1);
    }
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // as the program: its numbers never follow the desktop's locale
    // The program as a planner runs it, keeping nothing for a script's checks; yet an input box
    // that nothing answers is a fault of the run, never a dialog waiting for a planner.
    kv::InputSource& input = kv::InputSource::global();
    input.onAsk = [&input](const std::string& prompt) {
      if (!input.pending()) throw std::runtime_error("no answer queued for the input box \"" + prompt + "\"");
    };

#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
    std::printf("note: not an optimised build, or one with sanitizers: the figures are not those of the program\n");
#endif
    std::vector<Measured> rows;
    StoreTimes storeTimes;  // of the hours assignment
    int sessions = 0;
    const std::vector<Action> all = actions();  // the rows point into it
    for (const Action& a : all) {
      if (!options.only.empty() && std::find(options.only.begin(), options.only.end(), a.key) == options.only.end())
        continue;
      const auto span = options.spans.count(a.key) ? options.spans.at(a.key) : std::make_pair(a.first, a.last);
      const fs::path folder = temp.path() / ("school-" + std::to_string(++sessions));
      rows.push_back(measure(a, span.first, span.second, options.samples, folder, storeTimes));
      fs::remove_all(folder);
    }
    printTable(rows);
    if (!storeTimes.wall.empty())
      std::printf(
          "a row store of the hours assignment (large), from the row change to its return: median %.2f ms "
          "over %zu stores (%.2f ms on the processor)\n",
          median(storeTimes.wall), storeTimes.wall.size(), median(storeTimes.processor));
  } catch (const std::exception& e) {
    std::cerr << "kvartelo-memory: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
