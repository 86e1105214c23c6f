#include "data/csv_import.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "data/input_tables.h"
#include "platform/database.h"
#include "platform/file_journal.h"
#include "platform/write_points.h"
#include "support/another_program.h"
#include "support/file_digests.h"
#include "support/lock_elsewhere.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

namespace kv {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(CsvParse, QuotesLineEndingsAndByteOrderMark) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> header;
    Rows rows;
  };
  const Case cases[] = {
      {"plain", "a,b\n1,2\n", {"a", "b"}, {{"1", "2"}}},
      {"no final line break", "a,b\n1,2", {"a", "b"}, {{"1", "2"}}},
      {"CRLF", "a,b\r\n1,2\r\n", {"a", "b"}, {{"1", "2"}}},
      {"empty fields", "a,b,c\n,,\n", {"a", "b", "c"}, {{"", "", ""}}},
      {"quoted comma and quote", "a,b\n\"x, \"\"y\"\"\",2\n", {"a", "b"}, {{"x, \"y\"", "2"}}},
      {"line break inside quotes", "a,b\n\"two\nlines\",2\n", {"a", "b"}, {{"two\nlines", "2"}}},
      {"blanks kept", "a,b\n  1 , \n", {"a", "b"}, {{"  1 ", " "}}},
      {"byte order mark",
       "\xEF\xBB\xBF"
       "a,b\n1,2\n",
       {"a", "b"},
       {{"1", "2"}}},
      {"blank lines skipped", "a,b\n\n1,2\n\n", {"a", "b"}, {{"1", "2"}}},
      {"header only", "a,b\n", {"a", "b"}, {}},
      {"UTF-8 text", "a\xC8\x99,b\n\xC8\x98tefan,2\n", {"a\xC8\x99", "b"}, {{"\xC8\x98tefan", "2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto csv = parseCsv(c.text, error);
    ASSERT_TRUE(csv) << error;
    EXPECT_EQ(csv->header, c.header);
    EXPECT_EQ(csv->rows, c.rows);
  }
}

TEST(CsvParse, UnclosedQuoteIsAnErrorNamingItsLine) {
  std::string error;
  EXPECT_FALSE(parseCsv("a,b\n1,2\n\"open,3\n", error));
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

class CsvImport : public test::TempFolderTest {
 protected:
  std::filesystem::path csv() const { return folder() / "csv"; }
  std::filesystem::path data() const { return folder() / "data"; }
  void write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(csv());
    std::ofstream(csv() / name, std::ios::binary) << text;
  }
  // Every table's file with its header row alone.
  void writeHeaders() {
    for (const InputTable& t : inputTables()) {
      std::string header;
      for (const std::string& f : t.fields) header += (header.empty() ? "" : ",") + f;
      write(t.baseName + ".csv", header + "\n");
    }
  }
  TableRows read(const std::string& base) {
    Database db;
    EXPECT_TRUE(db.open(inputTable(base).path(data()))) << db.error();
    return db.read(inputTable(base).table).value_or(TableRows{});
  }
};

const char* kCouplingsHeader = "Name,Class,Instr1,Instr2,Day,Hour1,Hour2,Code\n";

TEST_F(CsvImport, PadsToTheDeliveredRecordsAndFillsTheOtherTables) {
  writeHeaders();
  write("tbcup.csv", std::string(kCouplingsHeader) + "c1,1,1,2,5,6,0,201\n\"c,2\",3,4,5,1,2,3,202\n");
  write("col.csv", "Class code,Class name,No of hours/class a week,Class timetable (mo/an)\n7,9A,29,mo\n");
  LoadResult r = importCsvSchool(csv(), data());
  ASSERT_TRUE(r.ok) << r.text();

  TableRows cup = read("tbcup");
  ASSERT_EQ(cup.count(), 200u);
  EXPECT_EQ(cup.rows[0], (std::vector<std::string>{"c1", "1", "1", "2", "5", "6", "0", "201"}));
  EXPECT_EQ(cup.rows[1][0], "c,2");
  EXPECT_EQ(cup.rows[2], std::vector<std::string>(8, ""));

  TableRows col = read("col");
  ASSERT_EQ(col.count(), 80u);
  EXPECT_EQ(col.text(0, "Class code"), "7");  // the school's own label is kept
  EXPECT_EQ(col.text(1, "Class code"), "2");  // padding numbers on from the record's position
  EXPECT_EQ(col.text(79, "Class code"), "80");
  EXPECT_EQ(col.text(1, "Class name"), "");

  EXPECT_EQ(read("inst").count(), 200u);  // a header alone: the delivered table
  EXPECT_EQ(read("date").count(), 1u);
}

TEST_F(CsvImport, WithoutPaddingKeepsExactlyTheRecordsOfTheFile) {
  writeHeaders();
  write("tbcup.csv", std::string(kCouplingsHeader) + "c1,1,1,2,5,6,0,201\n");
  ASSERT_TRUE(importCsvSchool(csv(), data(), ImportOptions{false}).ok);
  EXPECT_EQ(read("tbcup").count(), 1u);
  EXPECT_EQ(read("inst").count(), 0u);
}

TEST_F(CsvImport, RefusesBadFilesAndWritesNothing) {
  struct Case {
    const char* name;
    const char* file;
    std::string text;
    const char* expected;  // part of the message
  };
  const Case cases[] = {
      {"misspelt field", "tbcup.csv", "Name,Class,Instr1,Instr2,day,Hour1,Hour2,Code\n",
       "column 5 is \"day\", the table's field is \"Day\""},
      {"missing field", "tbcup.csv", "Name,Class,Instr1,Instr2,Day,Hour1,Hour2\n", "ends before the field \"Code\""},
      {"extra field", "tbcup.csv", "Name,Class,Instr1,Instr2,Day,Hour1,Hour2,Code,x\n", "first extra column \"x\""},
      {"blank after a name", "zonext.csv", "instructor code,accepted in the extended zone (y/n)\n",
       "the table's field is \"accepted in the extended zone  (y/n)\""},
      {"short row", "tbcup.csv", std::string(kCouplingsHeader) + "c1,1,1,2,5,6,0,201\nc2,1\n", "line 3: 2 fields"},
      {"unclosed quote", "tbcup.csv", std::string(kCouplingsHeader) + "\"c1,1,1,2,5,6,0,201\n", "never closed"},
      {"empty file", "tbcup.csv", "", "does not match"},
      {"unknown table", "teachers.csv", "a,b\n", "no input table is called teachers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(csv());
    std::filesystem::remove_all(data());
    writeHeaders();
    write("col.csv", "Class code,Class name,No of hours/class a week,Class timetable (mo/an)\n1,9A,29,mo\n");
    write(c.file, c.text);
    LoadResult r = importCsvSchool(csv(), data());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.text().find(c.file), std::string::npos) << r.text();
    EXPECT_NE(r.text().find(c.expected), std::string::npos) << r.text();
    EXPECT_FALSE(std::filesystem::exists(data() / "col.db")) << "nothing is written on a refusal";
  }
}

TEST_F(CsvImport, ReplacesAnEarlierDataFolderWhole) {
  writeHeaders();
  write("tbcup.csv", std::string(kCouplingsHeader) + "c1,1,1,2,5,6,0,201\n");
  ASSERT_TRUE(importCsvSchool(csv(), data()).ok);
  write("tbcup.csv", std::string(kCouplingsHeader) + "c9,1,1,2,5,6,0,209\n");
  ASSERT_TRUE(importCsvSchool(csv(), data()).ok);
  TableRows cup = read("tbcup");
  EXPECT_EQ(cup.count(), 200u);
  EXPECT_EQ(cup.text(0, "Name"), "c9");
  EXPECT_FALSE(std::filesystem::exists(data() / "tbcup.db.new"));
}

// The small sample school as CSV files, changed case by case.
class CsvImportSample : public CsvImport {
 protected:
  void SetUp() override {
    std::filesystem::copy(test::sampleCsvFolder("small"), csv(), std::filesystem::copy_options::recursive);
  }
  std::string csvText(const std::string& name) {
    std::ifstream in(csv() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Adds `count` records made by `row` (given the record's number) to a table's file.
  void addRows(const std::string& name, int first, int count, const std::function<std::string(int)>& row) {
    std::string text = csvText(name);
    for (int i = first; i < first + count; ++i) text += row(i) + "\n";
    write(name, text);
  }
  static std::string messagesOf(const LoadResult& r) { return r.text(); }
};

TEST_F(CsvImportSample, CasesOfTheFolderOfCsvFiles) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<void()> change;
    bool ok;
    std::string message;  // part of a message
  };
  const auto repeat = [](const std::string& cells, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "," + cells;
    return out;
  };
  const Case cases[] = {
      {"upper-case extension", [this] { fs::rename(csv() / "inst.csv", csv() / "inst.CSV"); }, true, ""},
      {"upper-case name", [this] { fs::rename(csv() / "tbcup.csv", csv() / "TBCUP.Csv"); }, true, ""},
      {"two files for one table", [this] { fs::copy_file(csv() / "inst.csv", csv() / "Inst.csv"); }, false,
       "inst.csv: the table of inst.db has a file already, Inst.csv; keep only one of them."},
      {"missing file", [this] { fs::remove(csv() / "oz4.csv"); }, false, "oz4.csv: the file is missing from "},
      {"201 instructors",
       [this] { addRows("inst.csv", 28, 174, [](int i) { return std::to_string(i) + ",Name,First,Subject,0"; }); },
       false, "inst.db, table \"instructori\": 201 records, at most 200 instructors"},
      {"81 classes",
       [this] {
         std::string date = csvText("date.csv");
         date.replace(date.find(",27,12,6"), 8, ",27,81,6");
         write("date.csv", date);
       },
       false, "field \"Total number of classes\": the value \"81\" is not a whole number from 0 to 80"},
      {"16 hour rows",
       [this] {
         std::string date = csvText("date.csv");
         date.replace(date.find(",5,6,6,"), 7, ",5,6,10,");
         write("date.csv", date);
       },
       false, "give 16 hour rows a day, at most 15"},
      {"49 groups",
       [&, this] { addRows("cond3.csv", 1, 49, [&](int i) { return std::to_string(i) + repeat("0", 10) + ",1"; }); },
       false, "49 records, at most 48"},
      {"502 couplings", [this] { addRows("tbcup.csv", 1, 502, [](int) { return "c,0,0,0,0,0,0,0"; }); }, false,
       "502 records, at most 501"},
      // The general data can count 80 classes at most: an 81st record would never be read.
      {"81 class records",
       [this] {
         addRows("col.csv", 13, 69, [](int i) { return "C" + std::to_string(i) + ",X" + std::to_string(i) + ",0,mo"; });
       },
       false, "col.db, table \"colective\": 81 records, at most 80 classes"},
      {"NUL byte",
       [this] {
         std::string inst = csvText("inst.csv");
         inst.replace(inst.find("Popa"), 4, std::string("Po\0a", 4));
         write("inst.csv", inst);
       },
       false, "inst.csv, line 2, field \"Numele\": the value holds a NUL byte (character code 0); remove it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(csv());
    fs::remove_all(data());
    SetUp();
    c.change();
    const LoadResult r = importCsvSchool(csv(), data(), ImportOptions{true, false});
    EXPECT_EQ(r.ok, c.ok) << r.text();
    if (!c.message.empty()) {
      EXPECT_NE(r.text().find(c.message), std::string::npos) << r.text();
    }
    if (c.ok) {
      EXPECT_EQ(read("inst").text(0, "Numele"), "Popa");
      EXPECT_EQ(read("tbcup").count(), 200u);
    } else {
      EXPECT_FALSE(fs::exists(data())) << "a refused import leaves no data folder it made";
    }
  }
}

// A refused import takes away the folders it made for the data folder, and only those.
TEST_F(CsvImportSample, ARefusedImportLeavesNoFolderItMade) {
  namespace fs = std::filesystem;
  std::string date = csvText("date.csv");
  date.replace(date.find(",27,12,6"), 8, ",27,81,6");
  write("date.csv", date);
  const fs::path deeper = folder() / "new" / "data";
  EXPECT_FALSE(importCsvSchool(csv(), deeper, ImportOptions{true, false}).ok);
  EXPECT_FALSE(fs::exists(folder() / "new"));
  fs::create_directory(data());
  EXPECT_FALSE(importCsvSchool(csv(), data(), ImportOptions{true, false}).ok);
  EXPECT_TRUE(fs::is_directory(data())) << "a folder that was there stays";
  EXPECT_TRUE(fs::is_empty(data()));
}

// An import held just before it asks for the lock of the data folder it made, while another
// process takes that lock or puts another folder at the name: it is refused in its own words and
// removes no folder (one it made goes only under its lock, and only while the very folder it made
// stands at the name); the folder at the name is kept as the other left it.
TEST_F(CsvImportSample, BeforeItsLockAnImportRemovesNoFolderAnotherMayHold) {
  namespace fs = std::filesystem;
  const fs::path data = folder() / "new" / "data", away = folder() / "moved";
  std::optional<test::LockElsewhere> elsewhere;
  struct Case {
    const char* name;
    std::function<void()> meanwhile;
    std::string told;
  };
  const Case cases[] = {
      {"another process took its lock", [&] { ASSERT_TRUE(elsewhere.emplace(data).held()); },
       "The school is not imported: Another step is running on the data folder " + data.string() +
           " (in another kvartelo window or program); nothing was written. Try again once it has ended."},
      {"another process put another folder at its name",
       [&] {
         fs::rename(data, away);
         fs::create_directory(data);
       },
       "The school is not imported: The data folder " + data.string() +
           " was being moved or replaced while the step began; nothing was written."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder() / "new");
    fs::remove_all(away);
    bool done = false;
    watchLocks([&](const char* folder) {
      if (done || folder != data.string()) return;
      done = true;
      c.meanwhile();
    });
    const LoadResult r = importCsvSchool(csv(), data, ImportOptions{true, false});
    watchLocks({});
    EXPECT_TRUE(done);
    struct stat was {};
    ASSERT_EQ(::lstat(data.c_str(), &was), 0) << "the folder at the name is gone";
    elsewhere.reset();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text(), c.told + "\n");
    struct stat now {};
    ASSERT_EQ(::lstat(data.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, was.st_ino);
    EXPECT_TRUE(fs::is_empty(data));
  }
}

// Importing into a folder that holds a saved timetable moves its working files to a dated
// folder under backup/, so no display shows the earlier school's timetable; the message says so.
TEST_F(CsvImportSample, WorkingFilesOfAnEarlierTimetableGoToBackup) {
  namespace fs = std::filesystem;
  ASSERT_TRUE(importCsvSchool(csv(), data(), ImportOptions{true, false}).ok);
  const char* saved[] = {"L.txt", "V.txt", "DI.txt", "c.txt"};
  for (const char* name : saved) std::ofstream(data() / name) << name;
  // A step that a killed run left unfinished on L.txt: the backup gets the file as it was before.
  {
    const FileJournal unfinished(data(), {{"L.txt", std::string("L.txt")}});
    std::ofstream(data() / "L.txt") << "half written";
  }
  std::ofstream(data() / "notes.txt") << "the planner's own";

  const LoadResult r = importCsvSchool(csv(), data(), ImportOptions{true, false});
  ASSERT_TRUE(r.ok) << r.text();
  ASSERT_EQ(r.messages.size(), 3u) << r.text();
  EXPECT_EQ(r.messages[0],
            "The last step on the working files did not end (the program was stopped while it wrote them, or they "
            "could not be put back at its end). It was undone: the working files are as they were before it (L.txt "
            "put back).");
  std::vector<fs::path> backups;
  for (const auto& e : fs::directory_iterator(data() / "backup")) backups.push_back(e.path());
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(r.messages[1], "The tables of the earlier school (date.db, inst.db, col.db and 18 more) were kept in " +
                               backups[0].string() + ", as they stood before the import.");
  EXPECT_EQ(r.messages[2],
            "The timetable saved before belongs to the earlier school: its working files (DI.txt, "
            "L.txt, V.txt, c.txt) were moved to " +
                backups[0].string() + ".");
  for (const char* name : saved) {
    EXPECT_FALSE(fs::exists(data() / name)) << name;
    std::ifstream in(backups[0] / name);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), name);
  }
  EXPECT_TRUE(fs::exists(data() / "notes.txt"));
  EXPECT_FALSE(fs::exists(data() / kJournalName));
}

// The earlier school's tables hold what the planner typed since the school was imported, which no
// CSV file holds: an import over them keeps them, byte for byte, in its backup folder, beside the
// working files of a timetable saved before, and says so. An import into a folder without a
// school keeps nothing; one over some tables alone keeps those.
TEST_F(CsvImportSample, TheEarlierSchoolsTablesAreKeptInBackup) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    bool school;                    // the small school imported first, and a record typed into it
    std::vector<std::string> left;  // when not empty, the only tables left of it
    bool timetable;                 // a saved timetable beside it
    std::string tables;             // the tables named as kept
  };
  const Case cases[] = {
      {"a school without a timetable", true, {}, false, "date.db, inst.db, col.db and 18 more"},
      {"a school with its timetable", true, {}, true, "date.db, inst.db, col.db and 18 more"},
      {"two tables alone", true, {"rep.db", "tbcup.db"}, false, "rep.db and tbcup.db"},
      {"no school", false, {}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data());
    fs::create_directories(data());
    if (c.school) {
      ASSERT_TRUE(importCsvSchool(csv(), data(), ImportOptions{true, false}).ok);
      test::execElsewhere(inputTable("tbcup").path(data()), "UPDATE " +
                                                                Database::quoteIdentifier(inputTable("tbcup").table) +
                                                                " SET Name = 'typed by the planner' WHERE _rowid = 1");
    }
    for (const InputTable& t : inputTables())
      if (!c.left.empty() && std::find(c.left.begin(), c.left.end(), t.fileName()) == c.left.end())
        fs::remove(t.path(data()));
    if (c.timetable) std::ofstream(data() / "L.txt") << "the earlier timetable";
    const auto before = test::sha256OfFiles(data());

    const LoadResult r = importCsvSchool(csv(), data(), ImportOptions{true, false});
    ASSERT_TRUE(r.ok) << r.text();
    if (!c.school) {
      EXPECT_FALSE(fs::exists(data() / "backup"));
      EXPECT_TRUE(r.messages.empty()) << r.text();
      continue;
    }
    std::vector<fs::path> backups;
    for (const auto& e : fs::directory_iterator(data() / "backup")) backups.push_back(e.path());
    ASSERT_EQ(backups.size(), 1u);
    // Every file of the earlier school, and nothing else, is in the backup folder as it was.
    EXPECT_EQ(test::sha256OfFiles(backups[0]), before);
    ASSERT_FALSE(r.messages.empty());
    EXPECT_EQ(r.messages[0], "The tables of the earlier school (" + c.tables + ") were kept in " + backups[0].string() +
                                 ", as they stood before the import.");
    EXPECT_EQ(r.messages.size(), c.timetable ? 2u : 1u) << r.text();
    EXPECT_NE(read("tbcup").text(0, "Name"), "typed by the planner") << "the new school in place";
  }
}

