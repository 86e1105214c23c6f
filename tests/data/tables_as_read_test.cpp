// A table stands as a window read it until another program changes it: what this process does to
// it since (a write, a name of its own, a playback) is the planner's doing in this program, and
// the steps have always computed from what the window read. Another program's write in place, its
// table put at the name, the table gone, are each told, by the file's name.

#include "data/tables_as_read.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/input_tables.h"
#include "data/loaders.h"
#include "platform/database.h"
#include "platform/file_journal.h"
#include "support/another_program.h"
#include "support/file_digests.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Field "Numele" of the first instructor, as another program writes it.
void writeElsewhere(const fs::path& file, const std::string& text) {
  test::writeFieldElsewhere(file, "instructori", "Numele", 1, text);
}

void writeHere(const fs::path& file, const std::string& text) {
  Database db;
  ASSERT_TRUE(db.open(file)) << db.error();
  ASSERT_TRUE(db.setField("instructori", 1, "Numele", text)) << db.error();
}

// The table copied to a new file renamed into its place, as another program's import or its name
// of its own for the table puts one there; the bytes may stay as they were.
void putCopyElsewhere(const fs::path& file, const std::string& text) {
  const fs::path made = file.string() + ".new";
  fs::copy_file(file, made, fs::copy_options::overwrite_existing);
  if (!text.empty()) writeElsewhere(made, text);
  fs::rename(made, file);
}

void toWriteAheadMode(const fs::path& file) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
}

class TablesAsReadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { school_ = new test::SampleDataFolder("small"); }
  static void TearDownTestSuite() {
    delete school_;
    school_ = nullptr;
  }

  static test::SampleDataFolder* school_;
};

test::SampleDataFolder* TablesAsReadTest::school_ = nullptr;

