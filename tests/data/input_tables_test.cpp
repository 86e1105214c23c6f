/*
 * Checks the list of input tables against a second, handwritten list, and then the databases that
 * createInputDatabase makes from it in a data folder. expectedTables gives the file, table and
 * field names, and both the list test and the new-folder test compare against it. The later tests
 * run the creation a second time over a folder already filled, to check that tables present are
 * kept, that missing ones are made, and that files which cannot be used or a folder which cannot
 * be written are told in exact words.
 */
#include "data/input_tables.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/database.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace kv {
namespace {

using Fields = std::vector<std::string>;

// Appends prefix1, prefix2 and so on to a copy of the head and puts the tail after them. With
// "hour", 1 and 14 it adds hour1 to hour14; the order matters because the fields are compared as a
// sequence.
Fields numbered(Fields head, const std::string& prefix, int from, int to, Fields tail = {}) {
  for (int k = from; k <= to; ++k) head.push_back(prefix + std::to_string(k));
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Files, tables and fields as the description of the input database spells them.
struct Expected {
  std::string file, table;
  Fields fields;
};

// Six tables are written out, six more come from each of the two loops over the days, and three
// follow: 6 + 6 + 6 + 3 = 21, the count the list test asks for.
std::vector<Expected> expectedTables() {
  std::vector<Expected> e = {
      {"date.db",
       "date generale",
       {"Date", "The name of the institution", "Number of working days", "Number of hours in the morning",
        "Number of hours in the afternoon", "Morning extended timetable (y/n)", "Afternoon extended timetable (y/n)",
        "Total number of instructors", "Total number of classes", "Maximum number of hours for an instructor a day"}},
      {"inst.db",
       "instructori",
       {"Cod instructor", "Numele", "Prenumele", "Disciplina", "Numar ore instructor pe saptamana"}},
      {"col.db", "colective", {"Class code", "Class name", "No of hours/class a week", "Class timetable (mo/an)"}},
      {"rep.db", "repartizare", numbered({"Instructor code"}, "c", 1, 100)},
      {"cond1.db",
       "conditii1",
       {"Instructor code", "Junctions (y/n)", "Fixed options (y/n)", "Monday", "Tuesday", "wednesday", "Thursday",
        "Friday", "Saturday"}},
      {"cond3.db", "conditii3",
       numbered({"The condition No :"}, "Instr ", 1, 10, {"Maximum number instructors in group"})},
  };
  for (int d = 1; d <= 6; ++d)
    e.push_back({"oz" + std::to_string(d) + ".db", "tabelorelibere", numbered({"instructor"}, "hour", 1, 14)});
  for (int d = 1; d <= 6; ++d)
    e.push_back({"opt" + std::to_string(d) + ".db", "optiuni1", numbered({"Hour code"}, "c", 1, 80)});
  e.push_back({"tbcup.db", "Tabel cuplaje", {"Name", "Class", "Instr1", "Instr2", "Day", "Hour1", "Hour2", "Code"}});
  // The inner call makes Name and c1 to c7, the outer one adds i1 to i7 and the four closing
  // fields, 19 in all.
  e.push_back({"tbopt.db", "Tabel optionale",
               numbered(numbered({"Name"}, "c", 1, 7), "i", 1, 7, {"Day", "Hour1", "Hour2", "Code"})});
  e.push_back({"zonext.db", "zona extinsa", {"instructor code", "accepted in the extended zone  (y/n)"}});
  return e;
}

TEST(InputTables, ListTheTwentyOneTablesWithTheirFieldsSpelledExactly) {
  std::vector<Expected> expected = expectedTables();
  ASSERT_EQ(inputTables().size(), 21u);
  std::map<std::string, const InputTable*> byFile;
  for (const InputTable& t : inputTables()) byFile[t.fileName()] = &t;
  // Two tables with one file name would share a key and leave fewer than 21 entries, which the
  // count of the list alone would not show.
  ASSERT_EQ(byFile.size(), 21u) << "file names repeat";
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.file);
    // The key must be known to exist before the lookups below, since operator[] would insert a
    // null pointer for a missing one and the test would follow it.
    ASSERT_TRUE(byFile.count(e.file));
    EXPECT_EQ(byFile[e.file]->table, e.table);
    EXPECT_EQ(byFile[e.file]->fields, e.fields);
  }
}

class NewDataFolder : public test::TempFolderTest {};