// A journal of the earlier timetable that cannot be played back: the import that finds it moves
// it aside, says so and changes nothing else; the next import goes on and backs the files up.
TEST_F(CsvImportSample, ADamagedJournalOfTheEarlierTimetableStopsOneImport) {
  namespace fs = std::filesystem;
  ASSERT_TRUE(importCsvSchool(csv(), data(), ImportOptions{true, false}).ok);
  std::ofstream(data() / "L.txt") << "L.txt";
  std::ofstream(data() / kJournalName) << "half a journal";
  const auto before = test::sha256OfFiles(data());

  const LoadResult r = importCsvSchool(csv(), data(), ImportOptions{true, false});
  EXPECT_FALSE(r.ok);
  const std::string journal = (data() / kJournalName).string();
  EXPECT_NE(r.text().find("The timetable saved before cannot be moved aside: the last step on the working files did "
                          "not end, and its journal " +
                          journal + " is damaged and cannot be played back; it was moved to " + journal +
                          ".damaged. The working files may hold that step half written"),
            std::string::npos)
      << r.text();
  auto after = test::sha256OfFiles(data());
  EXPECT_EQ(after.extract(std::string(kJournalName) + ".damaged").mapped(), before.at(kJournalName));
  auto kept = before;
  kept.erase(kJournalName);
  EXPECT_EQ(after, kept);

  const LoadResult next = importCsvSchool(csv(), data(), ImportOptions{true, false});
  EXPECT_TRUE(next.ok) << next.text();
  EXPECT_FALSE(fs::exists(data() / "L.txt"));
}

