// The individual pages of classes and instructors: the set-up from the working files, the code
// prompt and its refusals, the navigation with its wrap, the page layouts on the window and on
// paper, and the rendering of every kind of cell.

#include "display/individual_pages.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "saved_files_fixture.h"

namespace kv {
namespace {

using test::atColumns;
using test::rule;
using test::windowLines;

const std::string kDefault = ScriptedScreen::kDefault;

class IndividualPagesTest : public test::SavedFilesTest {
 protected:
  void SetUp() override {
    SavedFilesTest::SetUp();
    SchoolData& d = program.data;
    d.nrcolective = 2;
    d.programcolective(1) = "DI";
    d.programcolective(2) = "DI";
  }

  void run(const std::string& mode, std::initializer_list<std::string> answers) {
    screen.answers(answers);
    pages.run(mode);
    EXPECT_EQ(screen.pendingAnswers(), 0u) << "every queued answer is used: " << screen.text();
  }

  // Every text the window showed, cleared or not.
  std::vector<std::string> allTexts() const {
    std::vector<std::string> out;
    for (const ScreenEvent& e : screen.events)
      if (e.kind == ScreenEvent::Kind::Text) out.push_back(e.text);
    return out;
  }

  void addCoupling(int record, int code, const std::string& name, int day, int hour1, int hour2, int instr1,
                   int instr2) {
    SchoolData& d = program.data;
    d.nrcuplaje = Variant::fromNumber(std::max(record, static_cast<int>(d.nrcuplaje.toDouble())));
    d.cuplajcod(record) = Variant::fromNumber(code);
    d.cuplajnume(record) = Variant::fromText(name);
    d.cuplajzi(record) = Variant::fromNumber(day);
    d.cuplajora1(record) = Variant::fromNumber(hour1);
    d.cuplajora2(record) = Variant::fromNumber(hour2);
    d.cuplajinstr1(record) = Variant::fromNumber(instr1);
    d.cuplajinstr2(record) = Variant::fromNumber(instr2);
  }

  IndividualPages pages{program, screen, printer};
};

// ---------------------------------------------------------------------------------------------
// Class pages.

TEST_F(IndividualPagesTest, ClassPageOnPaperAndOnTheWindow) {
  saveLayout({.instructors = 7});
  test::SavedFilesTest::names(1, "", "9A");
  test::SavedFilesTest::names(2, "", "9B");
  zeroGrid(WorkingFile::V);
  cell(WorkingFile::V, 1, 1, 1, "7");
  cell(WorkingFile::V, 4, 2, 1, "500");

  const std::string title = std::string(54, ' ') + "CLASS  TYMETABLE     -  9A         -   morning program";
  auto row = [](int h, const char* c1, const char* c4) {
    return atColumns({{1, "              HOUR  " + std::to_string(h) + "   "},
                      {28, c1},
                      {46, "*"},
                      {64, "*"},
                      {82, c4},
                      {100, "*"}});
  };
  // On paper THURSDAY stands one column right of its cells, the rules are shorter and the page
  // ends with an empty line.
  run("6", {"1", "M"});
  ASSERT_EQ(printer.documents.size(), 1u) << "one class, one print job";
  const std::vector<std::string> paper = printer.documents[0][0];
  const std::vector<std::string> expectedPaper = {
      "",
      "",
      "",
      "",
      title,
      rule(53, 54),
      "",
      "",
      atColumns({{28, "MONDAY"}, {46, "TUESDAY"}, {64, "WEDNESDAY"}, {83, "THURSDAY"}, {100, "FRIDAY"}}),
      rule(39, 81),
      "",
      rule(14, 94),
      "",
      row(1, " 7 ", "*"),
      rule(14, 94),
      "",
      row(2, "*", " 500 "),
      rule(14, 94),
      "",
      ""};
  EXPECT_EQ(paper, expectedPaper);
  EXPECT_EQ(windowLines(screen),
            (std::vector<std::string>{"", "", "", "          DISPLAY  TIMETABLE  FOR  CLASS -- 1 --  TO  PRINTER"}))
      << "while printing, the window names the class";

  ScriptedScreen window;
  IndividualPages onWindow(program, window, printer);
  window.answers({"1", "M"});
  onWindow.run("5");
  const std::vector<std::string> expectedWindow = {
      "",
      "",
      "",
      "",
      title,
      rule(53, 54),
      "",
      "",
      atColumns({{28, "MONDAY"}, {46, "TUESDAY"}, {64, "WEDNESDAY"}, {82, "THURSDAY"}, {100, "FRIDAY"}}),
      rule(39, 87),
      "",
      rule(14, 101),
      "",
      row(1, " 7 ", "*"),
      rule(14, 101),
      "",
      row(2, "*", " 500 "),
      rule(14, 101)};
  EXPECT_EQ(windowLines(window), expectedWindow);
  EXPECT_EQ(printer.documents.size(), 1u) << "the window cases print nothing";

  // An empty cell is red on the window, the text colour blue again right after it.
  const std::vector<ScreenEvent> texts = window.texts();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].text != "*") {
      EXPECT_EQ(texts[i].color, individual::kBlue) << texts[i].text;
      continue;
    }
    EXPECT_EQ(texts[i].color, individual::kRed);
  }
}

