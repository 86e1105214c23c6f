// The benchmark says what each phase says when it stops (answering its notices with Enter, as
// the planner would), and undoes a step that a killed run left unfinished in its data folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/unattended_unification.h"
#include "data/csv_import.h"
#include "data/input_tables.h"
#include "phase2/phase2_support.h"
#include "phases/phase3/phase3_report.h"
#include "platform/file_journal.h"
#include "support/build_program.h"
#include "support/file_digests.h"
#include "support/sample_runs.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

extern char** environ;

namespace kv {
namespace {

namespace fs = std::filesystem;

struct BenchRun {
  bool killed = false;
  int exitCode = -1;
  std::string out, err;
};

// Starts the benchmark (`program`, or the build's) with the arguments and the file actions, in the
// test's environment with `env` before it and leak checks off; -1 when it cannot start.
pid_t startBench(const std::vector<std::string>& args, const std::vector<std::string>& env,
                 const posix_spawn_file_actions_t* actions, const test::BuildProgram& program = test::benchProgram()) {
  const std::string exe = program.pathToStart().string();
  if (exe.empty()) return -1;
  std::vector<std::string> all = {exe};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> vars(env.begin(), env.end());
  vars.push_back("ASAN_OPTIONS=detect_leaks=0");
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) vars.push_back(*e);
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, all[0].c_str(), actions, nullptr, argv.data(), envp.data()) != 0) {
    ADD_FAILURE() << "the benchmark cannot start";
    return -1;
  }
  return pid;
}

// Runs the benchmark (`program`, or the build's) to its end. `whileStopped`, when given, runs while
// the benchmark is stopped at the write point that KVARTELO_STOP_AT_WRITE names in `env`; the
// benchmark goes on after it.
BenchRun bench(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
               const std::function<void()>& whileStopped = {},
               const test::BuildProgram& program = test::benchProgram()) {
  test::TempFolder temp;
  const fs::path out = temp.path() / "out", err = temp.path() / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const pid_t pid = startBench(args, env, &actions, program);
  posix_spawn_file_actions_destroy(&actions);
  BenchRun r;
  if (pid < 0) return r;
  int status = 0;
  if (whileStopped) {
    waitpid(pid, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
      whileStopped();
      kill(pid, SIGCONT);
    } else {
      ADD_FAILURE() << "the benchmark did not stop at its write point";
    }
  }
  if (!whileStopped || WIFSTOPPED(status)) waitpid(pid, &status, 0);
  r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  r.out = test::bytesOfFile(out);
  r.err = test::bytesOfFile(err);
  return r;
}

