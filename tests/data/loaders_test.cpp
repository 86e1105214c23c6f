/*
 * Checks the loaders that read the input tables into SchoolData, and the check of the option cells
 * that follows them. A test writes tables with the fixture's helper, calls a loader on the shared
 * school data and looks at the arrays, the counts and the messages. Counts set by one table bound
 * the reading of others: classes, hours assignment and day options depend on numbers from the
 * general data, so a test that skips that load sets them by hand. Refused values leave a zero or
 * an empty entry and a message, while the usable rest of the table is still loaded.
 */
#include "data/loaders.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/input_tables.h"
#include "platform/database.h"
#include "support/file_digests.h"
#include "support/table_lock_elsewhere.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace kv {
namespace {

using Record = std::map<std::string, std::string>;

// The fixture gives each test its own folder and school data. Within a test the data live on from
// one load to the next, which is what the clearing tests rely on; a test that needs a clean start
// assigns a new SchoolData.
class Loaders : public test::TempFolderTest {
 protected:
  // Writes the table of `base` holding the given records; fields not named are empty.
  void table(const std::string& base, const std::vector<Record>& records) {
    const InputTable& t = inputTable(base);
    std::vector<std::vector<std::string>> rows;
    for (const Record& rec : records) {
      std::vector<std::string> row;
      // The values are put in the order of the table's fields, whatever order the record names
      // them in.
      for (const std::string& f : t.fields) row.push_back(rec.count(f) ? rec.at(f) : "");
      // A misspelt field name would otherwise be dropped without a sign and the test would run on
      // an empty field.
      for (const auto& [name, value] : rec) EXPECT_TRUE(t.hasField(name)) << base << " has no field " << name;
      rows.push_back(std::move(row));
    }
    ASSERT_TRUE(writeInputTable(folder(), t, rows, false).ok);
  }
  std::string fieldOf(const std::string& base, std::size_t record, const std::string& field) {
    Database db;
    EXPECT_TRUE(db.open(inputTable(base).path(folder())));
    // Records are counted from 1 by the caller and from 0 by the rows read. The table is opened
    // afresh, so the answer is what stands in the file and not what the loader kept in memory.
    return db.read(inputTable(base).table)->text(record - 1, field);
  }
  // General data of a school: the given fields over a small default.
  LoadResult general(Record fields) {
    Record rec = {{"Number of working days", "5"},           {"Number of hours in the morning", "6"},
                  {"Number of hours in the afternoon", "0"}, {"Total number of instructors", "3"},
                  {"Total number of classes", "2"},          {"Maximum number of hours for an instructor a day", "6"}};
    // Given fields replace the defaults, so a case can also blank a default by passing an empty
    // text.
    for (auto& [k, v] : fields) rec[k] = v;
    table("date", {rec});
    return loadGeneralData(d, folder());
  }
  // True when a single message holds all the parts. Parts spread over several messages do not
  // count, so the file, record and field are known to be told together.
  static bool mentions(const LoadResult& r, const std::vector<std::string>& parts) {
    for (const std::string& m : r.messages) {
      bool all = true;
      for (const std::string& p : parts) all = all && m.find(p) != std::string::npos;
      if (all) return true;
    }
    return false;
  }
  SchoolData d;
};

// A single "y" or "Y" is stored as "D" and "n" or "N" as "N". Longer or padded texts stay as
// typed, and the result of the load is still ok.
TEST_F(Loaders, ExtensionFlagsAreRecodedOnlyForTheExactLetters) {
  const std::pair<const char*, const char*> cases[] = {{"y", "D"},     {"Y", "D"}, {"n", "N"}, {"N", "N"},
                                                       {"yes", "yes"}, {"d", "d"}, {"", ""},   {" y", " y"}};
  for (auto [typed, stored] : cases) {
    SCOPED_TRACE(typed);
    ASSERT_TRUE(
        general({{"Morning extended timetable (y/n)", typed}, {"Afternoon extended timetable (y/n)", typed}}).ok);
    EXPECT_EQ(d.zonextdi, stored);
    EXPECT_EQ(d.zonextda, stored);
  }
}

TEST_F(Loaders, ASingleBlankOfAfternoonHoursReadsZeroAndIsWrittenBack) {
  struct Case {
    const char* typed;
    Integer nroreda;
    const char* leftInTable;
  };
  const Case cases[] = {{" ", 0, "0"}, {"  ", 0, "  "}, {"", 0, ""}, {"5", 5, "5"}, {" 5", 5, " 5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.typed + "\"");
    // A value no case expects, so that a 0 afterwards can only come from the load.
    d.nroreda = 99;
    ASSERT_TRUE(general({{"Number of hours in the afternoon", c.typed}}).ok);
    EXPECT_EQ(d.nroreda, c.nroreda);
    // Exactly one blank is replaced by "0" in the table. Two blanks and an empty field also read
    // as 0 but are left as they were typed.
    EXPECT_EQ(fieldOf("date", 1, "Number of hours in the afternoon"), c.leftInTable);
  }
}

// The blank is written back into the table itself, which the loader opened to read it: one with a
// second name (a hard link, as a snapshot made with cp -al leaves) is given a name of its own
// first and opened there, so that the other name keeps its bytes. One that cannot be given a name
// of its own is not written, and the loader says why.
TEST_F(Loaders, TheBlankWrittenBackLeavesASecondNameOfTheTableItsBytes) {
  namespace fs = std::filesystem;
  const fs::path file = inputTable("date").path(folder());
  const fs::path snapshot = folder() / "snapshot";
  fs::create_directory(snapshot);
  const Record blank = {{"Number of working days", "5"},
                        {"Number of hours in the morning", "6"},
                        {"Number of hours in the afternoon", " "}};
  table("date", {blank});
  // Both names now lead to the same bytes on disk, so a write into the file in place would show
  // under the snapshot's name too.
  fs::create_hard_link(file, snapshot / "date.db");
  const std::string kept = test::bytesOfFile(file);
  ASSERT_TRUE(loadGeneralData(d, folder()).ok);
  EXPECT_EQ(test::bytesOfFile(snapshot / "date.db"), kept) << "the other name changed";
  // A count of one shows that the table was parted from the snapshot, not merely that the snapshot
  // kept its bytes.
  EXPECT_EQ(fs::hard_link_count(file), 1u);
  EXPECT_EQ(fieldOf("date", 1, "Number of hours in the afternoon"), "0");

  // The second half needs the first state again: the blank back in the table and a fresh second
  // name for it.
  fs::remove(snapshot / "date.db");
  table("date", {blank});
  fs::create_hard_link(file, snapshot / "date.db");
  test::runUnprivileged(folder(), [&] {
    // In a folder without write permission no new file can be made, and a name of its own for the
    // table needs one. The mode is set back before the messages are compared, so that the folder
    // is writable again for what follows.
    ASSERT_EQ(::chmod(folder().c_str(), 0555), 0);
    const LoadResult r = loadGeneralData(d, folder());
    ASSERT_EQ(::chmod(folder().c_str(), 0755), 0);
    EXPECT_EQ(r.messages, (std::vector<std::string>{
                              "date.db, table \"date generale\", record 1, field \"Number of hours in the afternoon\": "
                              "the blank could not be replaced by \"0\" (" +
                              file.string() +
                              " has a second name (a hard link), which a write would change too, and it cannot be "
                              "given a name of its own: .date.db.put-back cannot be made: " +
                              std::strerror(EACCES) + ")."}));
  });
  EXPECT_EQ(fieldOf("date", 1, "Number of hours in the afternoon"), " ");
  // The refusal leaves both the blank and the shared name in place, so nothing was half done.
  EXPECT_EQ(fs::hard_link_count(file), 2u);
}

// The blank not written back because another program holds the table's write lock is told in the
// words every window uses for a lock, and stays in the table.
TEST_F(Loaders, TheBlankNotWrittenBackForAnotherProgramsLockIsToldAsALock) {
  table("date", {{{"Number of working days", "5"},
                  {"Number of hours in the morning", "6"},
                  {"Number of hours in the afternoon", " "}}});
  std::vector<std::string> told;
  {
    // The lock lives until the end of the block, so it covers the load and is gone when the field
    // is read back further down. A write lock in SQLite still lets others read, so the load gets
    // its data and fails only at writing the blank.
    test::TableLockElsewhere lock(inputTable("date").path(folder()), test::TableLock::Write);
    ASSERT_TRUE(lock.held());
    told = loadGeneralData(d, folder()).messages;
  }
  EXPECT_EQ(told, (std::vector<std::string>{
                      "date.db, table \"date generale\", record 1, field \"Number of hours in the afternoon\": the "
                      "blank could not be replaced by \"0\" (the file is locked by another program; close it there "
                      "and try again)."}));
  EXPECT_EQ(fieldOf("date", 1, "Number of hours in the afternoon"), " ");
}

// Texts keep their blanks and quotes. Numbers go through the field reader: "5.5" is a half and
// gives the even 6, "2.5" gives 2, "6abc" gives 6 and "&H10" is hexadecimal for 16. A negative
// daily maximum is taken as it is, and the second record is ignored.
TEST_F(Loaders, GeneralDataTakeTheFirstRecordAsTypedAndFieldNumbers) {
  table("date", {{{"Date", " 2026 "},
                  {"The name of the institution", "Liceul \"Nr. 1\""},
                  {"Number of working days", "5.5"},
                  {"Number of hours in the morning", "6abc"},
                  {"Total number of instructors", "&H10"},
                  {"Total number of classes", "2.5"},
                  {"Maximum number of hours for an instructor a day", "-3"}},
                 {{"Number of working days", "1"}}});
  ASSERT_TRUE(loadGeneralData(d, folder()).ok);
  EXPECT_EQ(d.datagenerale, " 2026 ");
  EXPECT_EQ(d.numeinstitutie, "Liceul \"Nr. 1\"");
  EXPECT_EQ(d.nrzile, 6);
  EXPECT_EQ(d.nroredi, 6);
  EXPECT_EQ(d.nrinstructori, 16);
  EXPECT_EQ(d.nrcolective, 2);
  EXPECT_EQ(d.maxorezi, -3);
}

// Recoding asks for "mo", "MO", "an" or "AN" exactly; mixed case or a trailing blank keeps the
// text as typed, without a refusal.
TEST_F(Loaders, ClassShiftsAreRecodedOnlyForTheExactSpellings) {
  const std::pair<const char*, const char*> cases[] = {{"mo", "DI"}, {"MO", "DI"}, {"an", "DA"},   {"AN", "DA"},
                                                       {"Mo", "Mo"}, {"aN", "aN"}, {"mo ", "mo "}, {"di", "di"},
                                                       {"DI", "DI"}, {"DA", "DA"}, {"", ""}};
  std::vector<Record> classes;
  for (auto [typed, stored] : cases) classes.push_back({{"Class timetable (mo/an)", typed}, {"Class name", "x"}});
  table("col", classes);
  // The count must agree with the number of records written, since classes missing from the table
  // are reported and the load would not be ok.
  d.nrcolective = static_cast<Integer>(classes.size());
  ASSERT_TRUE(loadClasses(d, folder()).ok);
  for (std::size_t k = 0; k < std::size(cases); ++k)
    EXPECT_EQ(d.programcolective(k + 1), cases[k].second) << cases[k].first;
}

TEST_F(Loaders, InstructorsAreMatchedByPositionAndCountedByTheirTable) {
  // The codes 17, 3 and 9 are stored but do not choose the place: the first record fills
  // instructor 1 although its code is 17. The hours 2.5 and 3.5 round to 2 and 4, and an empty
  // field gives 0.
  table("inst", {{{"Cod instructor", "17"}, {"Numele", "Popa "}, {"Numar ore instructor pe saptamana", "2.5"}},
                 {{"Cod instructor", "3"}, {"Numele", "Stan"}, {"Numar ore instructor pe saptamana", "3.5"}},
                 {{"Cod instructor", "9"}, {"Numar ore instructor pe saptamana", ""}}});
  d.nrinstructori = 7;  // the general data do not bound this table
  ASSERT_TRUE(loadInstructors(d, folder()).ok);
  EXPECT_EQ(d.nrinregistrari, 3);
  EXPECT_EQ(d.codinstructori(1), "17");
  EXPECT_EQ(d.numeinstructori(1), "Popa ");
  EXPECT_EQ(d.numeinstructori(2), "Stan");
  EXPECT_EQ(d.oreinstructori(1), 2);
  EXPECT_EQ(d.oreinstructori(2), 4);
  EXPECT_EQ(d.oreinstructori(3), 0);
}

// The rows of a day are the morning plus the afternoon hours, with one more when the morning is
// extended ("D" or "d") and there are no afternoon hours. So 6 + 0 extended gives 7, while 6 + 5
// extended stays 11. The afternoon's extension adds nothing.
TEST_F(Loaders, HoursPerDayFollowTheExtendedMorningRule) {
  struct Case {
    Integer morning, afternoon;
    const char *morningExt, *afternoonExt;
    int rows;
  };
  const Case cases[] = {{6, 0, "D", "N", 7},  {6, 0, "d", "N", 7}, {6, 0, "N", "N", 6}, {6, 0, "yes", "N", 6},
                        {6, 5, "D", "N", 11}, {6, 0, "N", "D", 6}, {0, 0, "N", "N", 0}, {14, 0, "D", "N", 15}};
  // Row h of Monday's table holds h in every class, so the rows read show in optzi1.
  std::vector<Record> rows;
  // Fifteen rows are in the table for every case, so the loader has to stop by its own count and
  // not at the end of the table.
  for (int h = 1; h <= 15; ++h) rows.push_back({{"c1", std::to_string(h)}, {"c2", std::to_string(h)}});
  table("opt1", rows);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.morning) + "+" + std::to_string(c.afternoon) + " " + c.morningExt);
    // Filled with a value no table holds, so that cells outside the rows and classes read must
    // have been cleared to 0 by the load.
    d.optzi1.fill(-1);
    d.nroredi = c.morning;
    d.nroreda = c.afternoon;
    d.zonextdi = c.morningExt;
    d.zonextda = c.afternoonExt;
    d.nrcolective = 2;
    ASSERT_TRUE(loadDayOptions(d, folder(), 1).ok);
    EXPECT_EQ(d.nrorezi, c.rows);
    // The ranges start at 0 and go to class 81, beyond the two classes in use, to catch a row or
    // column written one place off.
    for (int h = 0; h <= 15; ++h)
      for (int k = 0; k <= 81; ++k)
        ASSERT_EQ(d.optzi1(h, k), h >= 1 && h <= c.rows && k >= 1 && k <= 2 ? h : 0) << "row " << h << " class " << k;
  }
}