// A failure while putting the files in place (the first table, one half-way through the tables,
// the move of the earlier timetable after the last table) leaves every file of the folder as it
// was: the earlier tables and the working files of the earlier timetable.
TEST_F(CsvImportSample, AFailedPutInPlaceLeavesEveryFileAsItWas) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<void()> fault;
    std::function<std::string()> message;
  };
  const Case cases[] = {
      {"first table",
       [this] {
         fs::remove(data() / "date.db");
         fs::create_directories(data() / "date.db" / "inside");
       },
       [this] { return "date.db: cannot be put in place in " + data().string(); }},
      {"fourteenth table",
       [this] {
         fs::remove(data() / "opt2.db");
         fs::create_directories(data() / "opt2.db" / "inside");
       },
       [this] { return "opt2.db: cannot be put in place in " + data().string(); }},
      {"earlier timetable", [this] { std::ofstream(data() / "backup") << "not a folder"; },
       [this] { return "for the earlier school cannot be made"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data());
    write("tbcup.csv", std::string(kCouplingsHeader) + "c1,1,1,2,5,6,0,201\n");
    ASSERT_TRUE(importCsvSchool(csv(), data(), ImportOptions{true, false}).ok);
    std::ofstream(data() / "L.txt") << "earlier timetable";
    c.fault();
    const auto before = test::sha256OfFiles(data());

    write("tbcup.csv", std::string(kCouplingsHeader) + "c9,1,1,2,5,6,0,209\n");
    const LoadResult r = importCsvSchool(csv(), data(), ImportOptions{true, false});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.text().find(c.message()), std::string::npos) << r.text();
    EXPECT_EQ(test::sha256OfFiles(data()), before);
    EXPECT_EQ(read("tbcup").text(0, "Name"), "c1");
    EXPECT_FALSE(fs::exists(data() / ".import"));
    EXPECT_FALSE(fs::exists(data() / ".import-earlier"));
  }
}

