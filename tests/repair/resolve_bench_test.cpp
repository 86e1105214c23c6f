// The benchmark's headless resolve window as a script drives it: the answers from a file, the
// transcript of what is printed and asked, the last line's counts, the answers running out, and
// a script that reads each prompt on standard output before it answers on standard input, and a
// session's memory over many answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench_process_support.h"
#include "data/input_tables.h"
#include "platform/database.h"
#include "reduce_session_support.h"
#include "resolve_session_support.h"
#include "support/another_program.h"
#include "support/file_digests.h"
#include "support/result_checker.h"
#include "support/route_loader.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

class ResolveBench : public ::testing::Test {
 protected:
  ResolveBench() { test::copySessionFolder(folder_.path()); }

  std::string answersFile(const std::vector<std::string>& answers) {
    const fs::path file = answers_.path() / "answers.txt";
    test::writeAnswers(file, answers);
    return file.string();
  }
  std::vector<std::string> args(int caseValue, const std::string& answers, bool transcript = true) {
    std::vector<std::string> a{"--data", folder_.path().string(), "--resolve", std::to_string(caseValue), "--answers",
                               answers};
    if (transcript) a.push_back("--transcript");
    return a;
  }
  int unplaced(Shift shift) {
    const test::SavedResult r = test::readSavedResult(test::sampleSchool("medium"), folder_.path());
    return shift == Shift::Morning ? r.unplacedMorning : r.unplacedAfternoon;
  }
  static bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  test::TempFolder folder_, answers_;
};

TEST_F(ResolveBench, ASavedSessionWithItsTranscript) {
  const test::ResolveSession& s = test::mediumSession();
  const int before = unplaced(s.shift);
  const test::BenchRun run = test::runBench(test::benchProgram(), args(s.caseValue, answersFile(s.saveAnswers())));
  EXPECT_EQ(run.status, 0);
  ASSERT_FALSE(run.lines.empty());
  EXPECT_EQ(run.lines.back(), "resolve case=" + std::to_string(s.caseValue) + " unplaced_before=" +
                                  std::to_string(before) + " unplaced_after=" + std::to_string(before - 1));
  EXPECT_EQ(unplaced(s.shift), before - 1);
  // The printed texts line by line, every line of a prompt after "? ", in the order they came.
  const std::vector<std::string>& l = run.lines;
  EXPECT_EQ(l[0], "- REZOLVAREA INSTRUCTORILOR FARA PROGRAMARE -");
  EXPECT_TRUE(has(l, "? " + std::string(" INSTRUCTOR  :")));
  EXPECT_TRUE(has(l, "? ( type the code of the instructor )"));
  EXPECT_TRUE(has(l, "? FOR CLASS  :"));
  EXPECT_TRUE(has(l, "? R - For another instructor"));
  EXPECT_TRUE(has(l, "?   "));
  EXPECT_TRUE(has(l, "        TABLE OF THE INSTRUCTORS FOR THE CHANGE"));
  EXPECT_TRUE(has(l, "? A -  accept the option displayed on the monitor"));
  EXPECT_TRUE(has(l, "S A V E D"));
  const auto at = [&](const std::string& line) { return std::find(l.begin(), l.end(), line) - l.begin(); };
  EXPECT_LT(at("? SHOW AGAIN?  (Y/N)"), at("? UNDO OPTION?  (Y/N)"));
  EXPECT_LT(at("? UNDO OPTION?  (Y/N)"), at("S A V E D"));
  EXPECT_LT(at("S A V E D"), at("? CONTINUE?  (Y/N)"));
  // The row of the case shown joins its fields with a blank between them.
  const std::string caseRow = "NC= " + std::to_string(s.row) + " CI=";
  EXPECT_TRUE(std::any_of(l.begin(), l.end(), [&](const std::string& x) { return x.rfind(caseRow, 0) == 0; }));
}