TEST_F(Loaders, OptionCellsRoundHalvesToEvenAndOtherDaysStayApart) {
  table("opt6", {{{"c1", "2.5"}, {"c2", "3.5"}, {"c3", ""}, {"c4", "500"}}});
  d.nroredi = 1;
  d.nrcolective = 4;
  // A mark in Monday's cells, which loading Saturday's table must neither clear nor overwrite.
  d.optzi1(1, 1) = 42;
  ASSERT_TRUE(loadDayOptions(d, folder(), 6).ok);
  EXPECT_EQ(d.optzi6(1, 1), 2);
  EXPECT_EQ(d.optzi6(1, 2), 4);
  EXPECT_EQ(d.optzi6(1, 3), 0);
  EXPECT_EQ(d.optzi6(1, 4), 500);
  EXPECT_EQ(d.optzi1(1, 1), 42);
}

// Records are placed by the instructor number in them, not by position. A later record for the
// same instructor replaces the whole day: the fourth one leaves hour5 of instructor 7 as "n" and
// empties hour3 and hour14, set by the first. The letters are kept as typed, " n" included.
TEST_F(Loaders, FreeHoursInAnyOrderWithTheLaterRecordWinning) {
  table("oz2", {{{"instructor", "7"}, {"hour3", "N"}, {"hour14", "n"}},
                {{"instructor", "3"}, {"hour1", "n"}},
                {{"instructor", "7.5"}, {"hour5", " n"}},  // 7.5 is instructor 8
                {{"instructor", "7"}, {"hour5", "n"}},     // replaces all fourteen hours of 7
                {{"instructor", ""}, {"hour2", "n"}}});    // nobody's record: instructor 0
  d.disponibilitate(7, 1, 3) = Variant::fromText("n");     // Monday is not this table's
  ASSERT_TRUE(loadFreeHours(d, folder(), 2).ok);
  EXPECT_EQ(d.disponibilitate(7, 2, 3), Variant::fromText(""));
  EXPECT_EQ(d.disponibilitate(7, 2, 14), Variant::fromText(""));
  EXPECT_EQ(d.disponibilitate(7, 2, 5), Variant::fromText("n"));
  EXPECT_EQ(d.disponibilitate(3, 2, 1), Variant::fromText("n"));
  EXPECT_EQ(d.disponibilitate(8, 2, 5), Variant::fromText(" n"));
  EXPECT_EQ(d.disponibilitate(0, 2, 2), Variant::fromText("n"));
  // An instructor without a record keeps an empty value, which differs from the empty text that a
  // record with a blank hour stores.
  EXPECT_TRUE(d.disponibilitate(5, 2, 1).isEmpty());
  EXPECT_EQ(d.disponibilitate(7, 1, 3), Variant::fromText("n"));

  // Sorted by instructor the same free hours come out.
  SchoolData sorted;
  // Each instructor has one record here, holding what won above, so the outcome no longer depends
  // on the order.
  table("oz2", {{{"instructor", ""}, {"hour2", "n"}},
                {{"instructor", "3"}, {"hour1", "n"}},
                {{"instructor", "7"}, {"hour5", "n"}},
                {{"instructor", "8"}, {"hour5", " n"}}});
  ASSERT_TRUE(loadFreeHours(sorted, folder(), 2).ok);
  // The comparison stays on day 2, because the first school data also carry the Monday mark set by
  // hand.
  for (int n = 0; n <= 501; ++n)
    for (int h = 0; h <= 14; ++h)
      ASSERT_EQ(sorted.disponibilitate(n, 2, h), d.disponibilitate(n, 2, h)) << n << "," << h;
}