// Each table is on the disk, bytes and size, before it is renamed into the data folder: put in place
// first, a power cut could leave an empty or torn table under its name, and the journal would find
// nothing wrong to undo. A kill cannot show it; the order of the flushes and the renames does.
TEST_F(CsvImportSample, EveryTableIsFlushedBeforeItIsPutInPlace) {
  namespace fs = std::filesystem;
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "over an earlier school" : "into a new folder");
    fs::remove_all(data());
    if (earlier) {
      ASSERT_TRUE(importCsvSchool(csv(), data(), ImportOptions{true, false}).ok);
    }
    struct Event {
      bool flush;
      fs::path what;
    };
    std::vector<Event> events;
    watchWritePoints([&](long point, const char* what) { events.push_back({point == 0, what}); }, true);
    const LoadResult r = importCsvSchool(csv(), data());
    watchWritePoints(nullptr);
    ASSERT_TRUE(r.ok) << r.text();
    for (const InputTable& t : inputTables()) {
      SCOPED_TRACE(t.fileName());
      const fs::path built = data() / ".import" / t.fileName();
      std::size_t flushedAt = events.size(), putAt = events.size();
      for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        if (e.flush && flushedAt == events.size() && (e.what == built || e.what == built.string() + ".new"))
          flushedAt = i;
        if (!e.flush && putAt == events.size() && e.what == t.path(data())) putAt = i;
      }
      ASSERT_LT(putAt, events.size()) << "never put in place";
      EXPECT_LT(flushedAt, putAt) << "put in place before it was flushed";
    }
  }
}