TEST_F(IndividualPagesTest, ClassCellsByCodesAndByNames) {
  saveLayout({.days = 6, .morningHours = 1, .instructors = 7});
  zeroGrid(WorkingFile::V);
  const char* cells[] = {"0", "7", "500", "250", "450", "460"};
  for (int d = 1; d <= 6; ++d) cell(WorkingFile::V, d, 1, 1, cells[d - 1]);
  program.data.disciplineinstructori(7) = "Matematica";
  addCoupling(1, 250, "Sport 9AB", 0, 0, 0, 0, 0);
  program.data.nroptionale = Variant::fromNumber(1);
  program.data.optionalcod(1) = Variant::fromNumber(450);
  program.data.optionalnume(1) = Variant::fromText("Informatica");

  struct Case {
    const char* mode;
    std::vector<std::string> cells;  // the six days of row 1
  };
  const std::vector<std::string> codes = {"*", " 7 ", " 500 ", " 250 ", " 450 ", " 460 "};
  const std::vector<std::string> named = {"*", "Matematica", "---", "Sport 9AB", "Informatica", ""};
  const Case cases[] = {{"5", codes}, {"6", codes}, {"7", named}, {"8", named}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("case ") + c.mode);
    ScriptedScreen s;
    RecordingPrinter p;
    IndividualPages pg(program, s, p);
    s.answers({"1", "M"});
    pg.run(c.mode);
    const bool paper = std::string(c.mode) == "6" || std::string(c.mode) == "8";
    // A page by codes and one by names of the same class are files of their own.
    if (paper) {
      EXPECT_EQ(p.names, (std::vector<std::string>{c.mode == std::string("6") ? "timetable-class-1-by-codes"
                                                                              : "timetable-class-1-by-names"}));
    }
    const std::vector<std::string> lines = paper ? p.documents.at(0)[0] : windowLines(s);
    std::vector<std::pair<int, std::string>> items = {{1, "              HOUR  1   "}};
    for (int d = 1; d <= 6; ++d) items.push_back({18 * d + 10, c.cells[d - 1]});
    std::string expected = atColumns(items), line = lines.at(13);
    // A column left blank at the end of a line fills it with blanks on paper only.
    if (!paper) {
      expected.erase(expected.find_last_not_of(' ') + 1);
      line.erase(line.find_last_not_of(' ') + 1);
    }
    EXPECT_EQ(line, expected);
  }
}

TEST_F(IndividualPagesTest, NavigationStepsAndWrapsToTheFirstClass) {
  saveLayout({.morningClasses = 3});
  for (int k = 1; k <= 3; ++k) test::SavedFilesTest::names(k, "", std::to_string(k) + "A");
  program.data.programcolective(3) = "DI";

  run("6", {"3", "C", "c", "M"});
  ASSERT_EQ(printer.documents.size(), 3u);
  std::vector<std::string> shown;
  for (const auto& doc : printer.documents) shown.push_back(doc[0].at(4).substr(78, 2));
  EXPECT_EQ(shown, (std::vector<std::string>{"3A", "1A", "2A"})) << "after the last class comes class 1";

  ASSERT_EQ(screen.asked.size(), 4u);
  EXPECT_EQ(screen.asked[0].prompt, "INSERT THE CODE CLASS");
  EXPECT_EQ(screen.asked[0].defaultAnswer, "1");
  for (std::size_t k = 1; k < 4; ++k) {
    EXPECT_EQ(screen.asked[k].prompt,
              " C - for continue to display in chronological order\r\n M - for MENU DISPLAY INDIVIDUALLY");
    EXPECT_EQ(screen.asked[k].defaultAnswer, "C");
  }
  for (const InputRequest& q : screen.asked) {
    EXPECT_EQ(q.title, "");
    EXPECT_EQ(q.x, 13000);
    EXPECT_EQ(q.y, 8000);
  }
  // The typed code shows as typed, a code reached by "C" as a number.
  EXPECT_EQ(windowLines(screen).back(), "          DISPLAY  TIMETABLE  FOR  CLASS --  2  --  TO  PRINTER");

  // Any answer but "C" or "c" goes back to the menu after one page.
  for (const char* answer : {"M", "m", "", "X", "CC", " C"}) {
    SCOPED_TRACE(std::string("answer \"") + answer + "\"");
    ScriptedScreen s;
    RecordingPrinter p;
    IndividualPages pg(program, s, p);
    s.answers({"2", answer});
    pg.run("6");
    EXPECT_EQ(pg.pagesShown(), 1);
    EXPECT_EQ(s.pendingAnswers(), 0u);
  }
}