TEST_F(Loaders, EachLoaderClearsWhatItsTableFillsBeforeLoading) {
  // A first load of larger tables, then smaller ones: nothing of the first may act any more.
  table("inst", std::vector<Record>(7, {{"Numele", "x"}, {"Numar ore instructor pe saptamana", "9"}}));
  table("cond1", std::vector<Record>(7, {{"Monday", "y"}}));
  table("cond3", std::vector<Record>(3, {{"Instr 1", "4"}, {"Maximum number instructors in group", "1"}}));
  table("oz1", {{{"instructor", "4"}, {"hour1", "n"}}});
  table("rep", std::vector<Record>(3, {{"c1", "1"}, {"c40", "2"}}));
  table("tbcup", {{{"Name", "c1"}, {"Instr1", "4"}, {"Day", "2"}, {"Code", "201"}}});
  table("tbopt", {{{"Name", "o1"}, {"i1", "5"}, {"Day", "3"}, {"Code", "401"}}});
  // These counts fit the first tables: three records in the hours assignment and class 40 within
  // reach, so that its value is really loaded before it has to vanish.
  d.nrinstructori = 3;
  d.nrcolective = 40;
  for (auto load : {loadInstructors, loadConditions, loadGroups, loadHoursAssignment})
    ASSERT_TRUE(load(d, folder()).ok);
  ASSERT_TRUE(loadFreeHours(d, folder(), 1).ok);
  ASSERT_TRUE(loadCouplings(d, folder(), true).ok);
  ASSERT_TRUE(loadOptionalSubjects(d, folder(), true).ok);
  // Instructor 500 lies far beyond the three records, so a loader that cleared just the rows it
  // reads would leave this value behind.
  d.repartizareore(500, 1) = -3;  // counted down by an earlier step
  // Makes sure the first load did set a mark; without it the empty mark expected at the end would
  // prove nothing.
  ASSERT_EQ(d.zilecupopt(4, 2), "d");

  table("inst", std::vector<Record>(5, {{"Numele", "y"}}));
  table("cond1", std::vector<Record>(5));
  table("cond3", {});
  table("oz1", {});
  table("tbcup", {});
  table("tbopt", {});
  // The hours assignment is the one table not rewritten. It still holds 2 in c40, so a 0 there
  // afterwards comes from the smaller class count.
  d.nrcolective = 30;
  for (auto load : {loadInstructors, loadConditions, loadGroups, loadHoursAssignment})
    ASSERT_TRUE(load(d, folder()).ok);
  ASSERT_TRUE(loadFreeHours(d, folder(), 1).ok);
  ASSERT_TRUE(loadCouplings(d, folder(), true).ok);
  ASSERT_TRUE(loadOptionalSubjects(d, folder(), true).ok);

  EXPECT_EQ(d.nrinregistrari, 5);
  EXPECT_EQ(d.numeinstructori(6), "");
  EXPECT_EQ(d.oreinstructori(6), 0);
  EXPECT_EQ(d.nrconditii1, 5);
  EXPECT_EQ(d.zilelibere(6, 1), "");
  EXPECT_EQ(d.nrgrupeconcomitente, 0);
  EXPECT_EQ(d.grupeconcomitente(1, 1), 0);
  EXPECT_TRUE(d.disponibilitate(4, 1, 1).isEmpty());
  EXPECT_EQ(d.repartizareore(1, 1), 1);
  EXPECT_EQ(d.repartizareore(1, 40), 0);  // class 40 is no longer read
  EXPECT_EQ(d.repartizareore(500, 1), 0);
  EXPECT_EQ(d.nrcuplaje, Variant::fromNumber(0));
  EXPECT_TRUE(d.cuplajcod(1).isEmpty());
  EXPECT_EQ(d.nroptionale, Variant::fromNumber(0));
  EXPECT_TRUE(d.optionalcod(1).isEmpty());
  // One mark came from the couplings and the other from the optional subjects; both must be gone
  // once the two tables are empty.
  EXPECT_EQ(d.zilecupopt(4, 2), "");
  EXPECT_EQ(d.zilecupopt(5, 3), "");
}

