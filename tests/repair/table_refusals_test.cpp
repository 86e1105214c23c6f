// What stands at a table's name that is no regular file (a pipe, a folder, a link to a device or
// to nothing), or nothing there where a table is needed, is refused in the same words wherever it
// is met: the thing and its folder, why, and what to do.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "data/input_tables.h"
#include "data/loaders.h"
#include "data/program.h"
#include "input/table_options_cells.h"
#include "options/options_runs.h"
#include "platform/table_cache.h"
#include "repair_fixture.h"
#include "support/options_run_host.h"
#include "support/pipe_guard.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

enum class Thing { Pipe, Folder, LinkToDevice, LinkToNothing, Nothing };

struct Kind {
  Thing thing;
  const char* name;
};
constexpr Kind kKinds[] = {{Thing::Pipe, "a pipe"},
                           {Thing::Folder, "a folder"},
                           {Thing::LinkToDevice, "a link to a device"},
                           {Thing::LinkToNothing, "a link to nothing"},
                           {Thing::Nothing, "nothing"}};

void put(Thing thing, const fs::path& file) {
  fs::remove(file);
  switch (thing) {
    case Thing::Pipe:
      test::putPipeAt(file);
      break;
    case Thing::Folder:
      fs::create_directory(file);
      break;
    case Thing::LinkToDevice:
      fs::create_symlink("/dev/null", file);
      break;
    case Thing::LinkToNothing:
      fs::create_symlink(file.parent_path() / "gone.db", file);
      break;
    case Thing::Nothing:
      break;
  }
}

// The words every refusal of the thing at the table's name says, after the table.
std::string said(Thing thing, const fs::path& file) {
  if (thing == Thing::Nothing)
    return "the file is missing from the data folder " + file.parent_path().string() +
           "; put it back, or start the program again for an empty table";
  return "what stands at " + file.string() +
         " is not a regular file (a link, a folder or a pipe); move it out of the data folder";
}

// Puts each thing at the table's name in turn and checks the whole of what `meet` tells: `before`,
// the words, `after`. Nothing there, and a link to nothing, only where a missing table is refused
// (elsewhere it answers for nobody, or is made). The table is put back after each.
void meetEveryThing(const fs::path& file, bool missingRefused, const std::function<std::string()>& meet,
                    const std::string& before, const std::string& after) {
  const test::TempFolder saved;
  const bool there = fs::exists(file);
  if (there) fs::copy_file(file, saved.path() / "table");
  for (const Kind& k : kKinds) {
    if ((k.thing == Thing::Nothing || k.thing == Thing::LinkToNothing) && !missingRefused) continue;
    SCOPED_TRACE(k.name);
    TableCache::ofProcess().clear();
    put(k.thing, file);
    std::string told;
    test::endsAtOnce(file, [&] { told = meet(); });
    EXPECT_EQ(told, before + said(k.thing, file) + after);
    fs::remove(file);
    if (there) fs::copy_file(saved.path() / "table", file);
  }
}

TEST(TableRefusals, WhatIsNoTableAtItsNameIsToldWithItsFolderWhyAndWhatToDo) {
  {
    SCOPED_TRACE("a repair window's start, zonext.db");
    test::HandSizes s;
    s.instructors = 6;
    s.extendedMorning = 1;
    test::RepairFixture f(s);
    meetEveryThing(
        f.folder() / "zonext.db", false, [&] { return f.start(RepairMode::Resolve, 1).problem(); }, "zonext.db: ", ".");
  }
  {
    SCOPED_TRACE("an options run, zonext.db");
    test::SampleDataFolder school("medium");
    meetEveryThing(
        school.path() / "zonext.db", false,
        [&] {
          Program p;
          p.folder = school.path();
          p.control.stare = stareoptiuni;
          Skipped notes;
          if (!test::reloadFor(p.data, p.control, p.folder, notes)) return "not loaded: " + notes.front();
          test::FolderHost host(p);
          const RunEnd end = runMergedOptions(p.data, p.control, host, notes);
          std::string told = end == RunEnd::Failed ? "" : "not refused";
          for (const std::string& n : notes) told += (told.empty() ? "" : "\n") + n;
          return told;
        },
        std::string(kOptionsUnchanged) + "\nzonext.db: ", ".");
  }
  {
    SCOPED_TRACE("a loading pass, date.db");
    test::SampleDataFolder school("medium");
    meetEveryThing(
        school.path() / "date.db", true,
        [&] {
          SchoolData d;
          return loadGeneralData(d, school.path()).text();
        },
        "date.db: ", ".\n");
  }
  {
    SCOPED_TRACE("the options cells of a step, opt3.db");
    test::SampleDataFolder school("medium");
    meetEveryThing(
        school.path() / "opt3.db", true,
        [&] {
          TableOptionsCells cells(school.path());
          cells.text(3, 0, 1);
          return cells.message();
        },
        "opt3.db, table \"optiuni1\": ", "");
  }
  {
    SCOPED_TRACE("the program's start, zonext.db");
    test::SampleDataFolder school("medium");
    meetEveryThing(
        school.path() / "zonext.db", false, [&] { return createInputDatabase(school.path()).text(); },
        "zonext.db: ", ".\n");
  }
}

}  // namespace
}  // namespace kv
