// scripts/run, the command a planner starts the program with, makes the data folder from the
// small sample only when the folder holds no school yet: a school that lacks a file (a sync client
// still copying it, a restore under way, a file removed by mistake) is started on as it stands,
// never replaced by the sample.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/csv_import.h"
#include "data/input_tables.h"
#include "platform/file_journal.h"
#include "support/build_program.h"
#include "support/file_digests.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

void writeScript(const fs::path& file, const std::string& text) {
  std::ofstream(file) << text;
  fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

// A copy of scripts/run in a checkout of its own, whose installing and building do nothing and
// whose build folder holds this build's program and benchmark, so that the script runs as it
// stands on a data folder of the test's.
class RunScript {
 public:
  RunScript() {
    const fs::path root = root_.path();
    fs::create_directories(root / "scripts");
    fs::create_directories(root / "build" / "release");
    fs::create_directories(tools_.path());
    fs::copy_file(KVARTELO_RUN_SCRIPT, root / "scripts" / "run");
    writeScript(root / "scripts" / "deps.sh", "#!/bin/sh\nexit 0\n");
    writeScript(tools_.path() / "cmake", "#!/bin/sh\nexit 0\n");
    fs::create_symlink(KVARTELO_APP, root / "build" / "release" / "kvartelo");
    fs::create_symlink(KVARTELO_BENCH, root / "build" / "release" / "kvartelo-bench");
    fs::create_symlink(KVARTELO_SAMPLES_DIR, root / "samples");
  }

  // Runs the script on the data folder; the program it starts only prints its folder.
  test::ProgramRun run(const fs::path& data) const {
    const char* path = std::getenv("PATH");
    script_ = std::make_unique<test::BuildProgram>(root_.path() / "scripts" / "run");
    return test::runProgram(
        *script_, {"--data-folder"},
        {"KVARTELO_DATA=" + data.string(), "PATH=" + tools_.path().string() + ":" + (path ? path : ""),
         "QT_QPA_PLATFORM=offscreen", "ASAN_OPTIONS=detect_leaks=0"},
        300);
  }

 private:
  test::TempFolder root_;
  test::TempFolder tools_;
  mutable std::unique_ptr<test::BuildProgram> script_;
};

TEST(RunScript, MakesTheDataFolderFromTheSampleOnlyWhenItHoldsNoSchool) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& data)> make;  // the data folder as the planner left it
    bool imported;
  };
  const auto school = [](const fs::path& data) { test::makeSampleDataFolder("medium", data); };
  const Case cases[] = {
      {"no folder yet", [](const fs::path&) {}, true},
      {"an empty folder", [](const fs::path& data) { fs::create_directories(data); }, true},
      {"a folder of the planner's notes alone",
       [](const fs::path& data) {
         fs::create_directories(data / "print");
         std::ofstream(data / "notes.txt") << "the planner's own";
       },
       true},
      {"a school without date.db",
       [&](const fs::path& data) {
         school(data);
         fs::remove(inputTable("date").path(data));
       },
       false},
      {"a school with one table left",
       [&](const fs::path& data) {
         school(data);
         for (const InputTable& t : inputTables())
           if (t.baseName != "tbcup") fs::remove(t.path(data));
       },
       false},
      {"a saved timetable alone",
       [](const fs::path& data) {
         fs::create_directories(data);
         std::ofstream(data / "L.txt") << "the earlier timetable";
       },
       false},
      {"the journal of a step cut short",
       [](const fs::path& data) {
         fs::create_directories(data);
         std::ofstream(data / kJournalName) << "a journal";
       },
       false},
      {"a link to nothing at a table's name",
       [](const fs::path& data) {
         fs::create_directories(data);
         fs::create_symlink(data / "elsewhere.db", data / "inst.db");
       },
       false},
  };
  const RunScript script;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::TempFolder home;
    const fs::path data = home.path() / "school";
    c.make(data);
    const auto before = fs::exists(data) ? test::sha256OfFiles(data) : std::map<std::string, std::string>{};

    const test::ProgramRun run = script.run(data);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, data.string() + "\n") << "the program started on the folder";
    EXPECT_EQ(run.err, "");
    if (c.imported) {
      for (const InputTable& t : inputTables()) EXPECT_TRUE(fs::is_regular_file(t.path(data))) << t.fileName();
      auto now = test::sha256OfFiles(data);
      for (const auto& [name, digest] : before) EXPECT_EQ(now[name], digest) << name << " kept";
    } else {
      EXPECT_EQ(test::sha256OfFiles(data), before) << "the planner's folder was changed";
      EXPECT_FALSE(fs::exists(data / "backup"));
    }
  }
}

}  // namespace
}  // namespace kv