// The last argument decides whether the busy days are marked. With false the records load just the
// same, but the marks already there are neither added to nor cleared.
TEST_F(Loaders, BusyDaysAreMarkedOnlyOnTheOptionsRoute) {
  table("tbcup", {{{"Name", "c1 "}, {"Instr1", "12.5"}, {"Instr2", "0"}, {"Day", "2"}, {"Hour1", "3 x"}},
                  {{"Name", "c2"}, {"Instr1", "4"}, {"Instr2", "5"}, {"Day", ""}},
                  {{"Name", "c3"}, {"Instr1", "8"}, {"Day", "7"}, {"Hour1", "1"}}});
  table("tbopt", {{{"Name", "o1"}, {"i1", "6"}, {"i2", "7"}, {"Day", "4"}, {"c1", "1"}},
                  {{"Name", "o2"}, {"i1", "9"}, {"Day", "7"}, {"c1", "1"}}});
  d.zilecupopt(100, 1) = "d";
  ASSERT_TRUE(loadCouplings(d, folder(), false).ok);
  ASSERT_TRUE(loadOptionalSubjects(d, folder(), false).ok);
  // The coupling keeps 12.5 as read, and rounding comes in only when a mark needs an index: 12.5
  // goes to instructor 12.
  EXPECT_EQ(d.cuplajinstr1(1), Variant::fromNumber(12.5));
  EXPECT_EQ(d.cuplajora1(1), Variant::fromNumber(3));
  EXPECT_EQ(d.cuplajnume(1), Variant::fromText("c1 "));
  EXPECT_EQ(d.zilecupopt(12, 2), "");
  EXPECT_EQ(d.zilecupopt(100, 1), "d");  // other routes leave the marks alone

  // The couplings are loaded first, then the optional subjects, and the marks of both stand at the
  // end. The mark set by hand for instructor 100 is gone, so marking starts from a cleared table.
  ASSERT_TRUE(loadCouplings(d, folder(), true).ok);
  ASSERT_TRUE(loadOptionalSubjects(d, folder(), true).ok);
  std::set<std::pair<int, int>> marked;
  // Instructor 0 and day 0 are in the range on purpose: a mark for an empty instructor field would
  // show up there.
  for (int i = 0; i <= 200; ++i)
    for (int day = 0; day <= 7; ++day)
      if (d.zilecupopt(i, day) == "d") marked.insert({i, day});
  // 12.5 marks instructor 12; an Instr2 of 0 marks nobody; an empty Day marks day 0; day 7, past
  // the working week, is taken and marked like any other.
  EXPECT_EQ(marked, (std::set<std::pair<int, int>>{{12, 2}, {4, 0}, {5, 0}, {8, 7}, {6, 4}, {7, 4}, {9, 7}}));
  EXPECT_EQ(d.nrcuplaje, Variant::fromNumber(3));
  EXPECT_EQ(d.cuplajzi(3), Variant::fromNumber(7));
  EXPECT_EQ(d.optionalzi(2), Variant::fromNumber(7));
}