TEST_F(TablesAsReadTest, OnlyAnotherProgramsChangeIsTold) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& file)> beforeRead;  // what the table is when it is read
    std::function<void(const fs::path& file)> change;
    bool changedElsewhere;
  };
  const auto nothing = [](const fs::path&) {};
  const Case cases[] = {
      {"nothing changed", nothing, nothing, false},
      {"a field written here", nothing, [](const fs::path& f) { writeHere(f, "Here"); }, false},
      {"a name of its own given here (the table had a second one)", nothing,
       [](const fs::path& f) {
         fs::create_hard_link(f, f.string() + ".snapshot");
         ASSERT_FALSE(ownTableName(f));
       },
       false},
      {"its bytes put back here, as a playback does", nothing,
       [](const fs::path& f) {
         std::string error;
         ASSERT_TRUE(replaceFile(f, test::bytesOfFile(f), error)) << error;
       },
       false},
      {"a field written by another program", nothing, [](const fs::path& f) { writeElsewhere(f, "Elsewhere"); },
       true},
      {"another program's table put at the name", nothing,
       [](const fs::path& f) { putCopyElsewhere(f, "Elsewhere"); }, true},
      {"the same bytes put at the name by another program", nothing, [](const fs::path& f) { putCopyElsewhere(f, ""); },
       true},
      {"another program's table put at the name, then given a name of its own here", nothing,
       [](const fs::path& f) {
         putCopyElsewhere(f, "Elsewhere");
         fs::create_hard_link(f, f.string() + ".snapshot");
         ASSERT_FALSE(ownTableName(f));
       },
       true},
      {"the table removed", nothing, [](const fs::path& f) { fs::remove(f); }, true},
      {"a folder put at the name", nothing,
       [](const fs::path& f) {
         fs::remove(f);
         fs::create_directory(f);
       },
       true},
      // A file in write-ahead mode has no stamp: its records tell.
      {"in write-ahead mode, nothing changed", toWriteAheadMode, nothing, false},
      {"in write-ahead mode, a field written here", toWriteAheadMode, [](const fs::path& f) { writeHere(f, "Here"); },
       false},
      {"in write-ahead mode, a field written by another program", toWriteAheadMode,
       [](const fs::path& f) { writeElsewhere(f, "Elsewhere"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    const fs::path file = inputTable("inst").path(temp.path());
    fs::copy(school_->path(), temp.path(), fs::copy_options::recursive);
    c.beforeRead(file);
    SchoolData data;
    LoadResult r = loadInstructors(data, temp.path());
    ASSERT_TRUE(r.ok) << r.text();
    ASSERT_EQ(r.tablesRead.size(), 1u);
    TablesAsRead read;
    read.add(std::move(r.tablesRead.front()));
    c.change(file);
    EXPECT_EQ(read.changedElsewhere(), c.changedElsewhere ? std::vector<std::string>{"inst.db"}
                                                          : std::vector<std::string>{});
    EXPECT_EQ(read.refusal(Withheld::Saved).has_value(), c.changedElsewhere);
  }
}

// A table a window reads itself, not through a loader (the zone's table at a repair window's
// start), is noted as it stands before the window reads it; a missing one stands as read while it
// stays missing.
TEST_F(TablesAsReadTest, ATableAWindowReadsItselfIsNotedAsItStands) {
  const InputTable& zone = inputTable("zonext");
  const auto writeZone = [&](const fs::path& f, bool here) {
    if (here) {
      Database db;
      ASSERT_TRUE(db.open(f)) << db.error();
      ASSERT_TRUE(db.setField(zone.table, 1, std::string(fld::zonextAccepted), "y")) << db.error();
    } else {
      test::writeFieldElsewhere(f, zone.table, std::string(fld::zonextAccepted), 1, "y");
    }
  };
  struct Case {
    const char* name;
    bool there;  // when it is noted
    std::function<void(const fs::path& file)> change;
    bool changedElsewhere;
  };
  const Case cases[] = {
      {"nothing changed", true, [](const fs::path&) {}, false},
      {"written here", true, [&](const fs::path& f) { writeZone(f, true); }, false},
      {"written by another program", true, [&](const fs::path& f) { writeZone(f, false); }, true},
      {"missing, and still missing", false, [](const fs::path&) {}, false},
      {"missing, then put there by another program", false,
       [&](const fs::path& f) { fs::copy_file(inputTable("zonext").path(school_->path()), f); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    fs::copy(school_->path(), temp.path(), fs::copy_options::recursive);
    const fs::path file = zone.path(temp.path());
    if (!c.there) fs::remove(file);
    TablesAsRead read;
    read.add(tableAsItStands(file, zone.table));
    c.change(file);
    EXPECT_EQ(read.changedElsewhere(), c.changedElsewhere ? std::vector<std::string>{"zonext.db"}
                                                          : std::vector<std::string>{});
  }
}

// The refusal names the tables changed (a few, and how many more) and the folder, and says what the
// step had not yet done.
TEST_F(TablesAsReadTest, TheRefusalNamesTheTablesChanged) {
  test::TempFolder temp;
  fs::copy(school_->path(), temp.path(), fs::copy_options::recursive);
  SchoolData data;
  TablesAsRead read;
  for (const LoadResult& r : {loadGeneralData(data, temp.path()), loadInstructors(data, temp.path()),
                              loadClasses(data, temp.path()), loadHoursAssignment(data, temp.path()),
                              loadConditions(data, temp.path())}) {
    ASSERT_TRUE(r.ok) << r.text();
    for (const TableRead& t : r.tablesRead) read.add(t);
  }
  ASSERT_EQ(read.tables().size(), 5u);
  EXPECT_FALSE(read.refusal(Withheld::ComputedOrSaved));
  const std::string folder = temp.path().string();
  struct Step {
    const char* table;
    Withheld withheld;
    std::string told;
  };
  const Step steps[] = {
      {"inst", Withheld::ComputedOrSaved,
       "The school's tables were changed by another program (inst.db, in the data folder " + folder +
           ") since this window read them; nothing was computed or saved. Open the window again."},
      {"rep", Withheld::Saved,
       "The school's tables were changed by another program (inst.db and rep.db, in the data folder " + folder +
           ") since this window read them; nothing was saved. Open the window again."},
      {"col", Withheld::Saved,
       "The school's tables were changed by another program (inst.db, col.db and rep.db, in the data folder " +
           folder + ") since this window read them; nothing was saved. Open the window again."},
      {"date", Withheld::ComputedOrSaved,
       "The school's tables were changed by another program (date.db, inst.db, col.db and 1 more, in the data folder " +
           folder + ") since this window read them; nothing was computed or saved. Open the window again."},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.table);
    putCopyElsewhere(inputTable(s.table).path(temp.path()), "");
    EXPECT_EQ(read.refusal(s.withheld).value_or(""), s.told);
  }
}

}  // namespace
}  // namespace kv
