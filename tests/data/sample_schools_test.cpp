/*
 * Loads each sample school through the loaders and checks the resulting SchoolData against the CSV
 * files of the same school. The fixture runs the loading steps in a fixed order before every test,
 * so each test body starts from freshly loaded data and only reads it. The tests then parse the
 * CSV files separately with readCsv and compare cell by cell, using 1-based record numbers on both
 * sides. Many checks run past the last CSV record, to pin down what the loaded tables hold in
 * their unused part.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "data/csv_import.h"
#include "data/loaders.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

// The CSV file of a sample table, as records of named fields.
struct Csv {
  std::vector<std::map<std::string, std::string>> rows;
  // Records count from 1, to match the SchoolData accessors. Record 0 or one past the end, like an
  // unknown field name, throws std::out_of_range and so fails the test instead of comparing a
  // made-up value.
  const std::string& at(std::size_t record, const std::string& field) const { return rows.at(record - 1).at(field); }
};

// A parse failure is recorded as a non-fatal failure and gives an empty Csv, so the caller runs on
// and its first at() call throws.
Csv readCsv(const std::string& school, const std::string& base) {
  std::ifstream in(test::sampleCsvFolder(school) / (base + ".csv"), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string error;
  auto csv = parseCsv(s.str(), error);
  EXPECT_TRUE(csv) << base << ": " << error;
  Csv out;
  if (!csv) return out;
  for (const auto& row : csv->rows) {
    std::map<std::string, std::string> m;
    // Fields are keyed by header text, so a row must not be longer than the header, and of two
    // columns with the same name the later one wins.
    for (std::size_t f = 0; f < row.size(); ++f) m[csv->header[f]] = row[f];
    out.rows.push_back(std::move(m));
  }
  return out;
}

// The sample files hold plain whole numbers, or nothing for 0.
int number(const std::string& text) { return text.empty() ? 0 : std::stoi(text); }

class SampleSchool : public ::testing::TestWithParam<const char*> {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the comparisons never run on
  // half-loaded data.
  void SetUp() override {
    // The full loading chain's order, on the options route so the busy days are marked.
    using Step = std::function<LoadResult()>;
    std::vector<Step> steps = {
        [&] { return loadGeneralData(d, folder.path()); }, [&] { return loadInstructors(d, folder.path()); },
        [&] { return loadClasses(d, folder.path()); },     [&] { return loadHoursAssignment(d, folder.path()); },
        [&] { return loadConditions(d, folder.path()); },  [&] { return loadGroups(d, folder.path()); }};
    // The day is captured by value because the step runs only after this loop has ended.
    for (int day = 1; day <= 6; ++day) steps.push_back([&, day] { return loadFreeHours(d, folder.path(), day); });
    for (int day = 1; day <= 6; ++day) steps.push_back([&, day] { return loadDayOptions(d, folder.path(), day); });
    steps.push_back([&] { return loadCouplings(d, folder.path(), true); });
    steps.push_back([&] { return loadOptionalSubjects(d, folder.path(), true); });
    // The index in a failure message counts from 0: steps 6 to 11 are free hours for days 1 to 6,
    // and 12 to 17 the day options, so step 8 is free hours for day 3.
    for (std::size_t i = 0; i < steps.size(); ++i) {
      LoadResult r = steps[i]();
      ASSERT_TRUE(r.ok) << "step " << i << ":\n" << r.text();
      EXPECT_TRUE(r.messages.empty()) << r.text();
    }
  }
  // Must stay declared before folder, whose initializer uses it; members are initialized in
  // declaration order.
  std::string school = GetParam();
  test::SampleDataFolder folder{school};
  SchoolData d;
};

TEST_P(SampleSchool, GeneralDataInstructorsAndClassesEqualTheCsvValues) {
  Csv date = readCsv(school, "date");
  EXPECT_EQ(d.datagenerale, date.at(1, "Date"));
  EXPECT_EQ(d.numeinstitutie, date.at(1, "The name of the institution"));
  EXPECT_EQ(d.nrzile, number(date.at(1, "Number of working days")));
  EXPECT_EQ(d.nroredi, number(date.at(1, "Number of hours in the morning")));
  EXPECT_EQ(d.nroreda, number(date.at(1, "Number of hours in the afternoon")));
  EXPECT_EQ(d.zonextdi, "N");  // every sample answers n
  EXPECT_EQ(d.zonextda, "N");
  EXPECT_EQ(d.nrinstructori, number(date.at(1, "Total number of instructors")));
  EXPECT_EQ(d.nrcolective, number(date.at(1, "Total number of classes")));
  EXPECT_EQ(d.maxorezi, number(date.at(1, "Maximum number of hours for an instructor a day")));
  EXPECT_EQ(d.nrorezi, d.nroredi + d.nroreda);

  Csv inst = readCsv(school, "inst");
  ASSERT_EQ(static_cast<int>(inst.rows.size()), d.nrinstructori);
  EXPECT_EQ(d.nrinregistrari, 200);  // the imported table is padded to its delivered records
  // Past the CSV records a padded record has its own number as code and is otherwise blank: with
  // 30 instructors, record 31 has code "31" and 0 hours.
  for (std::size_t i = 1; i <= 200; ++i) {
    bool real = i <= inst.rows.size();
    EXPECT_EQ(d.codinstructori(i), real ? inst.at(i, "Cod instructor") : std::to_string(i));
    EXPECT_EQ(d.numeinstructori(i), real ? inst.at(i, "Numele") : "");
    EXPECT_EQ(d.prenumeinstructori(i), real ? inst.at(i, "Prenumele") : "");
    EXPECT_EQ(d.disciplineinstructori(i), real ? inst.at(i, "Disciplina") : "");
    EXPECT_EQ(d.oreinstructori(i), real ? number(inst.at(i, "Numar ore instructor pe saptamana")) : 0);
  }

  Csv col = readCsv(school, "col");
  ASSERT_EQ(static_cast<int>(col.rows.size()), d.nrcolective);
  int morning = 0;
  for (std::size_t k = 1; k <= col.rows.size(); ++k) {
    EXPECT_EQ(d.codclase(k), col.at(k, "Class code"));
    EXPECT_EQ(d.numecolective(k), col.at(k, "Class name"));
    EXPECT_EQ(d.orecolective(k), number(col.at(k, "No of hours/class a week")));
    const std::string& shift = col.at(k, "Class timetable (mo/an)");
    // The CSV's "mo" and "an" are expected as "DI" and "DA"; any other text is expected unchanged.
    EXPECT_EQ(d.programcolective(k), shift == "mo" ? "DI" : shift == "an" ? "DA" : shift);
    morning += shift == "mo";
  }
  // Makes sure the sample really exercises the "mo" translation.
  EXPECT_GT(morning, 0);

  Csv rep = readCsv(school, "rep");
  for (std::size_t i = 1; i <= 200; ++i)
    for (int c = 1; c <= 80; ++c) {
      // The range test comes first so that at() is not called for a missing record or column,
      // where it would throw.
      int want = i <= rep.rows.size() && c <= d.nrcolective ? number(rep.at(i, "c" + std::to_string(c))) : 0;
      // Fatal, so one shifted column stops at the first wrong cell instead of reporting up to
      // 16000.
      ASSERT_EQ(d.repartizareore(i, c), want) << "instructor " << i << ", class " << c;
    }
}

TEST_P(SampleSchool, ConditionsFreeHoursAndOptionsEqualTheCsvValues) {
  // These are CSV header names matched exactly, so the lower-case "wednesday" must stay as it is.
  static const char* dayNames[] = {"Monday", "Tuesday", "wednesday", "Thursday", "Friday", "Saturday"};
  Csv cond1 = readCsv(school, "cond1");
  EXPECT_EQ(d.nrconditii1, 200);
  for (std::size_t i = 1; i <= cond1.rows.size(); ++i) {
    EXPECT_EQ(d.jonctiuni(i), cond1.at(i, "Junctions (y/n)"));
    EXPECT_EQ(d.optiunifixe(i), cond1.at(i, "Fixed options (y/n)"));
    for (int day = 1; day <= 6; ++day) EXPECT_EQ(d.zilelibere(i, day), cond1.at(i, dayNames[day - 1]));
  }

  Csv cond3 = readCsv(school, "cond3");
  EXPECT_EQ(d.nrgrupeconcomitente, 48);
  for (std::size_t g = 1; g <= 48; ++g) {
    bool real = g <= cond3.rows.size();
    for (int k = 1; k <= 10; ++k)
      EXPECT_EQ(d.grupeconcomitente(g, k), real ? number(cond3.at(g, "Instr " + std::to_string(k))) : 0);
    EXPECT_EQ(d.maxconcomitenti(g), real ? number(cond3.at(g, "Maximum number instructors in group")) : 0);
  }

  for (int day = 1; day <= 6; ++day) {
    Csv oz = readCsv(school, "oz" + std::to_string(day));
    // When an instructor has several records, the last one counts: if records 3 and 9 both name
    // instructor 12, record 9 gives the expected hours. Instructors without a record expect a
    // default Variant.
    std::map<int, std::size_t> lastRecord;
    for (std::size_t r = 1; r <= oz.rows.size(); ++r) lastRecord[number(oz.at(r, "instructor"))] = r;
    for (int n = 1; n <= 501; ++n)
      for (int h = 1; h <= 14; ++h) {
        auto it = lastRecord.find(n);
        Variant want =
            it == lastRecord.end() ? Variant() : Variant::fromText(oz.at(it->second, "hour" + std::to_string(h)));
        ASSERT_EQ(d.disponibilitate(n, day, h), want) << "instructor " << n << ", day " << day << ", hour " << h;
      }

    Csv opt = readCsv(school, "opt" + std::to_string(day));
    // The loops go one row and column beyond the 14 hours and 80 classes to cover the border cells
    // too. Anything outside the school's own hours and classes must be 0, even if the CSV has a
    // value there: with 12 hours a day, row 13 is expected empty.
    for (int h = 0; h <= 15; ++h)
      for (int c = 0; c <= 81; ++c) {
        bool read = h >= 1 && h <= d.nrorezi && c >= 1 && c <= d.nrcolective;
        ASSERT_EQ(d.optzi(day)(h, c), read ? number(opt.at(h, "c" + std::to_string(c))) : 0)
            << "day " << day << ", row " << h << ", class " << c;
      }
  }
}

TEST_P(SampleSchool, CouplingsOptionalsAndBusyDaysEqualTheCsvValues) {
  Csv cup = readCsv(school, "tbcup");
  EXPECT_EQ(d.nrcuplaje, Variant::fromNumber(200));
  std::set<std::pair<int, int>> busy;
  for (std::size_t k = 1; k <= 200; ++k) {
    bool real = k <= cup.rows.size();
    // Padded couplings expect a numeric 0, and a blank CSV cell gives the same.
    auto num = [&](const char* f) { return Variant::fromNumber(real ? number(cup.at(k, f)) : 0); };
    EXPECT_EQ(d.cuplajnume(k), Variant::fromText(real ? cup.at(k, "Name") : ""));
    EXPECT_EQ(d.cuplajcolectiv(k), num("Class"));
    EXPECT_EQ(d.cuplajinstr1(k), num("Instr1"));
    EXPECT_EQ(d.cuplajinstr2(k), num("Instr2"));
    EXPECT_EQ(d.cuplajzi(k), num("Day"));
    EXPECT_EQ(d.cuplajora1(k), num("Hour1"));
    EXPECT_EQ(d.cuplajora2(k), num("Hour2"));
    EXPECT_EQ(d.cuplajcod(k), num("Code"));
    // Collects the instructor and day pairs that couplings occupy. Instr1 7, Instr2 0 and Day 3
    // add only {7, 3}, and repeated pairs collapse in the set.
    if (real)
      for (const char* f : {"Instr1", "Instr2"})
        if (number(cup.at(k, f)) > 0) busy.insert({number(cup.at(k, f)), number(cup.at(k, "Day"))});
  }
  // This also lets the busy days below be derived from couplings alone.
  EXPECT_EQ(readCsv(school, "tbopt").rows.size(), 0u);  // no sample has optional subjects
  EXPECT_EQ(d.nroptionale, Variant::fromNumber(99));
  EXPECT_EQ(d.optionalcod(1), Variant::fromNumber(0));

  // Checks both directions: "d" for each collected pair and an empty text everywhere else,
  // including instructor 0 and days 0 and 7.
  for (int i = 0; i <= 200; ++i)
    for (int day = 0; day <= 7; ++day)
      EXPECT_EQ(d.zilecupopt(i, day), busy.count({i, day}) ? "d" : "") << "instructor " << i << ", day " << day;
}

// Every name runs all the tests above, so a new sample must also meet their fixed expectations,
// such as "N" for both extension answers, at least one morning class and no optional subjects.
INSTANTIATE_TEST_SUITE_P(AllSamples, SampleSchool, ::testing::Values("small", "medium", "large"));

}  // namespace
}  // namespace kv