// One refused input: what to write, which loader to run and what must come of it. The check may be
// null where the message is all that matters.
struct Refusal {
  const char* name;
  std::function<void()> setUp;  // writes the tables, sets the school data
  std::function<LoadResult(SchoolData&, const std::filesystem::path&)> load;
  std::vector<std::string> message;              // parts of one message
  std::function<void(const SchoolData&)> check;  // what was (not) loaded
};

class LoaderRefusals : public Loaders {};

TEST_F(LoaderRefusals, ValuesBeyondACapacityOrAnIndexAreRefusedWithFileRecordAndField) {
  auto many = [](int n, Record r) { return std::vector<Record>(static_cast<std::size_t>(n), r); };
  const Refusal cases[] = {
      {"201 instructors",
       [&] {
         // One record too many does not spoil the rest: the first 200 are loaded and the count
         // stops there.
         table("inst", many(201, {{"Numele", "x"}}));
       },
       loadInstructors,
       {"inst.db", "\"instructori\"", "201 records, at most 200", "records 201 to 201 are not loaded"},
       [](const SchoolData& d) { EXPECT_EQ(d.nrinregistrari, 200); }},
      {"weekly hours beyond an Integer",
       [&] {
         // The first record is empty so that the message has to name record 2. 40000 is above
         // 32767, the largest Integer, and the hours stay 0 instead of wrapping to a negative
         // number.
         table("inst", {{}, {{"Numar ore instructor pe saptamana", "40000"}}});
       },
       loadInstructors,
       {"inst.db", "record 2", "\"Numar ore instructor pe saptamana\"", "\"40000\""},
       [](const SchoolData& d) { EXPECT_EQ(d.oreinstructori(2), 0); }},
      {"81 classes",
       [&] {
         // A count out of range becomes 0 and not the nearest limit, so later loaders read no
         // classes at all.
         table("date", {{{"Total number of classes", "81"}}});
       },
       loadGeneralData,
       {"date.db", "record 1", "\"Total number of classes\"", "0 to 80"},
       [](const SchoolData& d) { EXPECT_EQ(d.nrcolective, 0); }},
      {"201 instructors in the general data",
       [&] {
         table("date", {{{"Total number of instructors", "201"}}});
       },
       loadGeneralData,
       {"date.db", "\"Total number of instructors\"", "0 to 200"},
       [](const SchoolData& d) { EXPECT_EQ(d.nrinstructori, 0); }},
      {"seven days",
       [&] {
         table("date", {{{"Number of working days", "7"}}});
       },
       loadGeneralData,
       {"date.db", "\"Number of working days\"", "0 to 6"},
       [](const SchoolData& d) { EXPECT_EQ(d.nrzile, 0); }},
      {"16 hour rows",
       [&] {
         // Each number is acceptable alone, but 10 + 6 makes 16 rows where 15 fit. The message
         // therefore names both fields, and both counts are left at 0.
         table("date", {{{"Number of hours in the morning", "10"}, {"Number of hours in the afternoon", "6"}}});
       },
       loadGeneralData,
       {"date.db", "\"Number of hours in the morning\"", "\"Number of hours in the afternoon\"", "16 hour rows"},
       [](const SchoolData& d) { EXPECT_EQ(d.nroredi + d.nroreda, 0); }},
      {"extended morning of 15 rows",
       [&] {
         // The row added by the extension counts too: 15 + 1 is 16, although 15 plain hours would
         // fit.
         table("date", {{{"Number of hours in the morning", "15"}, {"Morning extended timetable (y/n)", "y"}}});
       },
       loadGeneralData,
       {"date.db", "extended morning", "16 hour rows"},
       [](const SchoolData& d) { EXPECT_EQ(d.nroredi, 0); }},
      {"fewer classes than the general data say",
       [&] {
         table("col", many(2, {{"Class name", "9A"}}));
         // The table has records for two of the four classes. The two are loaded all the same, and
         // the message gives the range that is missing.
         d.nrcolective = 4;
       },
       loadClasses,
       {"col.db", "2 records", "\"Total number of classes\" is 4", "records 3 to 4 missing"},
       [](const SchoolData& d) { EXPECT_EQ(d.numecolective(2), "9A"); }},
      {"fewer hours-assignment records than instructors",
       [&] {
         table("rep", many(2, {{"c1", "1"}}));
         d.nrinstructori = 3;
         d.nrcolective = 1;
       },
       loadHoursAssignment,
       {"rep.db", "record 3 missing"},
       [](const SchoolData& d) { EXPECT_EQ(d.repartizareore(2, 1), 1); }},
      {"an option cell above 501",
       [&] {
         // 502 is one past the highest value a cell can hold. 501 would load here and be turned
         // down later by checkOptionCells.
         table("opt3", {{{"c2", "502"}}});
         d.nroredi = 1;
         d.nrcolective = 2;
       },
       [](SchoolData& d, const std::filesystem::path& f) { return loadDayOptions(d, f, 3); },
       {"opt3.db", "\"optiuni1\"", "record 1", "\"c2\"", "0 to 501"},
       [](const SchoolData& d) { EXPECT_EQ(d.optzi3(1, 2), 0); }},
      {"fewer option rows than hour rows",
       [&] {
         table("opt1", many(5, Record{}));
         d.nroredi = 6;
         d.nrcolective = 1;
       },
       [](SchoolData& d, const std::filesystem::path& f) { return loadDayOptions(d, f, 1); },
       {"opt1.db", "5 records", "record 6 missing"},
       nullptr},
      {"201 conditions",
       [&] {
         table("cond1", many(201, {{"Monday", "y"}}));
       },
       loadConditions,
       {"cond1.db", "201 records, at most 200"},
       [](const SchoolData& d) { EXPECT_EQ(d.nrconditii1, 200); }},
      {"49 groups",
       [&] {
         table("cond3", many(49, {{"Instr 1", "1"}}));
       },
       loadGroups,
       {"cond3.db", "49 records, at most 48"},
       [](const SchoolData& d) { EXPECT_EQ(d.nrgrupeconcomitente, 48); }},
      {"a group member above 200",
       [&] {
         // Just the field at fault is dropped. The member in field 4 stays in field 4 and does not
         // move up, so a gap is left.
         table("cond3", {{{"Instr 3", "201"}, {"Instr 4", "5"}}});
       },
       loadGroups,
       {"cond3.db", "record 1", "\"Instr 3\"", "0 to 200"},
       [](const SchoolData& d) {
         EXPECT_EQ(d.grupeconcomitente(1, 3), 0);
         EXPECT_EQ(d.grupeconcomitente(1, 4), 5);
       }},
      {"a free-hours instructor above 501",
       [&] {
         // The good record before the refused one must be loaded, though the result as a whole is
         // not ok.
         table("oz4", {{{"instructor", "3"}, {"hour1", "n"}}, {{"instructor", "502"}, {"hour1", "n"}}});
       },
       [](SchoolData& d, const std::filesystem::path& f) { return loadFreeHours(d, f, 4); },
       {"oz4.db", "\"tabelorelibere\"", "record 2", "\"instructor\"", "not loaded"},
       [](const SchoolData& d) { EXPECT_EQ(d.disponibilitate(3, 4, 1), Variant::fromText("n")); }},
      {"a negative free-hours instructor",
       [&] {
         table("oz4", {{{"instructor", "-1"}, {"hour1", "n"}}});
       },
       [](SchoolData& d, const std::filesystem::path& f) { return loadFreeHours(d, f, 4); },
       {"oz4.db", "record 1", "\"-1\""},
       nullptr},
      {"a coupling's instructor above 200",
       [&] {
         // A bad instructor makes the whole first record unusable, so even its name is not stored.
         // Its place stays empty and counted: the second record is still coupling 2 and the count
         // is 2.
         table("tbcup", {{{"Name", "c1"}, {"Instr2", "201"}, {"Day", "1"}}, {{"Name", "c2"}, {"Instr1", "3"}}});
       },
       [](SchoolData& d, const std::filesystem::path& f) { return loadCouplings(d, f, true); },
       {"tbcup.db", "\"Tabel cuplaje\"", "record 1", "\"Instr2\"", "the record is not loaded"},
       [](const SchoolData& d) {
         EXPECT_TRUE(d.cuplajnume(1).isEmpty());
         EXPECT_EQ(d.cuplajinstr1(2), Variant::fromNumber(3));
         EXPECT_EQ(d.nrcuplaje, Variant::fromNumber(2));
       }},
      {"a coupling's day 8",
       [&] {
         // Day 7 is the highest taken. The refused record must leave no mark on the neighbouring
         // day 7 either.
         table("tbcup", {{{"Instr1", "3"}, {"Day", "8"}}});
       },
       [](SchoolData& d, const std::filesystem::path& f) { return loadCouplings(d, f, true); },
       {"tbcup.db", "record 1", "\"Day\"", "0 to 7"},
       [](const SchoolData& d) { EXPECT_EQ(d.zilecupopt(3, 7), ""); }},
      {"a coupling's class 81, hour 16 and code 502",
       [&] {
         // Three fields are out of range, but the case asks only that the first of them, Class, be
         // told.
         table("tbcup", {{{"Class", "81"}, {"Hour1", "16"}, {"Code", "502"}}});
       },
       [](SchoolData& d, const std::filesystem::path& f) { return loadCouplings(d, f, false); },
       {"tbcup.db", "record 1", "\"Class\""},
       nullptr},
      {"502 couplings",
       [&] { table("tbcup", many(502, Record{})); },
       [](SchoolData& d, const std::filesystem::path& f) { return loadCouplings(d, f, false); },
       {"tbcup.db", "502 records, at most 501"},
       [](const SchoolData& d) { EXPECT_EQ(d.nrcuplaje, Variant::fromNumber(501)); }},
      {"an optional subject's class 81",
       [&] {
         // The class is at fault, yet the instructor's day must stay unmarked too, because the
         // marks come from records that were accepted.
         table("tbopt", {{{"c7", "81"}, {"i1", "3"}, {"Day", "1"}}});
       },
       [](SchoolData& d, const std::filesystem::path& f) { return loadOptionalSubjects(d, f, true); },
       {"tbopt.db", "\"Tabel optionale\"", "record 1", "\"c7\"", "0 to 80"},
       [](const SchoolData& d) { EXPECT_EQ(d.zilecupopt(3, 1), ""); }},
      {"an optional subject's instructor 250",
       [&] {
         table("tbopt", {{{"i3", "250"}, {"Day", "1"}}});
       },
       [](SchoolData& d, const std::filesystem::path& f) { return loadOptionalSubjects(d, f, true); },
       {"tbopt.db", "record 1", "\"i3\"", "0 to 200"},
       nullptr},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset has to come before the set-up, since many cases set their counts there and a later
    // reset would wipe them.
    d = SchoolData();
    c.setUp();
    LoadResult r = c.load(d, folder());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(mentions(r, c.message)) << r.text();
    if (c.check) c.check(d);
  }
}

