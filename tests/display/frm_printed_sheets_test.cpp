// Printed timetables on the planner's sheets, read back from the PDF: one page for each sheet the
// display starts, every page beginning with a day and holding whole days, the cells those of the
// working files. On the large sample and on a school of 5 days of 7 hours derived from the small
// one, with the offered answers and with fewer and more lines a sheet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "data/csv_import.h"
#include "display/individual_pages.h"
#include "display/timetable_display.h"
#include "platform/qt/pdf_printer.h"
#include "platform/scripted_screen.h"
#include "records/general_files.h"
#include "records/timetable_files.h"
#include "records/working_files.h"
#include "support/qt/pdf_text.h"
#include "support/saved_timetable.h"
#include "support/temp_folder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const std::string kDefault = ScriptedScreen::kDefault;

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool blank(const Lines& page) {
  return std::all_of(page.begin(), page.end(), [](const std::string& l) { return trimmed(l).empty(); });
}

// The spaced day name a timetable day starts with ("M O N D A Y"), 0 when the line is none.
int dayOfHead(const std::string& line) {
  const std::string t = trimmed(line);
  for (int d = 1; d <= 6; ++d)
    if (t == trimmed(display::dayHead(d))) return d;
  return 0;
}

// The text of the cell that starts at `column` (counted from 1) and runs `width` columns.
std::string cellAt(const std::string& line, int column, int width) {
  const auto from = static_cast<std::size_t>(column - 1);
  if (line.size() <= from) return "";
  return trimmed(line.substr(from, static_cast<std::size_t>(width)));
}

// The small sample made a school of 5 days of 7 morning hours: every class in the morning, each
// with its 6 free hours in the last hour of every day and in Friday's sixth.
void deriveFiveDaysOfSevenHours(const fs::path& csv) {
  for (const auto& f : fs::directory_iterator(test::sampleCsvFolder("small")))
    fs::copy_file(f.path(), csv / f.path().filename());
  auto rewrite = [&](const std::string& file, auto change) {
    std::ifstream in(csv / file);
    Lines lines;
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines.push_back(change(l));
    }
    std::ofstream out(csv / file, std::ios::trunc);
    for (const std::string& l : lines) out << l << "\r\n";
  };
  rewrite("date.csv", [](std::string l) {
    const auto at = l.find(",5,6,6,n,n,");
    return at == std::string::npos ? l : l.replace(at, 11, ",5,7,0,n,n,");
  });
  rewrite("col.csv", [](std::string l) {
    return l.size() > 3 && l.compare(l.size() - 3, 3, ",an") == 0 ? l.replace(l.size() - 2, 2, "mo") : l;
  });
  for (int day = 1; day <= 5; ++day) {
    rewrite("opt" + std::to_string(day) + ".csv", [day](const std::string& l) {
      std::vector<std::string> cells;
      std::istringstream in(l + ",");
      for (std::string c; std::getline(in, c, ',');) cells.push_back(c);
      const bool freeRow = cells[0] == "7" || (day == 5 && cells[0] == "6");
      for (std::size_t c = 1; c < cells.size(); ++c) cells[c] = freeRow && c <= 12 ? "500" : "";
      if (cells[0] == "Hour code") return l;
      std::string out = cells[0];
      for (std::size_t c = 1; c < cells.size(); ++c) out += "," + cells[c];
      return out;
    });
  }
}