TEST_F(IndividualPagesTest, CodePromptRefusesCodesOutsideTheTables) {
  saveLayout({.morningClasses = 3});
  program.data.programcolective(3) = "DI";
  // Empty (or cancelled), zero, letters, negative, past the 81 places of the class tables, and a
  // fraction that rounds to 0 are refused; two blanks and a 2 is class 2.
  run("5", {"", "0", "abc", "-1", "82", "0.4", "200", "  2", "M"});
  const std::vector<std::string> texts = allTexts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), individual::kCodeWarning), 7);
  EXPECT_EQ(screen.asked.size(), 9u);
  EXPECT_EQ(pages.pagesShown(), 1);

  // The same prompt guards the instructor pages, up to the 200 places of the instructors' tables.
  ScriptedScreen s;
  IndividualPages pg(program, s, printer);
  s.answers({"201", "-3", "3", "M"});
  pg.run("1");
  EXPECT_EQ(s.asked[0].prompt, "INSERT THE CODE INSTRUCTOR");
  EXPECT_EQ(s.asked.size(), 4u) << "201 and -3 are refused";
}

// A code above the saved timetable's classes (up to 81) draws a page of empty cells under the name
// stored there, and the next "C" wraps to the first class; the same for instructors up to 200.
TEST_F(IndividualPagesTest, ACodeAboveTheCountDrawsAnEmptyPageAndWraps) {
  saveLayout({.morningClasses = 3});
  program.data.programcolective(3) = "DI";
  for (const char* code : {"4", "81"}) {
    SCOPED_TRACE(code);
    screen = ScriptedScreen();
    IndividualPages pg(program, screen, printer);
    screen.answers({code, "C", "M"});
    pg.run("5");
    EXPECT_EQ(pg.pagesShown(), 2);
    EXPECT_EQ(pg.codafisat(), 1) << "the next C wraps to class 1";
    EXPECT_EQ(screen.asked.size(), 3u) << "the code is asked once";
  }
  ScriptedScreen s;
  IndividualPages pg(program, s, printer);
  s.answers({"200", "C", "M"});
  pg.run("1");
  EXPECT_EQ(pg.pagesShown(), 2);
  EXPECT_EQ(pg.codafisat(), 1);
}

TEST_F(IndividualPagesTest, AfternoonClassComesFromItsOwnFileAndRows) {
  // Afternoon of 3 hours, extended: W.txt holds 4 rows a day, numbered 1.. on the page.
  saveLayout({.days = 2,
              .morningHours = 2,
              .afternoonHours = 3,
              .extendedAfternoon = 1,
              .morningClasses = 2,
              .afternoonClasses = 2,
              .instructors = 12});
  test::SavedFilesTest::names(4, "", "11B");
  program.data.nrcolective = 4;
  program.data.programcolective(3) = "DA";
  program.data.programcolective(4) = "da";
  zeroGrid(WorkingFile::V);
  zeroGrid(WorkingFile::W);
  cell(WorkingFile::W, 1, 1, 2, "9");   // afternoon class 2 = class 4, its first (extension) row
  cell(WorkingFile::W, 2, 4, 2, "12");  // its last row on Tuesday
  cell(WorkingFile::V, 1, 1, 2, "5");   // morning class 2 at the same place: another file

  run("6", {"4", "M"});
  const std::vector<std::string> page = printer.documents.at(0)[0];
  EXPECT_EQ(page.at(4), std::string(54, ' ') + "CLASS  TYMETABLE     -  11B        -   afternoon program");
  const int firstRow = 13;
  EXPECT_EQ(page.at(firstRow), atColumns({{1, "              HOUR  1   "}, {28, " 9 "}, {46, "*"}}));
  EXPECT_EQ(page.at(firstRow + 9), atColumns({{1, "              HOUR  4   "}, {28, "*"}, {46, " 12 "}}));
  EXPECT_EQ(page.size(), static_cast<std::size_t>(firstRow + 4 * 3 + 1)) << "four rows and the closing line";
  EXPECT_EQ(pages.matriceclase()(1, 4), 9);
  EXPECT_EQ(pages.matriceclase()(1, 2), 0) << "the morning file was not read for an afternoon page";
}