// Each loader meets four states of its file in turn: no file, a file without the table, a table
// lacking one field, and a complete table without records. The first three must be refused by
// name, and the last must load.
TEST_F(LoaderRefusals, MissingFilesTablesAndFieldsAreReportedAndEmptyTablesReadAsNoRecords) {
  using Load = std::function<LoadResult(SchoolData&, const std::filesystem::path&)>;
  const std::pair<const char*, Load> loaders[] = {
      {"date", loadGeneralData},
      {"inst", loadInstructors},
      {"col", loadClasses},
      {"rep", loadHoursAssignment},
      {"opt2", [](SchoolData& d, const std::filesystem::path& f) { return loadDayOptions(d, f, 2); }},
      {"cond1", loadConditions},
      {"cond3", loadGroups},
      {"oz5", [](SchoolData& d, const std::filesystem::path& f) { return loadFreeHours(d, f, 5); }},
      {"tbcup", [](SchoolData& d, const std::filesystem::path& f) { return loadCouplings(d, f, true); }},
      {"tbopt", [](SchoolData& d, const std::filesystem::path& f) { return loadOptionalSubjects(d, f, true); }},
  };
  for (const auto& [base, load] : loaders) {
    SCOPED_TRACE(base);
    const InputTable& t = inputTable(base);
    // Removing a file that is not there does no harm, so the first step holds whether or not one
    // was made.
    std::filesystem::remove(t.path(folder()));
    d = SchoolData();
    d.nrcolective = 0;
    LoadResult r = load(d, folder());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(mentions(r, {t.fileName(), "missing"})) << r.text();

    {  // the file without its table
      Database db;
      ASSERT_TRUE(db.open(t.path(folder()), true));
      ASSERT_TRUE(db.createTable("other", {"a"}));
    }
    r = load(d, folder());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(mentions(r, {t.fileName(), "\"" + t.table + "\"", "table is missing"})) << r.text();

    // The table with a field short that the loader reads: the last one ("c81".."c100" of the
    // hours assignment are never read, so there "c80").
    const std::string dropped = base == std::string("rep") ? "c80" : t.fields.back();
    // The table is built with its other fields in their usual order, so that the missing one is
    // the single difference.
    std::vector<std::string> fields;
    for (const std::string& f : t.fields)
      if (f != dropped) fields.push_back(f);
    // The file made for the step before holds another table, so it is removed and a new one is
    // started.
    std::filesystem::remove(t.path(folder()));
    {
      Database db;
      ASSERT_TRUE(db.open(t.path(folder()), true));
      ASSERT_TRUE(db.createTable(t.table, fields));
    }
    // With no classes to read, the loaders of class columns would not need c80 and the missing
    // field could go untold.
    d.nrcolective = 80;  // so the loaders of class columns read them all
    r = load(d, folder());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(mentions(r, {t.fileName(), "\"" + dropped + "\" is missing"})) << r.text();

    // An empty table is no fault of its own.
    d = SchoolData();
    // The new school data above have zero counts. With 80 classes still set, an empty table would
    // be reported for its missing records.
    table(base, {});
    r = load(d, folder());
    EXPECT_TRUE(r.ok) << r.text();
  }
}