// The expected text of every cell, from the working files and the couplings and optional
// subjects of the school data.
class Expected {
 public:
  Expected(const Program& program, const SavedSizes& sizes) : sizes_(sizes), data_(program.data) {
    Program p;
    p.folder = program.folder;
    WorkingFiles wf(p);
    for (int r = 1; r <= 200; ++r) {
      wf.get(WorkingFile::N, r);
      names_[r] = {trimmed(wf.recn.text(2)), trimmed(wf.recn.text(4))};
    }
    const int rows = sizes.morningHours + sizes.afternoonHours;
    auto name = [&](int slot, double instructor, const Variant& text) {
      if (slot >= 1 && instructor >= 1) instructors_[{slot, static_cast<int>(instructor)}] = {0, text.toText()};
    };
    for (int r = 1; r <= static_cast<int>(data_.nrcuplaje.toDouble()); ++r)
      for (const Variant* h : {&data_.cuplajora1(r), &data_.cuplajora2(r)})
        if (h->toDouble() != 0) {
          const int slot = static_cast<int>(h->toDouble() + rows * (data_.cuplajzi(r).toDouble() - 1));
          name(slot, data_.cuplajinstr1(r).toDouble(), data_.cuplajnume(r));
          name(slot, data_.cuplajinstr2(r).toDouble(), data_.cuplajnume(r));
        }
    for (int r = 1; r <= static_cast<int>(data_.nroptionale.toDouble()); ++r)
      for (const Variant* h : {&data_.optionalora1(r), &data_.optionalora2(r)})
        if (h->toDouble() != 0) {
          const int slot = static_cast<int>(h->toDouble() + rows * (data_.optionalzi(r).toDouble() - 1));
          for (int j = 1; j <= 7; ++j) name(slot, data_.optionalinstr(j)(r).toDouble(), data_.optionalnume(r));
        }
    // Classes in ascending order: of two at one hour the higher stays.
    forEachGridCell(wf, WorkingFile::L, sizes.grid(WorkingFile::L), [&](int day, int row, int column, double v) {
      if (v >= 1 && v <= 200) instructors_[{(day - 1) * rows + row, static_cast<int>(v)}] = {column, ""};
    });
    for (WorkingFile f : {WorkingFile::V, WorkingFile::W})
      forEachGridCell(wf, f, sizes.grid(f), [&](int day, int row, int column, double v) {
        classes_[{f == WorkingFile::W, day, row, column}] = static_cast<int>(v);
      });
  }

  // Instructor i at (day, whole-day row).
  std::string instructor(int i, int day, int row, bool byNames) const {
    const auto it = instructors_.find({(day - 1) * (sizes_.morningHours + sizes_.afternoonHours) + row, i});
    if (it == instructors_.end()) return "*";
    const auto& [cls, text] = it->second;
    if (cls == 0) return text;
    return byNames && cls <= data_.nrcolective ? names_.at(cls).first : std::to_string(cls);
  }
  // Class k of the shift at (day, row of the shift).
  std::string classCell(bool afternoon, int k, int day, int row, bool byNames) const {
    const auto it = classes_.find({afternoon, day, row, k});
    const int v = it == classes_.end() ? 0 : it->second;
    if (v == 0) return "*";
    if (!byNames) return std::to_string(v);
    if (v == 500) return "FREE";
    if (v <= 200) return names_.at(v).second;
    for (int r = 1; r <= static_cast<int>(data_.nrcuplaje.toDouble()); ++r)
      if (data_.cuplajcod(r).toDouble() == v) return data_.cuplajnume(r).toText();
    for (int r = 1; r <= static_cast<int>(data_.nroptionale.toDouble()); ++r)
      if (data_.optionalcod(r).toDouble() == v) return data_.optionalnume(r).toText();
    return "";
  }
  std::string className(int wholeNumber) const { return names_.at(wholeNumber).first; }

 private:
  struct ClassKey {
    bool afternoon;
    int day, row, k;
    bool operator<(const ClassKey& o) const {
      return std::tie(afternoon, day, row, k) < std::tie(o.afternoon, o.day, o.row, o.k);
    }
  };
  SavedSizes sizes_;
  const SchoolData& data_;
  std::map<int, std::pair<std::string, std::string>> names_;  // class name, subject by record
  std::map<std::pair<int, int>, std::pair<int, std::string>> instructors_;
  std::map<ClassKey, int> classes_;
};

struct Printout {
  int modafisare;     // 3, 4, 9 or 11
  std::string lines;  // the answer to "NUMBER OF LINES"
};

class PrintedSheets : public ::testing::Test {
 protected:
  void loadSchool(const fs::path& folder) {
    program_.folder = folder;
    test::loadDisplayRoute(program_);
    Program p;
    p.folder = folder;
    WorkingFiles wf(p);
    sizes_ = readSavedSizes(wf);
  }

  // The answers of a planner who takes the offered ones, save for the lines a sheet.
  static void answerAsPlanner(ScriptedScreen& s, int modafisare, const std::string& lines) {
    if (modafisare <= 4) s.answers({kDefault, kDefault});  // FROM, TO
    s.answers({kDefault, lines});
  }

  // The recorded document (one page a sheet) and the PDF of the same printout.
  std::pair<RecordingPrinter::Document, fs::path> print(int modafisare, const std::string& lines) {
    RecordingPrinter recording;
    ScriptedScreen s1;
    answerAsPlanner(s1, modafisare, lines);
    TimetableDisplay(program_, s1, recording).run(modafisare);
    EXPECT_EQ(recording.documents.size(), 1u);
    PdfPrinter pdf(program_.folder, "unnamed");
    ScriptedScreen s2;
    answerAsPlanner(s2, modafisare, lines);
    TimetableDisplay(program_, s2, pdf).run(modafisare);
    EXPECT_EQ(pdf.written().size(), 1u) << pdf.error();
    if (recording.documents.empty() || pdf.written().empty()) return {};
    if (const char* dir = std::getenv("KVARTELO_SCREENSHOTS"))
      fs::copy_file(pdf.written().back(), fs::path(dir) / pdf.written().back().filename(),
                    fs::copy_options::overwrite_existing);
    return {recording.documents.back(), pdf.written().back()};
  }