// A failure half-way through putting the new school in place (a table's move in, a working
// file's move to backup/) is undone by the import itself through its journal: every file of the
// folder as it was, the journal and the staging folder gone.
TEST_F(CsvImportSample, AFailureHalfWayIsUndoneWhole) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<void(const fs::path& changed)> fault;  // at the point that changes that file
    std::function<std::string()> message;
  };
  const Case cases[] = {
      {"a table half-way",
       [this](const fs::path& changed) {
         if (changed == data() / "opt2.db") fs::remove(data() / ".import" / "opt2.db");
       },
       [this] { return "opt2.db: cannot be put in place in " + data().string() + ": No such file or directory."; }},
      {"the second working file",
       [](const fs::path& changed) {
         if (changed.filename() == "L.txt" && changed.parent_path().parent_path().filename() == "backup")
           fs::remove_all(changed.parent_path());
       },
       [] { return "L.txt: cannot be moved to "; }},
  };
  const std::string couplings = csvText("tbcup.csv");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data());
    write("tbcup.csv", couplings);
    ASSERT_TRUE(importCsvSchool(csv(), data(), ImportOptions{true, false}).ok);
    for (const char* name : {"DI.txt", "L.txt"}) std::ofstream(data() / name) << name;
    const auto before = test::sha256OfFiles(data());
    write("tbcup.csv", std::string(kCouplingsHeader) + "c9,1,1,2,5,6,0,209\n");

    watchWritePoints([&](long, const char* file) { c.fault(file); });
    const LoadResult r = importCsvSchool(csv(), data(), ImportOptions{true, false});
    watchWritePoints(nullptr);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.text().find(c.message()), std::string::npos) << r.text();
    EXPECT_EQ(test::sha256OfFiles(data()), before);
    EXPECT_FALSE(fs::exists(data() / "backup"));
    EXPECT_FALSE(fs::exists(data() / ".import"));
  }
}