TEST_F(ResolveBench, WhenTheAnswersRunOutTheRunLeavesAsWithM) {
  const auto before = test::sha256OfFiles(folder_.path());
  const int unplacedBefore = unplaced(Shift::Afternoon);
  const test::BenchRun run = test::runBench(test::benchProgram(), args(4, answersFile({})));
  EXPECT_EQ(run.status, 0);
  ASSERT_GE(run.lines.size(), 2u);
  EXPECT_EQ(run.lines[run.lines.size() - 2], "? M - for MENU");
  const std::string count = std::to_string(unplacedBefore);
  EXPECT_EQ(run.lines.back(), "resolve case=4 unplaced_before=" + count + " unplaced_after=" + count);
  EXPECT_EQ(test::sha256OfFiles(folder_.path()), before);
  // Without --transcript only the last line.
  const test::BenchRun quiet = test::runBench(test::benchProgram(), args(4, answersFile({"M"}), false));
  EXPECT_EQ(quiet.lines, std::vector<std::string>{run.lines.back()});
}

// A run that saves nothing removes only the working files it made: one put at a name that was
// missing when the run began, while the planner answers (a copy from elsewhere), is not the run's
// and stays.
TEST_F(ResolveBench, ARunThatSavesNothingKeepsAFileItDidNotMake) {
  const fs::path file = folder_.path() / "c.txt";
  fs::remove(file);
  test::BenchProcess bench(test::benchProgram(), args(4, "-"));
  ASSERT_TRUE(bench.readUntil("? M - for MENU")) << bench.output();
  ASSERT_FALSE(fs::exists(file));
  std::ofstream(file) << "the planner's";
  bench.answer("M");
  EXPECT_EQ(bench.finish(), 0);
  EXPECT_EQ(test::bytesOfFile(file), "the planner's");
}

TEST_F(ResolveBench, AScriptAnswersWhatItSees) {
  const test::ResolveSession& s = test::mediumSession();
  const int before = unplaced(s.shift);
  test::BenchProcess bench(test::benchProgram(), args(s.caseValue, "-"));
  // Each answer only once its prompt has been read.
  const std::vector<std::string> answers = s.saveAnswers();
  const char* const lastLines[] = {"? M - for MENU",        "? for MENU press M", "? M - For the MENU",
                                   "? SHOW AGAIN?  (Y/N)",  "? M - for MENU",     "? M - for MENU",
                                   "? UNDO OPTION?  (Y/N)", "? CONTINUE?  (Y/N)"};
  ASSERT_EQ(answers.size(), std::size(lastLines));
  for (std::size_t i = 0; i < answers.size(); ++i) {
    ASSERT_TRUE(bench.readUntil(lastLines[i])) << "no prompt " << lastLines[i] << " in\n" << bench.output();
    bench.answer(answers[i]);
  }
  EXPECT_EQ(bench.finish(), 0);
  EXPECT_EQ(bench.lines().back(), "resolve case=" + std::to_string(s.caseValue) + " unplaced_before=" +
                                      std::to_string(before) + " unplaced_after=" + std::to_string(before - 1));
}

TEST_F(ResolveBench, ACaseOutsideTheMenuIsRefused) {
  for (const char* c : {"0", "9", "x", "3a"}) {
    std::vector<std::string> a = args(3, answersFile({"M"}), false);
    a[3] = c;
    EXPECT_EQ(test::runBench(test::benchProgram(), a).status, 1) << c;
  }
  EXPECT_EQ(test::runBench(test::benchProgram(), {"--data", folder_.path().string(), "--resolve", "3"}).status, 2);
  EXPECT_EQ(test::runBench(test::benchProgram(), args(3, (answers_.path() / "missing.txt").string())).status, 1);
}

// A save the planner asks for that cannot be written (the data folder cannot be written, though
// its files can) fails the run of either window, which says why on standard error as the window
// said it; the folder stays as it was.
TEST(RepairBench, ASaveThatCannotBeWrittenFailsTheRunAndSaysWhy) {
  struct Case {
    const char* option;
    int caseValue;
    std::vector<std::string> answers;
    void (*copy)(const fs::path&);
  };
  const test::ResolveSession& resolve = test::mediumSession();
  const test::ReduceSession& reduce = test::mediumReduceSession();
  const Case cases[] = {
      {"--resolve", resolve.caseValue, resolve.saveAnswers(), test::copySessionFolder},
      {"--reduce", reduce.caseValue, reduce.saveAnswers(), test::copyReduceSessionFolder},
  };
  const test::ProgramForNobody bench(test::benchProgram());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    test::TempFolder folder;
    c.copy(folder.path());
    const fs::path answers = folder.path() / "answers.txt";
    test::writeAnswers(answers, c.answers);
    const auto before = test::sha256OfFiles(folder.path());
    test::runUnprivileged(folder.path(), [&] {
      fs::permissions(folder.path(), fs::perms::owner_write, fs::perm_options::remove);
      const test::BenchRun run = test::runBench(bench, {"--data", folder.path().string(), c.option,
                                                        std::to_string(c.caseValue), "--answers", answers.string()});
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err,
                "kvartelo-bench: the exchange was NOT SAVED: The journal of the working files cannot be made: "
                "the data folder " +
                    folder.path().string() +
                    " cannot be written (Permission denied). The working files are as they were.\n");
      fs::permissions(folder.path(), fs::perms::owner_write, fs::perm_options::add);
    });
    EXPECT_EQ(test::sha256OfFiles(folder.path()), before);
  }
}