  // Every printout of the four cases with 80, 40 and 200 lines a sheet.
  void checkEveryPrintout() {
    for (int modafisare : {3, 4, 9, 11})
      for (const char* lines : {"80", "40", "200"}) {
        SCOPED_TRACE("case " + std::to_string(modafisare) + ", " + lines + " lines");
        check({modafisare, lines});
      }
    checkIndividualPage("2");
    checkIndividualPage("4");
  }

  void check(const Printout& p) {
    const bool instructors = p.modafisare <= 4;
    const bool byNames = p.modafisare == 4 || p.modafisare == 11;
    const int days = sizes_.days;
    const int rows =
        instructors ? sizes_.morningHours + sizes_.afternoonHours : sizes_.morningHours + sizes_.extendedMorning;
    // The sheet as the display lays it out: days a sheet, and the bands of a line of 150 characters.
    const int sheetDays = std::min(days, static_cast<int>(std::stod(p.lines)) / (rows + 7));
    const int columns = instructors ? sizes_.instructors : sizes_.morningClasses;
    int perBand = 0;
    if (instructors) {
      const int width = byNames ? 20 : 7;
      perBand = columns / (1 + width * columns / 150);
    } else {
      perBand = (150 - 17) / 24;
    }
    const int bands = (columns + perBand - 1) / perBand;
    const int sheets = (bands * days + sheetDays - 1) / sheetDays;

    const auto [recorded, pdf] = print(p.modafisare, p.lines);
    ASSERT_FALSE(pdf.empty());
    const std::string named = std::string(instructors ? "timetable-instructors" : "timetable-morning-classes") +
                              (byNames ? "-by-names-" : "-by-codes-");
    EXPECT_EQ(pdf.filename().string().rfind(named, 0), 0u) << pdf;

    // The recorded sheets: one per sheet started, each holding its days whole.
    std::vector<Lines> sheetsRecorded;
    for (const Lines& page : recorded)
      if (!blank(page)) sheetsRecorded.push_back(page);
    ASSERT_EQ(static_cast<int>(sheetsRecorded.size()), sheets);
    int block = 0;  // day pages of the bands, in order
    for (const Lines& sheet : sheetsRecorded) {
      for (std::size_t n = 0; n < sheet.size(); ++n) {
        const int day = dayOfHead(sheet[n]);
        if (day == 0) continue;
        const int band = block / days;
        EXPECT_EQ(day, block % days + 1) << "day page " << block;
        // The rows of the day: non-blank lines after the headings.
        std::size_t at = n + 1;
        if (instructors) {
          while (at < sheet.size() && !trimmed(sheet[at]).empty()) ++at;  // headings
        } else {
          ++at;  // the class names
        }
        std::vector<std::string> rowLines;
        while (at < sheet.size() && static_cast<int>(rowLines.size()) < rows && dayOfHead(sheet[at]) == 0) {
          if (!trimmed(sheet[at]).empty()) rowLines.push_back(sheet[at]);
          ++at;
        }
        ASSERT_EQ(static_cast<int>(rowLines.size()), rows) << "day page " << block << " is split";
        for (int h = 1; h <= rows; ++h) {
          const std::string& line = rowLines[static_cast<std::size_t>(h - 1)];
          const std::vector<std::string> w = test::wordsOf({line});
          ASSERT_FALSE(w.empty());
          EXPECT_EQ(w[0] == "hour" ? w.at(1) : w[0], std::to_string(h)) << line;
          const int first = band * perBand + 1;
          const int last = std::min(columns, first + perBand - 1);
          for (int k = first, j = 1; k <= last; ++k, ++j) {
            if (instructors) {
              const int step = byNames ? 20 : 7;
              EXPECT_EQ(cellAt(line, step * (j + 1), step), expected_->instructor(k, day, h, byNames))
                  << "instructor " << k << ", day " << day << ", hour " << h << "\n"
                  << line;
            } else {
              EXPECT_EQ(cellAt(line, 24 * j, 24), expected_->classCell(false, k, day, h, byNames))
                  << "class " << k << ", day " << day << ", hour " << h << "\n"
                  << line;
            }
          }
        }
        ++block;
      }
    }
    EXPECT_EQ(block, bands * days);

    // The PDF: a page for each sheet, beginning with its first day, holding the sheet's days
    // whole and nothing else.
    const std::vector<Lines> pages = test::pdfPageLines(pdf);
    ASSERT_EQ(pages.size(), sheetsRecorded.size());
    for (std::size_t n = 0; n < pages.size(); ++n) {
      SCOPED_TRACE("page " + std::to_string(n + 1));
      const Lines& page = pages[n];
      const auto firstText =
          std::find_if(page.begin(), page.end(), [](const std::string& l) { return !trimmed(l).empty(); });
      ASSERT_NE(firstText, page.end());
      EXPECT_NE(dayOfHead(*firstText), 0) << *firstText;
      const int heads = static_cast<int>(
          std::count_if(page.begin(), page.end(), [](const std::string& l) { return dayOfHead(l) != 0; }));
      const int left = bands * days - static_cast<int>(n) * sheetDays;
      EXPECT_EQ(heads, std::min(sheetDays, left));
      const std::vector<std::string> got = test::wordsOf(page);
      EXPECT_EQ(std::count(got.begin(), got.end(), "hour"), heads) << "a row apart from its day";
      EXPECT_EQ(got, test::wordsOf(sheetsRecorded[n]));
    }
  }