// What a program killed in the middle of a change to a table leaves: the change half written
// into the file, the file's earlier pages in its journal beside it, which no process holds.
void leaveHotJournal(const std::filesystem::path& file, const std::string& change) {
  const pid_t child = ::fork();
  if (child == 0) {
    sqlite3* db = nullptr;
    // A cache of two pages spills the change into the file before it ends.
    const std::string sql = "PRAGMA cache_size=2; BEGIN; " + change;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    ::_exit(0);  // the transaction never ends
  }
  int status = 0;
  ::waitpid(child, &status, 0);
}

// The earlier school's inst.db with the journal of a change that was stopped beside it: the
// import settles it into the earlier table, so that it never reaches the new one, and the
// earlier table is the earlier school's again when the import is undone.
TEST_F(CsvImportSample, ALeftJournalOfAnEarlierTableStaysWithIt) {
  namespace fs = std::filesystem;
  const fs::path medium = folder() / "medium";
  fs::copy(test::sampleCsvFolder("medium"), medium);
  test::TempFolder newSchool;
  ASSERT_TRUE(importCsvSchool(medium, newSchool.path(), ImportOptions{true, false}).ok);
  auto rowsOf = [](const fs::path& dataFolder) {
    Database db;
    EXPECT_TRUE(db.open(inputTable("inst").path(dataFolder))) << db.error();
    return db.read(inputTable("inst").table).value_or(TableRows{}).rows;
  };
  const auto mediumRows = rowsOf(newSchool.path());
  for (const bool undone : {false, true}) {
    SCOPED_TRACE(undone ? "the import undone" : "the import through");
    fs::remove_all(data());
    ASSERT_TRUE(importCsvSchool(csv(), data(), ImportOptions{true, false}).ok);
    const fs::path inst = inputTable("inst").path(data());
    const std::string earlier = test::bytesOfFile(inst);
    leaveHotJournal(inst, "UPDATE instructori SET Numele = hex(zeroblob(2000));");
    ASSERT_TRUE(fs::exists(inst.string() + "-journal"));
    ASSERT_NE(test::bytesOfFile(inst), earlier) << "the change is half written into the file";

    if (undone)
      watchWritePoints([&](long, const char* file) {
        if (fs::path(file) == data() / "tbopt.db") fs::remove(data() / ".import" / "tbopt.db");
      });
    const LoadResult r = importCsvSchool(medium, data(), ImportOptions{true, false});
    watchWritePoints(nullptr);
    EXPECT_EQ(r.ok, !undone) << r.text();
    EXPECT_FALSE(fs::exists(inst.string() + "-journal"));
    if (undone) {
      EXPECT_EQ(test::bytesOfFile(inst), earlier) << "the earlier table, its change undone";
      EXPECT_FALSE(fs::exists(data() / "backup"));
    } else {
      EXPECT_EQ(rowsOf(data()), mediumRows);
      EXPECT_EQ(test::bytesOfFile(fs::directory_iterator(data() / "backup")->path() / "inst.db"), earlier)
          << "the earlier table kept, its change undone";
    }
  }
}