// A run of the benchmark held at the write point `stopAt` (KVARTELO_STOP_AT_WRITE) while the test
// does what another process would meanwhile, and let go by finish(); killed if never let go.
class HeldBench {
 public:
  HeldBench(const std::vector<std::string>& args, long stopAt) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_ = startBench(args, {"KVARTELO_STOP_AT_WRITE=" + std::to_string(stopAt)}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    if (pid_ > 0 && waitpid(pid_, &status_, WUNTRACED) == pid_ && !WIFSTOPPED(status_)) ended_ = true;
  }
  ~HeldBench() {
    if (pid_ <= 0 || ended_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  HeldBench(const HeldBench&) = delete;
  HeldBench& operator=(const HeldBench&) = delete;

  // Stopped at its point (not ended before it).
  bool held() const { return pid_ > 0 && !ended_; }
  // Lets it go on to its end.
  BenchRun finish() {
    BenchRun r;
    if (pid_ <= 0) return r;
    if (!ended_) {
      kill(pid_, SIGCONT);
      waitpid(pid_, &status_, 0);
      ended_ = true;
    }
    r.killed = WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL;
    if (WIFEXITED(status_)) r.exitCode = WEXITSTATUS(status_);
    r.out = test::bytesOfFile(out());
    r.err = test::bytesOfFile(err());
    return r;
  }

 private:
  fs::path out() const { return temp_.path() / "out"; }
  fs::path err() const { return temp_.path() / "err"; }
  test::TempFolder temp_;
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
};

TEST(Benchmark, UndoesAStepThatAKilledRunLeftAndSaysSo) {
  test::TempFolder folder;
  test::copyPhase1Folder("small", 5, folder.path());
  const auto before = test::sha256OfFiles(folder.path());
  const std::string data = folder.path().string();
  const BenchRun killed = bench({"--data", data, "--phase2", "--route", "3", "--save"}, {"KVARTELO_KILL_AT_WRITE=5"});
  ASSERT_TRUE(killed.killed) << killed.err;
  ASSERT_NE(test::sha256OfFiles(folder.path()), before);

  const BenchRun next = bench({"--data", data, "--phase3", "--shift", "morning"});
  EXPECT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(next.err.rfind("kvartelo-bench: The last step on the working files did not end (the program was stopped "
                           "while it wrote them, or they could not be put back at its end). It was undone: the "
                           "working files are as they were before it",
                           0),
            0u)
      << next.err;
  EXPECT_NE(next.out.find("phase3 shift=morning"), std::string::npos) << next.out;
  EXPECT_EQ(test::sha256OfFiles(folder.path()), before);
}

// A run is one step: one that finds a journal it cannot play back moves it aside, says so and
// saves nothing; the next run goes on.
TEST(Benchmark, StopsAtADamagedJournalAndTheNextRunGoesOn) {
  test::TempFolder folder;
  test::copyPhase1Folder("small", 5, folder.path());
  const fs::path journal = folder.path() / "working-files.journal";
  std::ofstream(journal) << "half a journal";
  const auto before = test::sha256OfFiles(folder.path());
  const std::vector<std::string> args = {"--data", folder.path().string(), "--phase2", "--route", "1", "--save"};

  const BenchRun first = bench(args);
  EXPECT_EQ(first.exitCode, 1);
  EXPECT_EQ(first.err, "kvartelo-bench: The last step on the working files did not end, and its journal " +
                           journal.string() + " is damaged and cannot be played back; it was moved to " +
                           journal.string() +
                           ".damaged. The working files may hold that step half written: show the timetable to check "
                           "it, or build it again. Nothing was written; the next step goes on with the working files "
                           "as they are.\n");
  EXPECT_EQ(first.out, "");
  auto after = test::sha256OfFiles(folder.path());
  EXPECT_EQ(after.extract("working-files.journal.damaged").mapped(), before.at("working-files.journal"));
  auto kept = before;
  kept.erase("working-files.journal");
  EXPECT_EQ(after, kept) << "nothing saved";

  const BenchRun next = bench(args);
  EXPECT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(next.err, "");
  EXPECT_NE(next.out.find("phase2 route=1"), std::string::npos) << next.out;
}

// A trial run (without --save) of each phase that writes the working files, on a folder where it
// changes L.txt.
struct TrialPhase {
  const char* name;
  void (*copyFolder)(const std::string& school, int version, const fs::path& to);
  std::vector<std::string> args;
  std::string result;  // the start of its result line
  std::string putBack;  // the other files it changed, which its own put back brings back
};
const TrialPhase kTrialPhases[] = {
    {"phase II", test::copyPhase1Folder, {"--phase2", "--route", "3"}, "phase2 route=3 ", "V.txt, X.txt"},
    {"phase III", test::copyPhase2Folder, {"--phase3", "--shift", "morning"}, "phase3 shift=morning ", "V.txt"},
};

// What the steps say of a folder at .L.txt.put-back in the data folder, the name L.txt is put
// back under.
std::string putBackInTheWay(const fs::path& folder) {
  return "what stands under the name .L.txt.put-back in " + folder.string() +
         " is not a regular file (a link, a folder or a pipe); move it out of the data folder";
}

// When a working file the trial changed cannot be put back (here a folder put where the put back
// makes its new file while the run writes), the run says which and why, and fails; the journal
// keeps the file's earlier bytes. The next run says what is in the way, and once it is gone puts
// the file back, in words true of a step that was not stopped.
TEST(Benchmark, ATrialRunThatCannotPutTheFolderBackSaysSoAndFails) {
  for (const TrialPhase& p : kTrialPhases) {
    SCOPED_TRACE(p.name);
    test::TempFolder folder;
    p.copyFolder("small", 5, folder.path());
    const auto before = test::sha256OfFiles(folder.path());
    const fs::path inTheWay = folder.path() / ".L.txt.put-back";
    std::vector<std::string> args = {"--data", folder.path().string()};
    args.insert(args.end(), p.args.begin(), p.args.end());

    // Point 1 is the trial's journal; at 2, its first record, the steps have looked at the names.
    const BenchRun trial = bench(args, {"KVARTELO_STOP_AT_WRITE=2"}, [&] { fs::create_directory(inTheWay); });
    EXPECT_EQ(trial.exitCode, 1);
    EXPECT_NE(trial.out.find(p.result), std::string::npos) << trial.out;
    EXPECT_EQ(trial.err, "kvartelo-bench: the data folder was not put back as it was. Put back as they were: " +
                             p.putBack + ". L.txt could not be put back as it was: " + putBackInTheWay(folder.path()) +
                             ". The journal in the data folder keeps the earlier bytes: every step on the working "
                             "files puts them back first, and is refused until it can.\n");
    EXPECT_TRUE(fs::exists(folder.path() / "working-files.journal"));

    const BenchRun refused = bench(args);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "kvartelo-bench: The last step on the working files did not end and cannot be undone: "
              "L.txt cannot be put back: " +
                  putBackInTheWay(folder.path()) +
                  ". The journal stays, and every step on the working files plays it back first and is "
                  "refused until it can. Nothing was written.\n");

    fs::remove(inTheWay);
    const BenchRun next = bench(args);
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(next.err,
              "kvartelo-bench: The last step on the working files did not end (the program was stopped while it "
              "wrote them, or they could not be put back at its end). It was undone: the working files are as they "
              "were before it (L.txt put back).\n");
    EXPECT_EQ(test::sha256OfFiles(folder.path()), before);
  }
}

// What stands at a put-back name when the run begins refuses the trial before it writes anything,
// naming it: the folder stays as it was.
TEST(Benchmark, ATrialRunWithSomethingAtAPutBackNameIsRefusedAtOnce) {
  for (const TrialPhase& p : kTrialPhases) {
    SCOPED_TRACE(p.name);
    test::TempFolder folder;
    p.copyFolder("small", 5, folder.path());
    const fs::path inTheWay = folder.path() / ".L.txt.put-back";
    fs::create_directory(inTheWay);
    const auto before = test::sha256OfFiles(folder.path());
    std::vector<std::string> args = {"--data", folder.path().string()};
    args.insert(args.end(), p.args.begin(), p.args.end());
    const BenchRun r = bench(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "kvartelo-bench: What stands under the name .L.txt.put-back in " + folder.path().string() +
                         ", where L.txt would be put back if the step failed, is not a regular file (a link, a folder "
                         "or a pipe); nothing was written. Move it out of the data folder and try again.\n");
    EXPECT_EQ(test::sha256OfFiles(folder.path()), before);
    EXPECT_FALSE(fs::exists(folder.path() / "working-files.journal"));
    EXPECT_TRUE(fs::is_directory(inTheWay));
  }
}

// The runs that save nothing on a folder where no timetable is saved, with their exit codes.
struct RunSavingNothing {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
};
std::vector<RunSavingNothing> runsSavingNothing(const fs::path& answers) {
  return {
      {"the reduce window, refused: no timetable saved", {"--reduce", "1", "--answers", answers.string()}, 1},
      {"the resolve window, left at once", {"--resolve", "1", "--answers", answers.string()}, 0},
      {"phase IV without --save, stopped at its checks", {"--phase4", "--variant", "5", "--hours", "6"}, 1},
      {"phase III with --save, not walked", {"--phase3", "--shift", "morning", "--save"}, 1},
  };
}

// A run that saves nothing leaves the folder as it found it: a working file it made (opening one
// makes it) is gone after it, whether the run got through or was refused. Where the file system
// gives no handle (an overlay) the run holds the files it made open, and tells them so.
TEST(Benchmark, ARunThatSavesNothingLeavesNoFileItMade) {
  test::TempFolder imported;
  test::makeSampleDataFolder("small", imported.path());
  const fs::path answers = imported.path() / "answers";
  std::ofstream(answers) << "M\n";
  const auto before = test::sha256OfFiles(imported.path());
  for (const char* identities : {"", "KVARTELO_IDENTITIES=without-handles"})
    for (const RunSavingNothing& c : runsSavingNothing(answers)) {
      SCOPED_TRACE(std::string(c.name) + " " + identities);
      std::vector<std::string> args = {"--data", imported.path().string()};
      args.insert(args.end(), c.args.begin(), c.args.end());
      const BenchRun r = bench(args, *identities ? std::vector<std::string>{identities} : std::vector<std::string>{});
      EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
      EXPECT_EQ(test::sha256OfFiles(imported.path()), before);
    }
}

// Where a run cannot tell the working files it made from files another program put there (no
// handle, and it could not hold them open: out of descriptors, say), it leaves them, names each and
// fails: never does it leave a file unsaid.
TEST(Benchmark, ARunThatSavesNothingNamesEveryFileItMayHaveMadeAndLeaves) {
  test::TempFolder imported;
  test::makeSampleDataFolder("small", imported.path());
  const fs::path answers = imported.path() / "answers";
  std::ofstream(answers) << "M\n";
  const auto before = test::sha256OfFiles(imported.path());
  int left = 0;
  for (const RunSavingNothing& c : runsSavingNothing(answers)) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--data", imported.path().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const BenchRun r = bench(args, {"KVARTELO_IDENTITIES=without-handles-or-holds"});
    std::vector<std::string> stays;
    for (const auto& [name, digest] : test::sha256OfFiles(imported.path()))
      if (before.count(name) == 0) stays.push_back(name);
    if (stays.empty()) {
      EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
      continue;
    }
    ++left;
    EXPECT_EQ(r.exitCode, 1);
    const std::string said = "the run saved nothing, but these working files it made cannot be removed: ";
    const std::size_t at = r.err.find(said);
    ASSERT_NE(at, std::string::npos) << r.err;
    for (const std::string& name : stays)
      EXPECT_NE(r.err.find(name + " (on this file system it cannot be told from a file another program put there)", at),
                std::string::npos)
          << name << " left unsaid in: " << r.err;
    for (const std::string& name : stays) fs::remove(imported.path() / name);
  }
  EXPECT_GT(left, 0) << "no run made a working file";
}