// Option cells phase I cannot take are refused with the file, the day, the hour and the class.
TEST_F(Loaders, OptionCellsTheConstructionCannotTakeAreRefused) {
  struct Case {
    const char* name;
    int day, hour, cls, code;
    std::string message;  // "" when the cell is accepted
  };
  const Case cases[] = {
      {"instructor of the school", 1, 1, 1, 27, ""},
      {"instructor above the number of instructors", 2, 3, 5, 28,
       "opt2.db (Tuesday), hour 3, class 5 (record 3, field \"c5\"): instructor 28 is named, but the school has 27 "
       "instructors."},
      {"coupling with a record", 1, 2, 1, 201, ""},
      {"coupling without a record", 6, 15, 12, 250,
       "opt6.db (Saturday), hour 15, class 12 (record 15, field \"c12\"): the coupling code 250 has no record in the "
       "couplings table."},
      {"optional subject with a record", 1, 2, 2, 401, ""},
      {"optional subject without a record", 4, 1, 3, 499,
       "opt4.db (Thursday), hour 1, class 3 (record 1, field \"c3\"): the optional subject code 499 has no record in "
       "the optional subjects table."},
      {"free hour", 3, 3, 3, 500, ""},
      {"above the free hour", 5, 2, 4, 501,
       "opt5.db (Friday), hour 2, class 4 (record 2, field \"c4\"): the code 501 is no cell code (500 is the free "
       "hour)."},
      {"instructor in a second class at the hour", 1, 1, 7, 27,
       "opt1.db (Monday), hour 1, class 7 (record 1, field \"c7\"): instructor 27 is fixed here and in class 1 at the "
       "same hour."},
  };
  // The limits the cells are judged by: six days, fifteen rows, twelve classes and 27 instructors.
  // One coupling, code 201, and one optional subject, code 401, have records, so 250 and 499 point
  // at nothing.
  d.nrzile = 6;
  d.nrorezi = 15;
  d.nrcolective = 12;
  d.nrinstructori = 27;
  d.nrcuplaje = Variant::fromNumber(1);
  d.cuplajcod(1) = Variant::fromNumber(201);
  d.nroptionale = Variant::fromNumber(1);
  d.optionalcod(1) = Variant::fromNumber(401);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An accepted cell stays in place for the cases after it, and the last case needs that:
    // instructor 27, put in class 1 by the first case, is what makes the same number in class 7 a
    // clash.
    d.optzi(c.day)(c.hour, c.cls) = c.code;
    const LoadResult r = checkOptionCells(d);
    if (c.message.empty()) {
      EXPECT_TRUE(r.ok) << r.text();
      continue;
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, std::vector<std::string>{c.message});
    // A refused cell is emptied again, or its message would turn up in the cases after it, where
    // exactly one is expected.
    d.optzi(c.day)(c.hour, c.cls) = 0;
  }
  // The same codes beyond the working days, the hour rows or the classes are not looked at.
  d.nrzile = 5;
  // The code 250 still has no record and was refused on Saturday above. With five working days
  // Saturday is not checked, so the result is ok.
  d.optzi(6)(1, 1) = 250;
  EXPECT_TRUE(checkOptionCells(d).ok);
}