TEST_F(CsvImportSample, AFolderThatCannotBeWrittenIsNamed) {
  std::filesystem::create_directories(data());
  test::runUnprivileged(folder(), [&] {
    ::chmod(data().c_str(), 0555);
    const LoadResult r = importCsvSchool(csv(), data(), ImportOptions{true, false});
    ::chmod(data().c_str(), 0755);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, std::vector<std::string>{"The data folder " + data().string() +
                                                   " cannot be written: Permission denied."});
  });
}

// A folder of CSV files that may be entered but not listed is refused as one that cannot be read,
// not taken for a folder without a table's file; nothing is made.
TEST_F(CsvImportSample, AFolderOfCsvFilesThatCannotBeListedIsRefusedAsUnreadable) {
  test::runUnprivileged(folder(), [&] {
    ::chmod(csv().c_str(), 0311);
    const LoadResult r = importCsvSchool(csv(), data(), ImportOptions{true, false});
    ::chmod(csv().c_str(), 0755);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, std::vector<std::string>{"The folder " + csv().string() +
                                                   " of CSV files cannot be read: Permission denied."});
    EXPECT_FALSE(std::filesystem::exists(data()));
  });
}

// backup/ that cannot be looked into or written: the import is refused, naming the folder, what
// could not be done and why, and everything it changed is undone in the process (no journal, no
// staging folder left); once the folder can be used again, the next import goes on.
TEST_F(CsvImportSample, ABackupFolderThatCannotBeUsedIsARefusalNamingItAndTheImportIsUndone) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    mode_t mode;
    std::string told;
  };
  const Case cases[] = {
      {"cannot be read", 0000,
       "The folder " + (data() / "backup").string() +
           " for the earlier school cannot be looked into: Permission denied; the school is "
           "not imported."},
      {"cannot be written", 0100, " for the earlier school cannot be made: Permission denied."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data());
    ASSERT_TRUE(importCsvSchool(csv(), data(), ImportOptions{true, false}).ok);
    fs::create_directory(data() / "backup");
    for (const char* name : {"DI.txt", "L.txt"}) std::ofstream(data() / name) << name;
    const auto before = test::sha256OfFiles(data());
    test::runUnprivileged(folder(), [&] {
      ::chmod((data() / "backup").c_str(), c.mode);
      const LoadResult r = importCsvSchool(csv(), data(), ImportOptions{true, false});
      ::chmod((data() / "backup").c_str(), 0755);
      EXPECT_FALSE(r.ok);
      EXPECT_NE(r.text().find(c.told), std::string::npos) << r.text();
      EXPECT_EQ(r.text().find("could not be put back"), std::string::npos) << r.text();
      EXPECT_FALSE(fs::exists(data() / kJournalName));
      EXPECT_FALSE(fs::exists(data() / ".import"));
      EXPECT_EQ(test::sha256OfFiles(data()), before);
      const LoadResult next = importCsvSchool(csv(), data(), ImportOptions{true, false});
      EXPECT_TRUE(next.ok) << next.text();
      EXPECT_FALSE(fs::exists(data() / "L.txt"));
    });
  }
}

// What stands at the name a table would be put back under is looked at before the import
// writes anything: found only by the rollback, it would leave the import half done.
TEST_F(CsvImportSample, SomethingAtATablesPutBackNameRefusesTheImportAtOnce) {
  namespace fs = std::filesystem;
  ASSERT_TRUE(importCsvSchool(csv(), data(), ImportOptions{true, false}).ok);
  fs::create_directory(data() / ".inst.db.put-back");
  const auto before = test::sha256OfFiles(data());
  const LoadResult r = importCsvSchool(csv(), data(), ImportOptions{true, false});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.messages, std::vector<std::string>{
                            "The school is not imported: What stands under the name .inst.db.put-back in " +
                            data().string() +
                            ", where inst.db would be put back if the step failed, is not a regular file (a link, a "
                            "folder or a pipe); nothing was written. Move it out of the data folder and try again."});
  EXPECT_EQ(test::sha256OfFiles(data()), before);
  EXPECT_FALSE(fs::exists(data() / kJournalName));
  EXPECT_FALSE(fs::exists(data() / ".import"));
}