// The memory figures a run with --memory prints before its last line, by name.
std::map<std::string, long long> memoryFigures(const test::BenchRun& run) {
  std::map<std::string, long long> figures;
  for (const std::string& line : run.lines) {
    if (line.rfind("memory ", 0) != 0) continue;
    std::istringstream words(line.substr(7));
    for (std::string word; words >> word;)
      if (const std::size_t eq = word.find('='); eq != std::string::npos)
        figures[word.substr(0, eq)] = std::stoll(word.substr(eq + 1));
  }
  return figures;
}

// A session's memory follows what it read, not how many answers it was given: a script that rolls
// down the table of partners at every answer, each redrawing the table and the week, ends with the
// heap it had after a few answers, in either window. The heap is taken at the last box of sessions
// of growing length, three spans of 60 answers apart, and the smallest growth of a span must stay
// under 4 kB: what a session keeps per answer grows every span, while a cache that fills once (the
// allocator's own, which an optimised build counts as in use) shows in one span at most.
TEST(RepairBench, ASessionsMemoryDoesNotFollowItsAnswers) {
  struct Window {
    const char* option;
    int caseValue;
    std::vector<std::string> toTheTable;
    void (*copy)(const fs::path&);
  };
  const test::ResolveSession& resolve = test::mediumSession();
  const test::ReduceSession& reduce = test::mediumReduceSession();
  const Window windows[] = {
      {"--resolve", resolve.caseValue, resolve.answersTo({}), test::copySessionFolder},
      {"--reduce", reduce.caseValue, reduce.answersTo({}), test::copyReduceSessionFolder},
  };
  constexpr int kSpan = 60;
  constexpr long long kBoundKb = 4;
  for (const Window& w : windows) {
    SCOPED_TRACE(w.option);
    test::TempFolder folder;
    w.copy(folder.path());
    // The heap at the last box after a few rolls and after each span more; the session leaves at no roll.
    std::vector<long long> heap;
    for (int rolls = 8; rolls <= 8 + 3 * kSpan; rolls += kSpan) {
      std::vector<std::string> answers = w.toTheTable;
      answers.insert(answers.end(), static_cast<std::size_t>(rolls), "J");
      const fs::path file = folder.path() / "answers.txt";
      test::writeAnswers(file, answers);
      const test::BenchRun run =
          test::runBench(test::benchProgram(), {"--data", folder.path().string(), w.option, std::to_string(w.caseValue),
                                                "--answers", file.string(), "--memory"});
      fs::remove(file);
      ASSERT_EQ(run.status, 0) << run.err;
      std::map<std::string, long long> figures = memoryFigures(run);
      ASSERT_EQ(figures["boxes"], static_cast<long long>(answers.size()) + 1) << "every answer taken";
      heap.push_back(figures["heap_last_kb"]);
    }
    std::vector<long long> growth;
    for (std::size_t k = 1; k < heap.size(); ++k) growth.push_back(heap[k] - heap[k - 1]);
    EXPECT_LE(*std::min_element(growth.begin(), growth.end()), kBoundKb)
        << "the heap grew by " << ::testing::PrintToString(growth) << " kB over spans of " << kSpan << " answers";
  }
}