// A file that cannot be read is told for what it is (locked, not a database, damaged), not as a
// file without its table; a text with a NUL byte in it is read whole.
TEST_F(LoaderRefusals, FilesThatCannotBeReadAreToldAsSuch) {
  const InputTable& t = inputTable("inst");
  const std::filesystem::path file = t.path(folder());
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string message;
  };
  // Null except in the locked case. Closing a null connection does nothing in SQLite, so the loop
  // can close it after every case.
  sqlite3* holder = nullptr;  // a second connection that keeps the file locked
  const Case cases[] = {
      {"locked",
       [&] {
         table("inst", {{{"Numele", "Popa"}}});
         ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
         // The transaction is left open on purpose: the exclusive lock lasts until the connection
         // is closed, after the load.
         ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
       },
       "inst.db: the file is locked by another program; close it there and try again."},
      {"not a database", [&] { std::ofstream(file, std::ios::trunc) << "Cod instructor,Numele\n1,Popa\n"; },
       "inst.db: the file is not a database."},
      {"damaged",
       [&] {
         table("inst", {{{"Numele", "Popa"}}});
         // Opened for reading and writing together, the file keeps its content; an output stream
         // alone would cut it to nothing.
         std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
         // The header of an SQLite file takes its first 100 bytes. Leaving it whole and
         // overwriting the 400 bytes behind it gives a file still known as a database but with a
         // broken first page, unlike the plain text of the case before.
         f.seekp(100);
         f << std::string(400, '\x5a');
       },
       "inst.db: the database file is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    c.make();
    d = SchoolData();
    const LoadResult r = loadInstructors(d, folder());
    sqlite3_close(holder);
    holder = nullptr;
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.messages.size(), 1u) << r.text();
    // Found at position 0, the expected text must be the start of the message; what the engine
    // adds about the damage may follow it.
    EXPECT_EQ(r.messages[0].rfind(c.message, 0), 0u) << r.messages[0];
  }

  std::filesystem::remove(file);
  // The length 5 is given because a text built from the literal alone would end at the NUL and
  // hold just "Po".
  table("inst", {{{"Numele", std::string("Po\0pa", 5)}}});
  d = SchoolData();
  ASSERT_TRUE(loadInstructors(d, folder()).ok);
  EXPECT_EQ(d.numeinstructori(1), std::string("Po\0pa", 5));
}

TEST_F(LoaderRefusals, TooManyBadValuesAreSummedUpInOneMessage) {
  table("rep", std::vector<Record>(3, [] {
          Record r;
          for (int c = 1; c <= 20; ++c) r["c" + std::to_string(c)] = "99999";
          return r;
        }()));
  d.nrinstructori = 3;
  d.nrcolective = 20;
  LoadResult r = loadHoursAssignment(d, folder());
  EXPECT_FALSE(r.ok);
  // Three records with 20 bad fields make 60 refusals. Thirty are told one by one and the other
  // thirty in a closing message, so there are at most 31.
  EXPECT_LE(r.messages.size(), 31u);
  EXPECT_TRUE(mentions(r, {"rep.db", "30 further values refused"})) << r.text();
}

}  // namespace
}  // namespace kv