// An import that fails and cannot put the earlier school back (something put where a table is
// put back while it ran) says so; its journal stays, and once the thing is gone the next import
// puts the earlier school back first.
TEST_F(CsvImportSample, AFailedImportWhoseEarlierSchoolCannotBePutBackSaysSo) {
  namespace fs = std::filesystem;
  write("tbcup.csv", std::string(kCouplingsHeader) + "c1,1,1,2,5,6,0,201\n");
  ASSERT_TRUE(importCsvSchool(csv(), data(), ImportOptions{true, false}).ok);
  for (const char* name : {"DI.txt", "L.txt"}) std::ofstream(data() / name) << "earlier timetable";
  write("tbcup.csv", std::string(kCouplingsHeader) + "c9,1,1,2,5,6,0,209\n");
  // The move of L.txt fails, after every table is in place; the new couplings cannot be taken back.
  const fs::path inTheWay = data() / ".tbcup.db.put-back";
  watchWritePoints([&](long, const char* file) {
    const fs::path changed(file);
    if (changed.filename() == "L.txt" && changed.parent_path().parent_path().filename() == "backup") {
      fs::remove_all(changed.parent_path());
      fs::create_directory(inTheWay);
    }
  });
  const LoadResult r = importCsvSchool(csv(), data(), ImportOptions{true, false});
  watchWritePoints(nullptr);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.text().find("The earlier school could not be put back whole: tbcup.db cannot be put back: "),
            std::string::npos)
      << r.text();
  EXPECT_TRUE(fs::exists(data() / kJournalName));

  fs::remove(inTheWay);
  const LoadResult next = importCsvSchool(csv(), data(), ImportOptions{true, false});
  EXPECT_TRUE(next.ok) << next.text();
  EXPECT_NE(next.text().find("The last import of a school did not end"), std::string::npos) << next.text();
  EXPECT_EQ(test::bytesOfFile(fs::directory_iterator(data() / "backup")->path() / "L.txt"), "earlier timetable");
}

// A table that cannot be read could not be put back: the import refuses it rather than keep it
// in its journal as a file that was not there (a playback would then remove it).
TEST_F(CsvImportSample, AnEarlierTableThatCannotBeReadRefusesTheImport) {
  namespace fs = std::filesystem;
  ASSERT_TRUE(importCsvSchool(csv(), data(), ImportOptions{true, false}).ok);
  const auto before = test::sha256OfFiles(data());
  test::runUnprivileged(folder(), [&] {
    ::chmod((data() / "inst.db").c_str(), 0000);
    const LoadResult r = importCsvSchool(csv(), data(), ImportOptions{true, false});
    ::chmod((data() / "inst.db").c_str(), 0644);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.text().find("inst.db cannot be read (Permission denied)"), std::string::npos) << r.text();
    EXPECT_FALSE(fs::exists(data() / kJournalName));
  });
  EXPECT_EQ(test::sha256OfFiles(data()), before);
}

// Two imports in one second: the second's backup folder is a new one, and the first one's keeps
// what it holds. (The seconds to come are taken beforehand, so that the run's own second is one.)
TEST_F(CsvImportSample, ABackupFolderOfTheSameSecondIsNeverReused) {
  namespace fs = std::filesystem;
  ASSERT_TRUE(importCsvSchool(csv(), data(), ImportOptions{true, false}).ok);
  const std::time_t now = std::time(nullptr);
  std::vector<fs::path> taken;
  for (std::time_t t = now; t < now + 5; ++t) {
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &local);
    taken.push_back(data() / "backup" / stamp);
    fs::create_directories(taken.back());
    std::ofstream(taken.back() / "L.txt") << "an earlier import's";
  }
  std::ofstream(data() / "L.txt") << "this timetable";
  const LoadResult r = importCsvSchool(csv(), data(), ImportOptions{true, false});
  ASSERT_TRUE(r.ok) << r.text();
  for (const fs::path& t : taken) {
    EXPECT_EQ(test::bytesOfFile(t / "L.txt"), "an earlier import's") << t;
    EXPECT_EQ(std::distance(fs::directory_iterator(t), fs::directory_iterator()), 1) << t;
  }
  int found = 0;
  for (const auto& e : fs::directory_iterator(data() / "backup"))
    if (test::bytesOfFile(e.path() / "L.txt") == "this timetable") ++found;
  EXPECT_EQ(found, 1);
}

TEST(CsvImportFolder, MissingFolderIsRefused) {
  LoadResult r = importCsvSchool("/nonexistent/kvartelo/csv", "/nonexistent/kvartelo/data");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.text().find("/nonexistent/kvartelo/csv"), std::string::npos);
}

}  // namespace
}  // namespace kv