// Phase II on an imported school where no timetable is saved is refused as phases III and IV and
// the repair windows refuse it, with or without --save, and the folder stays as it was: no empty
// working file is left there.
TEST(Benchmark, PhaseTwoRefusesAFolderWhereNothingIsSaved) {
  test::TempFolder imported;
  test::makeSampleDataFolder("small", imported.path());
  const auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(imported.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> names = listing();
  const auto before = test::sha256OfFiles(imported.path());
  for (const bool save : {true, false}) {
    SCOPED_TRACE(save ? "--save" : "a trial");
    std::vector<std::string> args = {"--data", imported.path().string(), "--phase2", "--route", "3"};
    if (save) args.push_back("--save");
    const BenchRun r = bench(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "kvartelo-bench: phase II stopped: no timetable is saved in the folder: DI.txt gives no instructors or "
              "no hour rows a day\n");
    EXPECT_EQ(listing(), names);
    EXPECT_EQ(test::sha256OfFiles(imported.path()), before);
  }
}

// A repair window that refuses the saved timetable sends the planner back to the menu: the run
// ends there, says why and fails, for either window, as it does on a folder with no timetable.
TEST(Benchmark, ARepairWindowThatRefusesTheSavedTimetableFailsTheRun) {
  test::TempFolder saved, empty;
  test::copyPhase1Folder("small", 5, saved.path());
  test::makeSampleDataFolder("small", empty.path());
  for (const fs::path& f : {saved.path(), empty.path()}) std::ofstream(f / "answers") << "M\n";
  // A folder of a planner who may not write it.
  for (const auto& entry : fs::directory_iterator(saved.path()))
    fs::permissions(entry.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  fs::permissions(saved.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const std::string refused = "kvartelo-bench: the window did not start: The saved timetable cannot be used: The "
                              "working file DI.txt cannot be opened: cannot open " +
                              (saved.path() / "DI.txt").string() + ": Permission denied\n";
  const test::ProgramForNobody program(test::benchProgram());
  for (const char* window : {"--resolve", "--reduce"}) {
    SCOPED_TRACE(window);
    test::runUnprivileged(saved.path(), [&] {
      const BenchRun r =
          bench({"--data", saved.path().string(), window, "1", "--answers", (saved.path() / "answers").string()}, {},
                {}, program);
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, refused);
    });
  }
  const BenchRun nothing =
      bench({"--data", empty.path().string(), "--reduce", "1", "--answers", (empty.path() / "answers").string()});
  EXPECT_EQ(nothing.exitCode, 1);
  EXPECT_EQ(nothing.out, "");
  EXPECT_EQ(nothing.err, "kvartelo-bench: the window did not start: no timetable is saved in the folder\n");
  fs::permissions(saved.path(), fs::perms::owner_write, fs::perm_options::add);
}

// Every phase that stops says why in its own words, never "no answer queued for the input box".
TEST(Benchmark, PrintsEveryPhasesOwnReasonForStopping) {
  struct Case {
    const char* name;
    bool saved;  // a timetable of phase I in the folder
    std::function<void(const fs::path&)> change;
    std::vector<std::string> args;
    std::string told;
  };
  const auto folderFor = [](const char* file) {
    return [file](const fs::path& f) {
      fs::remove(f / file);
      fs::create_directory(f / file);
    };
  };
  const Case cases[] = {
      {"phase III, nothing saved",
       false,
       [](const fs::path&) {},
       {"--phase3", "--shift", "morning"},
       "kvartelo-bench: the pass did not walk: no timetable is saved in the folder: DI.txt gives no instructors or no "
       "hour rows a day\n"},
      {"phase III, the afternoon of a school without one",
       true,
       [](const fs::path& f) {
         std::string error;
         CsvTable date = *parseCsv(test::bytesOfFile(test::sampleCsvFolder("small") / "date.csv"), error);
         date.rows[0][4] = "0";  // no afternoon hours
         ASSERT_TRUE(writeInputTable(f, inputTable("date"), date.rows, false).ok);
       },
       {"--phase3", "--shift", "afternoon"},
       "kvartelo-bench: the pass did not walk: the school has no afternoon hours (0 in its general data): there is no "
       "afternoon timetable to improve\n"},
      {"phase II, damaged X.txt",
       true,
       [](const fs::path& f) { fs::resize_file(f / "X.txt", 0); },
       {"--phase2", "--route", "3"},
       "kvartelo-bench: phase II stopped: The saved timetable cannot be used: X.txt is empty, but DI.txt record 1 "
       "field 2 and B.txt record 4 field 2 (27 instructors, 8 classes) call for 2160 bytes.\n"},
      {"phase IV, damaged L.txt",
       true,
       [](const fs::path& f) { fs::resize_file(f / "L.txt", 80); },
       {"--phase4", "--variant", "5", "--hours", "6"},
       "kvartelo-bench: The saved timetable cannot be used: L.txt holds 80 bytes, but DI.txt record 1 fields 3, 4 "
       "and 1 (5 days of 12 hour rows, 12 classes) call for 4800: the file is cut short.\n"},
      {"phase IV, a save that cannot write",
       true,
       folderFor("A.txt"),
       {"--phase4", "--variant", "5", "--hours", "6", "--save"},
       "   Orarul NU a fost salvat. The working file A.txt"},
      {"unification, a save that cannot write",
       false,
       folderFor("A.txt"),
       {"--unify", "--variant", "5", "--hours", "6"},
       "   The timetable was NOT saved. The working file A.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    if (c.saved)
      test::copyPhase1Folder("small", 5, folder.path());
    else
      test::makeSampleDataFolder("small", folder.path());
    c.change(folder.path());
    std::vector<std::string> args = {"--data", folder.path().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const BenchRun r = bench(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("no answer queued"), std::string::npos) << r.err;
  }
}

// --help and -h print the runs on standard output, each with a line saying what it does, and end
// well, whatever else the line holds; a wrong argument still prints the same text on standard error.
TEST(Benchmark, HelpPrintsTheUsageOnStandardOutput) {
  const std::vector<std::vector<std::string>> asks = {
      {"--help"}, {"-h"}, {"--data", "/nonexistent", "--unify", "--variant", "5", "--hours", "6", "-h"}};
  std::string usage;
  for (const auto& args : asks) {
    SCOPED_TRACE(args.back());
    const BenchRun r = bench(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(r.out.rfind("usage: kvartelo-bench ", 0), 0u) << r.out;
    usage = r.out;
  }
  std::vector<std::string> lines;
  std::istringstream text(usage);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  std::vector<std::string> runs;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::size_t at = lines[k].find("kvartelo-bench ");
    if (at != 7) continue;  // after "usage: " or its indent
    runs.push_back(lines[k].substr(at + 15));
    ASSERT_LT(k + 1, lines.size());
    EXPECT_EQ(lines[k + 1].find("kvartelo-bench"), std::string::npos) << lines[k];
    EXPECT_GT(lines[k + 1].find_first_not_of(' '), 7u) << lines[k + 1];
    EXPECT_GT(lines[k + 1].size(), 20u) << lines[k + 1];
  }
  for (const char* run : {"--import", "--phase1", "--phase2", "--phase3", "--phase4", "--unify", "--resolve",
                          "--reduce", "[--samples", "--help"})
    EXPECT_EQ(
        std::count_if(runs.begin(), runs.end(), [&](const std::string& r) { return r.find(run) != std::string::npos; }),
        1)
        << run << "\n"
        << usage;

  const BenchRun wrong = bench({"--phase1", "--bogus"});
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err, "kvartelo-bench: unknown argument --bogus\n" + usage);
}

// Without arguments the benchmark runs phase I on the sample schools of its checkout, from
// whatever folder it is started in, its scratch folder under TMPDIR. Its first result line shows
// it found them; the run is stopped there.
TEST(Benchmark, WithoutArgumentsRunsTheSampleSchoolsFromAnyFolder) {
  test::TempFolder elsewhere, scratch;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const fs::path err = elsewhere.path() / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, elsewhere.path().c_str());
  const pid_t pid = startBench({}, {"TMPDIR=" + scratch.path().string()}, &actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string out;
  char buffer[256];
  for (ssize_t n = 1; pid > 0 && n > 0 && out.find("phase1 variant=5 ") == std::string::npos;) {
    n = ::read(fds[0], buffer, sizeof buffer);
    if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  if (pid > 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  EXPECT_EQ(out.rfind("small:\nphase1 variant=5 hours=", 0), 0u) << out << test::bytesOfFile(err);
}

// Two runs on one data folder: while the first is held in the middle of its step, the second is
// refused at once, naming the folder, and writes nothing; the first then ends as it would have
// alone. (Without the folder's lock the second read a copy the first was still changing: a trial
// put a mix of two sets back, an import's rollback brought back a school another import had
// replaced, a run that saved nothing removed the files a save had just written.)
TEST(Benchmark, ASecondRunOnAFolderWhileAStepRunsIsRefusedAndTakesNothingFromIt) {
  struct Case {
    const char* name;
    void (*makeFolder)(const fs::path& to);
    std::vector<std::string> first, second;
    int stopAt;  // the first run's write point where the second one runs
  };
  const std::string csv = (fs::path(KVARTELO_SAMPLES_DIR) / "small").string();
  const std::string other = (fs::path(KVARTELO_SAMPLES_DIR) / "medium").string();
  const auto phase1 = [](const fs::path& to) { test::copyPhase1Folder("small", 5, to); };
  const auto imported = [](const fs::path& to) { test::makeSampleDataFolder("small", to); };
  const auto empty = [](const fs::path&) {};
  const std::vector<std::string> save1 = {"--phase2", "--route", "1", "--save"}, trial3 = {"--phase2", "--route", "3"};
  const Case cases[] = {
      {"a trial of phase II while phase II saves", phase1, save1, trial3, 3},
      {"phase II saving while a trial runs", phase1, trial3, save1, 3},
      {"phase I without --save while phase I saves", imported, {"--phase1", "--variant", "5", "--hours", "6", "--save"},
       {"--phase1", "--variant", "5", "--hours", "6"}, 3},
      {"an import while an import runs", empty, {"--import", csv}, {"--import", other}, 2},
      // Its journal not in place yet: only the folder's lock keeps the second one out of its staging folder.
      {"an import while an import makes its journal", empty, {"--import", csv}, {"--import", other}, 1},
      {"phase II saving while an import runs", phase1, {"--import", other}, save1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder alone, shared;
    c.makeFolder(alone.path());
    c.makeFolder(shared.path());
    const auto args = [](const test::TempFolder& folder, const std::vector<std::string>& run) {
      std::vector<std::string> all = {"--data", folder.path().string()};
      all.insert(all.end(), run.begin(), run.end());
      return all;
    };
    const BenchRun lone = bench(args(alone, c.first));
    BenchRun second;
    const BenchRun first = bench(args(shared, c.first), {"KVARTELO_STOP_AT_WRITE=" + std::to_string(c.stopAt)},
                                 [&] { second = bench(args(shared, c.second)); });
    EXPECT_EQ(second.exitCode, 1) << second.err;
    EXPECT_EQ(second.out, "");
    EXPECT_NE(second.err.find("Another step is running on the data folder " + shared.path().string() +
                              " (in another kvartelo window or program); nothing was written. Try again once it has "
                              "ended."),
              std::string::npos)
        << second.err;
    EXPECT_EQ(first.exitCode, lone.exitCode) << first.err;
    // The folders and the moments of the two runs aside, the same words and the same files.
    const std::regex stamp("backup/[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}\\.[0-9]{2}\\.[0-9]{2}");
    const auto same = [&](std::string text, const fs::path& folder) {
      for (std::size_t at; (at = text.find(folder.string())) != std::string::npos;)
        text.replace(at, folder.string().size(), "DATA");
      return std::regex_replace(text, stamp, "backup/STAMP");
    };
    const auto files = [&](const fs::path& folder) {
      std::map<std::string, std::string> out;
      for (const auto& [name, digest] : test::sha256OfFiles(folder)) out[same(name, folder)] = digest;
      return out;
    };
    EXPECT_EQ(same(first.err, shared.path()), same(lone.err, alone.path()));
    EXPECT_EQ(files(shared.path()), files(alone.path()));
  }
}

// The unification is a run that saves: the working files it made are the timetable it filed, and
// stay after it as a run of it alone in this process leaves them.
TEST(Benchmark, AUnificationKeepsTheWorkingFilesItSaved) {
  test::TempFolder imported, alone;
  test::makeSampleDataFolder("small", imported.path());
  test::makeSampleDataFolder("small", alone.path());
  const auto before = test::sha256OfFiles(imported.path());
  const BenchRun r = bench({"--data", imported.path().string(), "--unify", "--variant", "5", "--hours", "6"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  Program program;
  program.folder = alone.path();
  const UnattendedUnification lone = runUnattendedUnification(program, "5", "6", shortDateToday());
  ASSERT_EQ(lone.failure, "");
  const auto after = test::sha256OfFiles(imported.path());
  for (const char* made : {"DI.txt", "L.txt", "X.txt", "c.txt"}) {
    EXPECT_EQ(before.count(made), 0u) << made;
    EXPECT_EQ(after.count(made), 1u) << made << " is gone after the run";
  }
  EXPECT_EQ(after, test::sha256OfFiles(alone.path()));
}

// A step keeps to the folder it locked, whatever is put at the folder's name while it runs (the
// folder moved away and a copy put there, or a link re-pointed to a copy): a second step on the
// name runs on the copy, and neither one's writes, commit, put back or journal reaches the
// other's folder. Each folder ends as that step alone would leave it.
TEST(Benchmark, AStepKeepsToTheFolderItLockedWhenAnotherIsPutAtItsName) {
  struct Case {
    const char* name;
    std::vector<std::string> first, second;
    bool secondKilled;  // at a write point of its own: its journal is played back by the next step
    bool throughLink;   // the data folder is a link, re-pointed to the copy
  };
  const std::vector<std::string> save1 = {"--phase2", "--route", "1", "--save"},
                                 save3 = {"--phase2", "--route", "3", "--save"}, trial3 = {"--phase2", "--route", "3"};
  const Case cases[] = {
      {"a save moved away, a save on the copy killed", save1, save3, true, false},
      {"a trial moved away, a save on the copy", trial3, save1, false, false},
      {"a trial behind a link re-pointed to a copy", trial3, save1, false, true},
  };
  // The files of a folder as a copy of it takes them.
  const auto copyWithoutJournal = [](const fs::path& from, const fs::path& to) {
    fs::create_directory(to);
    for (const auto& e : fs::directory_iterator(from))
      if (e.path().filename() != kJournalName) fs::copy(e.path(), to / e.path().filename());
  };
  const auto run = [](const fs::path& folder, const std::vector<std::string>& what) {
    std::vector<std::string> all = {"--data", folder.string()};
    all.insert(all.end(), what.begin(), what.end());
    return all;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp, alone;
    const fs::path original = alone.path() / "original", firstAlone = alone.path() / "first",
                   secondAlone = alone.path() / "second";
    test::copyPhase1Folder("small", 5, original);
    test::copyPhase1Folder("small", 5, firstAlone);
    test::copyPhase1Folder("small", 5, secondAlone);
    ASSERT_EQ(bench(run(firstAlone, c.first)).exitCode, 0);
    ASSERT_EQ(bench(run(secondAlone, c.second)).exitCode, 0);

    const fs::path locked = temp.path() / "y2026", copy = temp.path() / "y2027", link = temp.path() / "current";
    test::copyPhase1Folder("small", 5, locked);
    const fs::path name = c.throughLink ? link : locked;
    if (c.throughLink) fs::create_directory_symlink("y2026", link);
    BenchRun second;
    const BenchRun first = bench(run(name, c.first), {"KVARTELO_STOP_AT_WRITE=3"}, [&] {
      // The copy is of the folder as it was before the first step began.
      if (c.throughLink) {
        copyWithoutJournal(original, copy);
        const fs::path repointed = temp.path() / "current.new";
        fs::create_directory_symlink("y2027", repointed);
        fs::rename(repointed, link);
      } else {
        fs::rename(locked, copy);  // the folder moved away: "y2027" now holds what the step locked
        copyWithoutJournal(original, locked);
      }
      second = bench(run(name, c.second), c.secondKilled ? std::vector<std::string>{"KVARTELO_KILL_AT_WRITE=5"}
                                                         : std::vector<std::string>{});
    });
    EXPECT_EQ(first.exitCode, 0) << first.err;
    // The folder the first step locked, and the one the second ran on.
    const fs::path firstFolder = c.throughLink ? locked : copy, secondFolder = c.throughLink ? copy : locked;
    EXPECT_EQ(test::sha256OfFiles(firstFolder), test::sha256OfFiles(firstAlone));
    if (c.secondKilled) {
      ASSERT_TRUE(second.killed) << second.err;
      EXPECT_TRUE(fs::exists(secondFolder / kJournalName)) << "the killed step's journal was taken away";
      const BenchRun next = bench(run(secondFolder, {"--phase3", "--shift", "morning"}));
      EXPECT_EQ(next.exitCode, 0) << next.err;
      EXPECT_NE(next.err.find("It was undone"), std::string::npos) << next.err;
      EXPECT_EQ(test::sha256OfFiles(secondFolder), test::sha256OfFiles(original));
    } else {
      EXPECT_EQ(second.exitCode, 0) << second.err;
      EXPECT_EQ(test::sha256OfFiles(secondFolder), test::sha256OfFiles(secondAlone));
    }
  }
}

// The names of everything under the folder (its folders too), with the folder written DATA and the
// moment in a backup folder's name left out, so that two folders of the same runs compare.
std::string withoutFolder(std::string text, const fs::path& folder) {
  for (std::size_t at; (at = text.find(folder.string())) != std::string::npos;)
    text.replace(at, folder.string().size(), "DATA");
  static const std::regex stamp("backup/[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}\\.[0-9]{2}\\.[0-9]{2}");
  return std::regex_replace(text, stamp, "backup/STAMP");
}
std::map<std::string, std::string> contentsOf(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& [name, digest] : test::sha256OfFiles(folder)) out[withoutFolder(name, folder)] = digest;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_directory()) out[withoutFolder(fs::relative(it->path(), folder).string(), folder)] = "a folder";
  return out;
}

BenchRun importInto(const fs::path& csv, const fs::path& data) {
  return bench({"--import", csv.string(), "--data", data.string()});
}

// An import into a data folder that is not there yet, held just before it makes the folder while
// something else makes it: it takes for its own only the very folder it made, so that a refusal
// removes none it did not make. It ends as the other's step and it would one after the other, or is
// refused in its own words with the folder as the other left it.
TEST(Benchmark, AnImportIntoAFolderMadeMeanwhileRemovesNothingItDidNotMake) {
  const fs::path small = test::sampleCsvFolder("small"), medium = test::sampleCsvFolder("medium");
  // A school the loaders refuse (81 classes), found so only after the folder is made and locked.
  test::TempFolder unloadable;
  fs::copy(small, unloadable.path(), fs::copy_options::recursive);
  std::string date = test::bytesOfFile(unloadable.path() / "date.csv");
  date.replace(date.find(",27,12,6"), 8, ",27,81,6");
  std::ofstream(unloadable.path() / "date.csv", std::ios::binary) << date;

  int lockedElsewhere = -1;
  struct Case {
    const char* name;
    fs::path csv;
    std::function<void(const fs::path& data)> meanwhile;
    int exitCode;
    std::string told;  // part of what the held import says, the folder written DATA
    // The folder as the two alone one after the other leave it; none: as `meanwhile` left it.
    std::function<void(const fs::path& data)> alone;
  };
  const Case cases[] = {
      {"another import made it and holds its lock, nothing written yet",
       small,
       [&](const fs::path& data) {
         ASSERT_TRUE(fs::create_directory(data));
         lockedElsewhere = ::open(data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
         ASSERT_EQ(::flock(lockedElsewhere, LOCK_EX | LOCK_NB), 0);
       },
       1,
       "The school is not imported: Another step is running on the data folder DATA (in another kvartelo window or "
       "program); nothing was written. Try again once it has ended.\n",
       {}},
      {"the planner made it, and the school is refused",
       unloadable.path(),
       [](const fs::path& data) { ASSERT_TRUE(fs::create_directory(data)); },
       1,
       "The school is not imported: the program could not load it as it stands.\n",
       {}},
      {"another import made it and ended", small,
       [&](const fs::path& data) { ASSERT_EQ(importInto(medium, data).exitCode, 0); }, 0, "",
       [&](const fs::path& data) {
         ASSERT_EQ(importInto(medium, data).exitCode, 0);
         ASSERT_EQ(importInto(small, data).exitCode, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    const fs::path data = temp.path() / "data";
    // Its first point: the making of the data folder.
    HeldBench held({"--import", c.csv.string(), "--data", data.string()}, 1);
    ASSERT_TRUE(held.held());
    ASSERT_FALSE(fs::exists(data));
    c.meanwhile(data);
    struct stat made {};
    ASSERT_EQ(::lstat(data.c_str(), &made), 0);
    const auto left = contentsOf(data);

    const BenchRun r = held.finish();
    if (lockedElsewhere >= 0) ::close(lockedElsewhere);
    lockedElsewhere = -1;
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(withoutFolder(r.err, data).find(c.told), std::string::npos) << r.err;
    struct stat after {};
    if (::lstat(data.c_str(), &after) != 0) {
      ADD_FAILURE() << "the folder made meanwhile is gone";
      continue;
    }
    EXPECT_EQ(after.st_ino, made.st_ino);
    if (c.alone) {
      test::TempFolder other;
      c.alone(other.path() / "data");
      EXPECT_EQ(contentsOf(data), contentsOf(other.path() / "data"));
    } else {
      EXPECT_EQ(contentsOf(data), left);
    }
  }
}

// Two imports into a data folder that is not there yet: the first, held just before it makes the
// folder, finds it made and locked by the second (held before its journal) and is refused, taking
// nothing from it; a third started then is refused too; the second ends as it would have alone.
TEST(Benchmark, TwoImportsIntoAFolderThatIsNotThereYetNeverRunAtOnce) {
  const fs::path small = test::sampleCsvFolder("small"), medium = test::sampleCsvFolder("medium");
  test::TempFolder temp, alone;
  const fs::path data = temp.path() / "data";
  const BenchRun lone = importInto(medium, alone.path() / "data");
  ASSERT_EQ(lone.exitCode, 0) << lone.err;

  HeldBench first({"--import", small.string(), "--data", data.string()}, 1);
  ASSERT_TRUE(first.held());
  // Its points: the making of the folder, then its journal, its tables staged by then.
  HeldBench second({"--import", medium.string(), "--data", data.string()}, 2);
  ASSERT_TRUE(second.held());
  ASSERT_TRUE(fs::is_directory(data / ".import"));
  const auto staged = contentsOf(data);

  const std::string refused = "The school is not imported: Another step is running on the data folder " +
                              data.string() +
                              " (in another kvartelo window or program); nothing was written. Try again once it has "
                              "ended.\n";
  const BenchRun firstEnd = first.finish();
  EXPECT_EQ(firstEnd.exitCode, 1);
  EXPECT_EQ(firstEnd.out, "");
  EXPECT_EQ(firstEnd.err, refused);
  EXPECT_EQ(contentsOf(data), staged);
  const BenchRun third = importInto(small, data);
  EXPECT_EQ(third.exitCode, 1);
  EXPECT_EQ(third.err, refused);
  EXPECT_EQ(contentsOf(data), staged);

  const BenchRun secondEnd = second.finish();
  EXPECT_EQ(secondEnd.exitCode, 0) << secondEnd.err;
  EXPECT_EQ(withoutFolder(secondEnd.err, data), withoutFolder(lone.err, alone.path() / "data"));
  EXPECT_EQ(contentsOf(data), contentsOf(alone.path() / "data"));
}

// The arguments are checked before the run looks at its folder: a wrong one ends with the usage
// (exit 2), a value the run checks itself with the run's own words (exit 1), whether the folder is
// missing or another run holds it; nothing is made or changed there.
TEST(Benchmark, WrongArgumentsAreToldBeforeTheFolderIsLookedAt) {
  const std::string usage = bench({"--help"}).out;
  ASSERT_FALSE(usage.empty());
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string told;
  };
  const Case cases[] = {
      {"a route outside 1..8", {"--phase2", "--route", "9"}, 2, "--route takes 1..8"},
      {"phase II without its route", {"--phase2"}, 2, "--phase2 needs --data and --route"},
      {"phase I without its hours", {"--phase1", "--variant", "5"}, 2, "--phase1 needs --data, --variant and --hours"},
      {"phase III without its shift", {"--phase3", "--save"}, 2, "--phase3 needs --data and --shift"},
      {"phase IV without its version", {"--phase4", "--hours", "6"}, 2, "--phase4 needs --data, --variant and --hours"},
      {"the unification without its hours",
       {"--unify", "--variant", "5"},
       2,
       "--unify needs --data, --variant and --hours"},
      {"the resolve window without answers", {"--resolve", "1"}, 2, "--resolve needs --data and --answers"},
      {"the reduce window without answers", {"--reduce", "1"}, 2, "--reduce needs --data and --answers"},
      {"memory figures of a phase",
       {"--phase1", "--variant", "5", "--hours", "6", "--memory"},
       2,
       "--memory needs --resolve or --reduce"},
      {"a folder and no run",
       {"--save"},
       2,
       "--data needs --import, --phase1, --phase2, --phase3, --phase4, --unify, --resolve or --reduce"},
      {"a shift that is none", {"--phase3", "--shift", "noon"}, 1, "--shift is morning or afternoon"},
      {"a case outside the resolve menu", {"--resolve", "9", "--answers", "-"}, 1, "--resolve takes a case 1..8"},
      {"a case outside the reduce menu", {"--reduce", "x", "--answers", "-"}, 1, "--reduce takes a case 1..8"},
      {"phase IV's hours outside 1..15", {"--phase4", "--variant", "5", "--hours", "16"}, 1, "--hours must be 1..15"},
      {"phase IV's hours 0", {"--phase4", "--variant", "5", "--hours", "0"}, 1, "--hours must be 1..15"},
      {"phase IV's hours no number", {"--phase4", "--variant", "5", "--hours", "x"}, 1, "--hours must be 1..15"},
      {"phase IV's hours not whole", {"--phase4", "--variant", "5", "--hours", "6.5"}, 1, "--hours must be 1..15"},
  };
  test::TempFolder temp, saved;
  const fs::path missing = temp.path() / "no such folder";
  test::copyPhase1Folder("small", 5, saved.path());
  HeldBench holder({"--data", saved.path().string(), "--phase2", "--route", "1", "--save"}, 3);
  ASSERT_TRUE(holder.held());
  const auto before = test::sha256OfFiles(saved.path());
  for (const fs::path& folder : {missing, saved.path()}) {
    SCOPED_TRACE(folder == missing ? "a missing folder" : "a folder another run holds");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      std::vector<std::string> args = {"--data", folder.string()};
      args.insert(args.end(), c.args.begin(), c.args.end());
      const BenchRun r = bench(args);
      EXPECT_EQ(r.exitCode, c.exitCode);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "kvartelo-bench: " + c.told + "\n" + (c.exitCode == 2 ? usage : ""));
      EXPECT_FALSE(fs::exists(missing));
      EXPECT_EQ(test::sha256OfFiles(saved.path()), before);
    }
  }
  const BenchRun held = holder.finish();
  EXPECT_EQ(held.exitCode, 0) << held.err;
}

// An import keeps to the folder it locked too: moved away while it puts the new school in place,
// with a copy of the earlier school put at its name, it ends in the folder it began in as it would
// alone, and the copy at the name is left as it was put there.
TEST(Benchmark, AnImportKeepsToTheFolderItLockedWhenAnotherIsPutAtItsName) {
  const fs::path medium = fs::path(KVARTELO_SAMPLES_DIR) / "medium";
  test::TempFolder temp, alone;
  const fs::path original = alone.path() / "original", lone = alone.path() / "lone";
  test::copyPhase1Folder("small", 5, original);
  test::copyPhase1Folder("small", 5, lone);
  ASSERT_EQ(bench({"--import", medium.string(), "--data", lone.string()}).exitCode, 0);
  const fs::path data = temp.path() / "data", away = temp.path() / "data.old";
  test::copyPhase1Folder("small", 5, data);
  // Point 3: the journal is in place and the first table is about to be put in place.
  const BenchRun run = bench({"--import", medium.string(), "--data", data.string()}, {"KVARTELO_STOP_AT_WRITE=3"}, [&] {
    fs::rename(data, away);
    fs::copy(original, data, fs::copy_options::recursive);
  });
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(contentsOf(away), contentsOf(lone));
  EXPECT_EQ(test::sha256OfFiles(data), test::sha256OfFiles(original));
}

// The folder a run is started in, while it lives.
class StartedIn {
 public:
  explicit StartedIn(const fs::path& folder) : was_(fs::current_path()) { fs::current_path(folder); }
  ~StartedIn() { fs::current_path(was_); }
  StartedIn(const StartedIn&) = delete;
  StartedIn& operator=(const StartedIn&) = delete;

 private:
  fs::path was_;
};

// A data folder named through a link followed by ".." ("lnk/../school", with lnk leading to
// real/deep and the school in real/school) is the folder the system reaches by that name, as are
// the folders on the way to one not made yet ("n7/x/../n8" with n7 missing needs n7, n7/x and
// n7/n8). Named so, relative to the folder the run starts in or absolute, every run ends as the
// same run through the folder's plain path: the same exit, output (the folder written DATA) and
// files; a refused import leaves none of the folders it made.
TEST(Benchmark, ADataFolderNamedThroughALinkAndDotDotIsTheFolderTheSystemReaches) {
  const fs::path small = test::sampleCsvFolder("small");
  test::TempFolder unloadable;
  fs::copy(small, unloadable.path(), fs::copy_options::recursive);
  std::string date = test::bytesOfFile(unloadable.path() / "date.csv");
  date.replace(date.find(",27,12,6"), 8, ",27,81,6");
  std::ofstream(unloadable.path() / "date.csv", std::ios::binary) << date;

  enum class Ready { Missing, Imported, Saved };
  struct Case {
    const char* name;
    const char* folder;  // the name the run is given, from work/
    const char* plain;   // the folder the system reaches by it, from the top
    Ready ready;
    const char* args;  // DATA: the folder's name; SMALL, UNLOADABLE: the schools of CSV files
    int exitCode;
    const char* inWork;           // the folders under work/ after the run
    const char* onTheWay = "";  // a folder the name passes through inside the data folder
  };
  const Case cases[] = {
      {"phase I saved", "lnk/../school", "real/school", Ready::Imported,
       "--data DATA --phase1 --variant 5 --hours 6 --save", 0, "lnk"},
      {"phase II saved", "lnk/../school", "real/school", Ready::Saved, "--data DATA --phase2 --route 3 --save", 0,
       "lnk"},
      {"phase II tried", "lnk/../school", "real/school", Ready::Saved, "--data DATA --phase2 --route 3", 0, "lnk"},
      {"the unification", "lnk/../school", "real/school", Ready::Imported, "--data DATA --unify --variant 5 --hours 6",
       0, "lnk"},
      {"an import into a folder not there", "lnk/../school", "real/school", Ready::Missing,
       "--import SMALL --data DATA", 0, "lnk"},
      {"an import past a missing folder", "n7/x/../n8", "work/n7/n8", Ready::Missing, "--import SMALL --data DATA", 0,
       "lnk n7 n7/n8 n7/x"},
      {"a refused import past a missing folder", "n7/x/../n8", "work/n7/n8", Ready::Missing,
       "--import UNLOADABLE --data DATA", 1, "lnk"},
      // The last folder made is not the data folder when the name ends in "..".
      {"an import into a name ending in \"..\" past missing folders", "n7/x/..", "work/n7", Ready::Missing,
       "--import SMALL --data DATA", 0, "lnk n7 n7/x", "x"},
      {"a refused import into a name ending in \"..\" past missing folders", "n7/x/..", "work/n7", Ready::Missing,
       "--import UNLOADABLE --data DATA", 1, "lnk"},
  };
  // The folders of the story, made anew for each run.
  const auto tree = [](const fs::path& top) {
    fs::create_directories(top / "real" / "deep");
    fs::create_directories(top / "work");
    fs::create_directory_symlink("../real/deep", top / "work" / "lnk");
  };
  const auto ready = [](Ready r, const fs::path& folder) {
    if (r == Ready::Imported) test::makeSampleDataFolder("small", folder);
    if (r == Ready::Saved) test::copyPhase1Folder("small", 5, folder);
  };
  const auto said = [](std::string text, const fs::path& folder) {
    text = withoutFolder(std::move(text), folder);
    return std::regex_replace(text, std::regex("seconds=[0-9.]+"), "seconds=S");
  };
  const auto words = [](const std::string& text) {
    std::istringstream in(text);
    return std::vector<std::string>(std::istream_iterator<std::string>(in), std::istream_iterator<std::string>());
  };
  const auto withName = [&](const char* line, const std::string& name) {
    std::vector<std::string> args = words(line);
    for (std::string& a : args)
      a = a == "DATA" ? name : a == "SMALL" ? small.string() : a == "UNLOADABLE" ? unloadable.path().string() : a;
    return args;
  };
  for (const Case& c : cases)
    for (const bool relative : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (relative ? ", named from work/" : ", named absolute"));
      test::TempFolder named, plain;
      tree(named.path());
      tree(plain.path());
      ready(c.ready, named.path() / c.plain);
      ready(c.ready, plain.path() / c.plain);
      const BenchRun alone = bench(withName(c.args, (plain.path() / c.plain).string()));
      BenchRun run;
      if (relative) {
        const StartedIn in(named.path() / "work");
        run = bench(withName(c.args, c.folder));
      } else {
        run = bench(withName(c.args, (named.path() / "work" / c.folder).string()));
      }
      EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
      EXPECT_EQ(alone.exitCode, c.exitCode) << alone.err;
      const fs::path name = named.path() / "work" / c.folder;
      EXPECT_EQ(said(run.out, name), said(alone.out, plain.path() / c.plain));
      EXPECT_EQ(said(run.err, name), said(alone.err, plain.path() / c.plain));
      EXPECT_EQ(fs::exists(named.path() / c.plain), fs::exists(plain.path() / c.plain));
      if (fs::exists(named.path() / c.plain) && fs::exists(plain.path() / c.plain)) {
        auto contents = contentsOf(named.path() / c.plain);
        contents.erase(c.onTheWay);
        EXPECT_EQ(contents, contentsOf(plain.path() / c.plain));
      }
      std::vector<std::string> inWork;
      const fs::path work = named.path() / "work";
      for (auto it = fs::recursive_directory_iterator(work); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_directory()) inWork.push_back(it->path().lexically_relative(work).string());
      std::sort(inWork.begin(), inWork.end());
      EXPECT_EQ(inWork, words(c.inWork));
    }
}

}  // namespace
}  // namespace kv