  // An instructor's page of the individual display: one page holding the whole week.
  void checkIndividualPage(const std::string& mode) {
    SCOPED_TRACE("individual page, case " + mode);
    const bool byNames = mode == "4";
    auto run = [&](Printer& printer) {
      ScriptedScreen s;
      s.answers({kDefault, "M"});
      IndividualPages(program_, s, printer).run(mode);
    };
    RecordingPrinter recording;
    run(recording);
    PdfPrinter pdf(program_.folder, "unnamed");
    run(pdf);
    ASSERT_EQ(recording.documents.size(), 1u);
    ASSERT_EQ(pdf.written().size(), 1u) << pdf.error();
    EXPECT_EQ(pdf.written()[0].filename().string().rfind(
                  byNames ? "timetable-instructor-1-by-names-" : "timetable-instructor-1-by-codes-", 0),
              0u);
    const Lines& sheet = recording.documents[0].at(0);
    const int rows = sizes_.morningHours + sizes_.afternoonHours;
    int h = 0;
    for (const std::string& line : sheet) {
      if (line.rfind("              HOUR ", 0) != 0) continue;
      ++h;
      for (int d = 1; d <= sizes_.days; ++d)
        EXPECT_EQ(cellAt(line, 18 * d + 10, 18), expected_->instructor(1, d, h, byNames))
            << "day " << d << ", hour " << h << "\n"
            << line;
    }
    EXPECT_EQ(h, rows);

    const std::vector<Lines> pages = test::pdfPageLines(pdf.written()[0]);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<std::string> got = test::wordsOf(pages[0]);
    EXPECT_EQ(got, test::wordsOf(sheet));
    EXPECT_EQ(std::count(got.begin(), got.end(), "HOUR"), rows);
    for (int d = 1; d <= sizes_.days; ++d)
      EXPECT_NE(std::find(got.begin(), got.end(), individual::dayName(d)), got.end()) << d;
  }

  Program program_;
  SavedSizes sizes_;
  std::unique_ptr<Expected> expected_;
};

TEST_F(PrintedSheets, LargeSample) {
  if (!test::havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  test::TempFolder folder;
  test::makeSavedTimetable("large", folder.path());
  loadSchool(folder.path());
  ASSERT_EQ(sizes_.days, 6);
  expected_ = std::make_unique<Expected>(program_, sizes_);
  checkEveryPrintout();
}

TEST_F(PrintedSheets, SchoolOfFiveDaysOfSevenHours) {
  if (!test::havePdfToText()) GTEST_SKIP() << "pdftotext is not installed";
  test::TempFolder csv, folder;
  deriveFiveDaysOfSevenHours(csv.path());
  ImportOptions options;
  options.syncToDisk = false;
  const LoadResult imported = importCsvSchool(csv.path(), folder.path(), options);
  ASSERT_TRUE(imported.ok) << imported.text();
  test::saveTimetableOf(folder.path());
  loadSchool(folder.path());
  ASSERT_EQ(sizes_.days, 5);
  ASSERT_EQ(sizes_.morningHours, 7);
  ASSERT_EQ(sizes_.afternoonHours, 0);
  expected_ = std::make_unique<Expected>(program_, sizes_);
  checkEveryPrintout();
}

}  // namespace
}  // namespace kv