TEST_F(NewDataFolder, HoldsEveryTableWithItsFieldsAndDeliveredRecords) {
  LoadResult r = createInputDatabase(folder());
  ASSERT_TRUE(r.ok) << r.text();
  // Records delivered: one general-data record; the counted and position-matched tables as
  // many as the school's capacities let it use.
  std::map<std::string, long> delivered = {{"date.db", 1},    {"inst.db", 200},  {"col.db", 80},
                                           {"rep.db", 200},   {"cond1.db", 200}, {"cond3.db", 48},
                                           {"tbcup.db", 200}, {"tbopt.db", 99},  {"zonext.db", 200}};
  for (int d = 1; d <= 6; ++d) {
    delivered["oz" + std::to_string(d) + ".db"] = 200;
    delivered["opt" + std::to_string(d) + ".db"] = 15;
  }
  // The column numbered for the planner's orientation, where the table has one.
  std::map<std::string, std::string> label = {{"inst.db", "Cod instructor"},      {"col.db", "Class code"},
                                              {"rep.db", "Instructor code"},      {"cond1.db", "Instructor code"},
                                              {"cond3.db", "The condition No :"}, {"zonext.db", "instructor code"}};
  for (int d = 1; d <= 6; ++d) label["opt" + std::to_string(d) + ".db"] = "Hour code";

  for (const Expected& e : expectedTables()) {
    SCOPED_TRACE(e.file);
    Database db;
    ASSERT_TRUE(db.open(folder() / e.file)) << db.error();
    ASSERT_TRUE(db.hasTable(e.table));
    auto rows = db.read(e.table);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->fields, e.fields);
    // This must stop the test when it fails, because the loops below index the rows and fields by
    // the expected sizes.
    ASSERT_EQ(static_cast<long>(rows->count()), delivered.at(e.file));
    for (std::size_t i = 0; i < rows->count(); ++i)
      for (std::size_t f = 0; f < e.fields.size(); ++f) {
        // The label column holds the record's own number, counted from 1, and the other fields are
        // empty. A table without an entry in label, such as oz1.db, is expected empty throughout.
        std::string want = label.count(e.file) && label[e.file] == e.fields[f] ? std::to_string(i + 1) : "";
        ASSERT_EQ(rows->rows[i][f], want) << "record " << i + 1 << ", field " << e.fields[f];
      }
  }
}

TEST_F(NewDataFolder, LeavesExistingTablesAloneAndAddsMissingOnes) {
  ASSERT_TRUE(createInputDatabase(folder()).ok);
  {
    Database db;
    ASSERT_TRUE(db.open(folder() / "inst.db"));
    auto rows = db.read("instructori");
    // An edit by the planner, which the second creation must not undo.
    ASSERT_TRUE(db.setField("instructori", rows->ids[0], "Numele", "Popa"));
  }
  std::filesystem::remove(folder() / "col.db");
  // An empty file (as a failed copy might leave) and a text under a table's name are the
  // planner's files: told, and left byte for byte as they are.
  { std::ofstream(folder() / "tbcup.db", std::ios::trunc); }
  { std::ofstream(folder() / "tbopt.db", std::ios::trunc) << "Name,c1\n"; }

  LoadResult r = createInputDatabase(folder());
  EXPECT_FALSE(r.ok);
  // The second run makes col.db again without a message; the two unusable files each give one, and
  // they are enough to make the result not ok.
  EXPECT_EQ(r.messages, (std::vector<std::string>{
                            "tbcup.db: the file has no table \"Tabel cuplaje\". It is left as it is; remove it and "
                            "start the program again for an empty table.",
                            "tbopt.db: the file is not a database."}));
  EXPECT_EQ(std::filesystem::file_size(folder() / "tbcup.db"), 0u);
  // The text "Name,c1" with its line feed is 8 bytes, so an unchanged size shows that nothing was
  // added or cut.
  EXPECT_EQ(std::filesystem::file_size(folder() / "tbopt.db"), 8u);
  Database db;
  ASSERT_TRUE(db.open(folder() / "inst.db"));
  EXPECT_EQ(db.read("instructori")->text(0, "Numele"), "Popa");
  ASSERT_TRUE(db.open(folder() / "col.db"));
  EXPECT_EQ(db.recordCount("colective"), 80);
}

TEST_F(NewDataFolder, AFolderThatCannotBeWrittenIsNamedOnce) {
  ASSERT_TRUE(createInputDatabase(folder()).ok);
  std::filesystem::remove(folder() / "col.db");
  std::filesystem::remove(folder() / "zonext.db");
  // Permission bits do not hold back a superuser, so the refused write has to be tried without
  // those rights. The folder is made writable again before the checks, so that a failing check
  // does not leave it locked.
  test::runUnprivileged(folder(), [&] {
    ::chmod(folder().c_str(), 0555);
    const LoadResult r = createInputDatabase(folder());
    ::chmod(folder().c_str(), 0755);
    EXPECT_FALSE(r.ok);
    // Both missing tables are named in a single message, because the cause is the folder and not
    // either file.
    EXPECT_EQ(r.messages, std::vector<std::string>{"The data folder " + folder().string() +
                                                   " cannot be written (Permission denied): the missing tables "
                                                   "col.db, zonext.db cannot be created."});
  });
}

}  // namespace
}  // namespace kv