TEST_F(IndividualPagesTest, ClassesBeyondTwentyTakeASecondRecordPerRow) {
  saveLayout({.days = 1, .morningHours = 2, .morningClasses = 22, .instructors = 8});
  program.data.nrcolective = 22;
  for (int k = 1; k <= 22; ++k) program.data.programcolective(k) = "DI";
  zeroGrid(WorkingFile::V);
  cell(WorkingFile::V, 1, 2, 21, "8");  // record 4, field 1
  cell(WorkingFile::V, 1, 1, 1, "6");   // record 1, field 1
  run("5", {"21", "C", "M"});
  EXPECT_EQ(pages.matriceclase()(2, 21), 8);
  EXPECT_EQ(pages.matriceclase()(1, 1), 6);
  EXPECT_EQ(pages.matriceclase()(1, 21), 0);
}

TEST_F(IndividualPagesTest, NoSavedTimetableOrOversizedOneEndsWithAMessage) {
  struct Case {
    const char* name;
    bool save;
    test::SavedLayout layout;
    std::string message;
  };
  const Case cases[] = {
      {"nothing saved", false, {}, "   No basic data were introduced"},
      {"too many days", true, {.days = 9}, "   DI.txt record 1 field 3 (days) holds 9, outside 0..6"},
      {"a day longer than 15 rows",
       true,
       {.days = 6, .morningHours = 9, .afternoonHours = 9},
       "   DI.txt record 1 field 4 (hour rows a day) holds 18, outside 0..15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder temp;
    Program p;
    p.folder = temp.path();
    std::swap(program.folder, p.folder);
    if (c.save) saveLayout(c.layout);
    std::swap(program.folder, p.folder);
    ScriptedScreen s;
    IndividualPages pg(p, s, printer);
    s.answer("");
    pg.run("5");
    ASSERT_EQ(s.asked.size(), 1u) << "no code is asked";
    EXPECT_EQ(s.asked[0].prompt, "Press Enter");
    EXPECT_TRUE(s.printed(c.message)) << s.text();
  }
}

// ---------------------------------------------------------------------------------------------
// Instructor pages.

class InstructorPagesTest : public IndividualPagesTest {
 protected:
  void SetUp() override {
    IndividualPagesTest::SetUp();
    // An afternoon class beside the three morning ones: a save with afternoon hours has one.
    saveLayout({.days = 5,
                .morningHours = 2,
                .afternoonHours = 1,
                .morningClasses = 3,
                .afternoonClasses = 1,
                .instructors = 3});
    SchoolData& d = program.data;
    d.nrcolective = 3;
    d.numeinstructori(2) = "Popa";
    d.prenumeinstructori(2) = "Ana";
    test::SavedFilesTest::names(1, "", "9A");
    test::SavedFilesTest::names(2, "", "9B");
    test::SavedFilesTest::names(3, "", "9C");
    zeroGrid(WorkingFile::L);
  }
};

TEST_F(InstructorPagesTest, WeekIsTurnedAroundFromTheWholeDayFile) {
  cell(WorkingFile::L, 1, 1, 1, "2");
  cell(WorkingFile::L, 1, 1, 3, "2");  // the same hour in two classes: the higher class stays
  cell(WorkingFile::L, 2, 3, 2, "2");
  cell(WorkingFile::L, 3, 1, 1, "500");
  addCoupling(1, 201, "Sport", 1, 1, 2, 2, 3);  // hour 1 is taken by a class, hour 2 is not
  run("1", {"2", "M"});
  const Array2<Variant>& m = pages.matriceinstructori();
  EXPECT_EQ(m(1, 2), Variant::fromNumber(3));
  EXPECT_EQ(m(2, 2), Variant::fromText("Sport"));
  EXPECT_EQ(m(1, 3), Variant::fromText("Sport"));
  EXPECT_EQ(m(2, 3), Variant::fromText("Sport"));
  EXPECT_EQ(m(3 + 3, 2), Variant::fromNumber(2)) << "day 2, hour 3";
  EXPECT_EQ(m(7, 500), Variant::fromNumber(1)) << "codes above 200 keep a column no page shows";
  EXPECT_EQ(m(4, 1), Variant::fromNumber(0));
}

TEST_F(InstructorPagesTest, PageOnTheWindowAndOnPaper) {
  cell(WorkingFile::L, 1, 1, 3, "2");
  cell(WorkingFile::L, 4, 3, 1, "2");
  addCoupling(1, 201, "Sport", 2, 2, 0, 2, 0);

  run("1", {"2", "C", "M"});
  std::vector<std::string> w = windowLines(screen);
  // Second page (code 3, reached by "C"): the code as a number.
  EXPECT_EQ(w.at(4), std::string(56, ' ') + "INSTRUCTOR  TIMETABLE       3       ");
  ScriptedScreen first;
  IndividualPages pg(program, first, printer);
  first.answers({"2", "M"});
  pg.run("1");
  w = windowLines(first);
  const std::vector<std::string> expected = {
      "",
      "",
      "",
      "",
      std::string(56, ' ') + "INSTRUCTOR  TIMETABLE      2   Popa   Ana",
      rule(55, 53),
      "",
      atColumns({{29, "MONDAY"}, {44, "TUESDAY"}, {59, "WEDNESDAY"}, {75, "THURSDAY"}, {89, "FRIDAY"}}),
      rule(42, 73),
      "",
      rule(13, 89),
      "",
      atColumns({{1, "              HOUR  1   "}, {30, " 3 "}, {45, "*"}, {60, "*"}, {75, "*"}, {90, "*"}}),
      rule(13, 89),
      "",
      atColumns({{1, "              HOUR  2   "}, {30, "*"}, {45, "Sport"}, {60, "*"}, {75, "*"}, {90, "*"}}),
      rule(13, 89),
      "",
      atColumns({{1, "              HOUR  3   "}, {30, "*"}, {45, "*"}, {60, "*"}, {75, " 1 "}, {90, "*"}}),
      rule(13, 89)};
  EXPECT_EQ(w, expected);

  // On paper: name and surname without the code, the columns of the class pages.
  RecordingPrinter paper;
  ScriptedScreen s;
  IndividualPages onPaper(program, s, paper);
  s.answers({"2", "M"});
  onPaper.run("2");
  ASSERT_EQ(paper.documents.size(), 1u);
  const std::vector<std::string> page = paper.documents[0][0];
  const std::vector<std::string> expectedPaper = {
      "",
      "",
      "",
      std::string(56, ' ') + "INSTRUCTOR  TIMETABLE     Popa   Ana",
      rule(55, 43),
      "",
      "",
      atColumns({{28, "MONDAY"}, {46, "TUESDAY"}, {64, "WEDNESDAY"}, {83, "THURSDAY"}, {100, "FRIDAY"}}),
      rule(42, 80),
      "",
      rule(13, 95),
      "",
      atColumns({{1, "              HOUR  1   "}, {28, " 3 "}, {46, "*"}, {64, "*"}, {82, "*"}, {100, "*"}}),
      rule(13, 95),
      "",
      atColumns({{1, "              HOUR  2   "}, {28, "*"}, {46, "Sport"}, {64, "*"}, {82, "*"}, {100, "*"}}),
      rule(13, 95),
      "",
      atColumns({{1, "              HOUR  3   "}, {28, "*"}, {46, "*"}, {64, "*"}, {82, " 1 "}, {100, "*"}}),
      rule(13, 95),
      ""};
  EXPECT_EQ(page, expectedPaper);
  EXPECT_EQ(windowLines(s), (std::vector<std::string>{
                                "", "", "", "          DISPLAY  TIMETABLE  FOR  INSTRUCTOR  -- 2 --  TO  PRINTER"}));
}

TEST_F(InstructorPagesTest, CellsByCodesAndByNames) {
  // Class 2 within the loaded classes, class 3 beyond them (the general data count 2 classes).
  program.data.nrcolective = 2;
  cell(WorkingFile::L, 1, 1, 2, "2");
  cell(WorkingFile::L, 2, 1, 3, "2");
  addCoupling(1, 201, "Sport", 3, 1, 0, 2, 0);
  struct Case {
    const char* mode;
    std::vector<std::string> cells;  // Monday .. Thursday of hour 1
  };
  const Case cases[] = {
      {"1", {" 2 ", " 3 ", "Sport", "*"}},
      {"2", {" 2 ", " 3 ", "Sport", "*"}},
      {"3", {"9B", " 3 ", "Sport", "*"}},
      {"4", {"9B", " 3 ", "Sport", "*"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("case ") + c.mode);
    ScriptedScreen s;
    RecordingPrinter p;
    IndividualPages pg(program, s, p);
    s.answers({"2", "M"});
    pg.run(c.mode);
    const bool paper = std::string(c.mode) == "2" || std::string(c.mode) == "4";
    if (paper) {
      EXPECT_EQ(p.names, (std::vector<std::string>{c.mode == std::string("2") ? "timetable-instructor-2-by-codes"
                                                                              : "timetable-instructor-2-by-names"}));
    }
    const std::string line = paper ? p.documents.at(0)[0].at(12) : windowLines(s).at(12);
    std::vector<std::pair<int, std::string>> items = {{1, "              HOUR  1   "}};
    for (int d = 1; d <= 4; ++d) items.push_back({paper ? 18 * d + 10 : 15 * d + 15, c.cells[d - 1]});
    items.push_back({paper ? 100 : 90, "*"});
    EXPECT_EQ(line, atColumns(items));
  }
}

TEST_F(InstructorPagesTest, NavigationWrapsAtTheLastInstructor) {
  run("2", {"3", "C", "C", "M"});
  ASSERT_EQ(printer.documents.size(), 3u);
  std::vector<std::string> titles;
  for (const auto& doc : printer.documents) titles.push_back(doc[0].at(3));
  EXPECT_EQ(titles[1], std::string(56, ' ') + "INSTRUCTOR  TIMETABLE     " + "   ") << "instructor 1 has no name";
  EXPECT_EQ(titles[2], std::string(56, ' ') + "INSTRUCTOR  TIMETABLE     Popa   Ana");
}

TEST_F(InstructorPagesTest, IncompleteCouplingHidesNoOtherCoupling) {
  // Record 1 has no day: both its hours fall before the first slot and are left out; records 2
  // (coupling) and the optional subject after it are placed all the same.
  addCoupling(1, 201, "Fara zi", 0, 1, 2, 2, 0);
  addCoupling(2, 202, "Sport", 1, 1, 0, 2, 3);
  SchoolData& d = program.data;
  d.nroptionale = Variant::fromNumber(2);
  d.optionalcod(1) = Variant::fromNumber(401);
  d.optionalnume(1) = Variant::fromText("Fara zi");
  d.optionalora2(1) = Variant::fromNumber(1);
  d.optionalinstr(1)(1) = Variant::fromNumber(1);
  d.optionalcod(2) = Variant::fromNumber(402);
  d.optionalnume(2) = Variant::fromText("Informatica");
  d.optionalzi(2) = Variant::fromNumber(2);
  d.optionalora1(2) = Variant::fromNumber(2);
  for (int j = 1; j <= 7; ++j) d.optionalinstr(j)(2) = Variant::fromNumber(j <= 2 ? j : 0);
  run("1", {"1", "M"});
  const Array2<Variant>& m = pages.matriceinstructori();
  EXPECT_EQ(m(1, 2), Variant::fromText("Sport"));
  EXPECT_EQ(m(1, 3), Variant::fromText("Sport"));
  EXPECT_EQ(m(3 + 2, 1), Variant::fromText("Informatica"));
  EXPECT_EQ(m(3 + 2, 2), Variant::fromText("Informatica"));
  EXPECT_EQ(m(3 + 2, 0), Variant::fromText("Informatica")) << "an empty instructor field writes column 0";
  for (int s = 1; s <= 15; ++s) EXPECT_NE(m(s, 1), Variant::fromText("Fara zi"));
}

TEST_F(InstructorPagesTest, NamesByCodeNeverOverwriteALoadedRecord) {
  addCoupling(1, 201, "Sport", 1, 1, 0, 2, 0);
  addCoupling(2, 1, "Cod mic", 1, 2, 0, 2, 0);  // a code that is also a record number
  run("1", {"1", "M"});
  EXPECT_EQ(pages.numecupopt()(201), "Sport");
  EXPECT_EQ(pages.numecupopt()(1), "Cod mic");
  EXPECT_EQ(program.data.cuplajnume(201), Variant::fromText("Sport")) << "the name answers by its code";
  EXPECT_EQ(program.data.cuplajnume(1), Variant::fromText("Sport")) << "record 1 keeps its own name";
}

}  // namespace
}  // namespace kv
