#include "data/csv_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "data/input_tables.h"
#include "platform/database.h"
#include "support/temp_folder.h"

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
  TableRows read(const std::string& base) {
    Database db;
    EXPECT_TRUE(db.open(inputTable(base).path(data()))) << db.error();
    return db.read(inputTable(base).table).value_or(TableRows{});
  }
};

const char* kCouplingsHeader = "Name,Class,Instr1,Instr2,Day,Hour1,Hour2,Code\n";

TEST_F(CsvImport, PadsToTheDeliveredRecordsAndFillsTheOtherTables) {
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

  EXPECT_EQ(read("inst").count(), 200u);  // no CSV file: the delivered table
  EXPECT_EQ(read("date").count(), 1u);
}

TEST_F(CsvImport, WithoutPaddingKeepsExactlyTheRecordsOfTheFile) {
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
  write("tbcup.csv", std::string(kCouplingsHeader) + "c1,1,1,2,5,6,0,201\n");
  ASSERT_TRUE(importCsvSchool(csv(), data()).ok);
  write("tbcup.csv", std::string(kCouplingsHeader) + "c9,1,1,2,5,6,0,209\n");
  ASSERT_TRUE(importCsvSchool(csv(), data()).ok);
  TableRows cup = read("tbcup");
  EXPECT_EQ(cup.count(), 200u);
  EXPECT_EQ(cup.text(0, "Name"), "c9");
  EXPECT_FALSE(std::filesystem::exists(data() / "tbcup.db.new"));
}

TEST(CsvImportFolder, MissingFolderIsRefused) {
  LoadResult r = importCsvSchool("/nonexistent/kvartelo/csv", "/nonexistent/kvartelo/data");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.text().find("/nonexistent/kvartelo/csv"), std::string::npos);
}

}  // namespace
}  // namespace kv