// The headless sessions keep the tables their loading pass read, as the windows do. Another
// program's change of a record of the hours assignment (rep.db, read by the pass) while a session
// waits at the question before its save refuses the save in the window's words, fails the run and
// leaves the working files as they were. A touch of the file changes no record, and the junction
// flags (cond1.db) are no table of the repairs: neither refuses anything, in the window or here.
TEST(RepairBench, ASessionSavesOnlyOverTheTablesItRead) {
  struct Session {
    const char* option;
    int caseValue;
    std::vector<std::string> answers;
    void (*copy)(const fs::path&);
    const char* undoQuestion;  // the question before the save, and how often it is asked by then
    int asked;
  };
  const test::ResolveSession& resolve = test::mediumSession();
  const test::ReduceSession& reduce = test::mediumReduceSession();
  // The reduce window asks its undo question in the words of the table's question.
  const Session sessions[] = {
      {"--resolve", resolve.caseValue, resolve.saveAnswers(), test::copySessionFolder, "? UNDO OPTION?  (Y/N)", 1},
      {"--reduce", reduce.caseValue, reduce.saveAnswers(), test::copyReduceSessionFolder, "? SHOW AGAIN?  (Y/N)", 2},
  };
  struct Meanwhile {
    const char* name;
    const char* table;  // the file written or touched
    void (*act)(const fs::path& folder);
    bool refused;
    void (*before)(const fs::path& folder) = nullptr;  // done before the session starts
  };
  const Meanwhile meanwhile[] = {
      {"another program wrote the hours assignment", "rep.db", test::writesTheHoursAssignment, true},
      {"only a touch", "rep.db",
       [](const fs::path& folder) {
         fs::last_write_time(inputTable("rep").path(folder), fs::file_time_type::clock::now());
       },
       false},
      {"another program turned every instructor's junction flag", "cond1.db",
       [](const fs::path& folder) {
         const std::string junctions = Database::quoteIdentifier(fld::junctions);
         test::execElsewhere(inputTable("cond1").path(folder),
                             "UPDATE " + Database::quoteIdentifier(inputTable("cond1").table) + " SET " + junctions +
                                 " = CASE WHEN " + junctions + " = 'y' THEN 'n' ELSE 'y' END");
       },
       false},
      // An empty zonext.db is a database without the table, which accepts nobody: it stands as
      // read while it holds none.
      {"an empty zonext.db, touched", "zonext.db",
       [](const fs::path& folder) {
         fs::last_write_time(inputTable("zonext").path(folder), fs::file_time_type::clock::now());
       },
       false, [](const fs::path& folder) { std::ofstream(inputTable("zonext").path(folder), std::ios::trunc).flush(); }},
  };
  for (const Session& session : sessions) {
    for (const Meanwhile& m : meanwhile) {
      SCOPED_TRACE(std::string(session.option) + ": " + m.name);
      test::TempFolder folder, errors;
      session.copy(folder.path());
      if (m.before) m.before(folder.path());
      const fs::path err = errors.path() / "err";
      // Every file of the folder but the table another program writes.
      const auto workingFiles = [&] {
        std::map<std::string, std::string> files = test::sha256OfFiles(folder.path());
        files.erase(m.table);
        return files;
      };
      test::BenchProcess bench(test::benchProgram(),
                               {"--data", folder.path().string(), session.option, std::to_string(session.caseValue),
                                "--answers", "-", "--transcript"},
                               err);
      // Every answer up to the case's acceptance; the save's answer waits for the question.
      for (std::size_t i = 0; i + 2 < session.answers.size(); ++i) bench.answer(session.answers[i]);
      for (int i = 0; i < session.asked; ++i) ASSERT_TRUE(bench.readUntil(session.undoQuestion)) << bench.output();
      const auto before = workingFiles();
      m.act(folder.path());
      bench.answer("N");
      // The question after the save is left unanswered: the session ends there, as with M.
      const int status = bench.finish();
      const std::vector<std::string> lines = bench.lines();
      const bool saved = std::find(lines.begin(), lines.end(), "S A V E D") != lines.end();
      const std::string said = test::bytesOfFile(err);
      if (m.refused) {
        EXPECT_EQ(status, 1);
        EXPECT_FALSE(saved);
        // Nothing of the school read is offered any more: Enter, and back to the menu.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "? Press Enter"), lines.end()) << bench.output();
        EXPECT_EQ(workingFiles(), before);
        EXPECT_EQ(
            said.rfind("kvartelo-bench: the exchange was NOT SAVED: " + std::string(test::kTablesRefused) + m.table +
                           ", in the data folder " + folder.path().string() + ") " + test::kNothingSaved,
                       0),
            0u)
            << said;
      } else {
        EXPECT_EQ(status, 0) << said;
        EXPECT_TRUE(saved) << bench.output();
        EXPECT_NE(workingFiles(), before);
      }
    }
  }
}

}  // namespace
}  // namespace kv
