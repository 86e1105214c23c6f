// The guide's texts: reading the text files, the built-in pages, and the working path as the
// pages print it in their window and as it goes to the printer.

#include "guide/guide_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "guide/guide_navigation.h"
#include "guide/working_path_print.h"
#include "platform/printer.h"
#include "platform/scripted_screen.h"

namespace kv {
namespace {

// One input carries the syntax the parser has to tell apart. The line after a label or button
// header is taken as its text whatever it holds, so a text beginning with # survives, while a #
// line standing between entries is skipped.
TEST(GuideTexts, ReadsLabelsButtonsAndGridsOfAPage) {
  const std::string file =
      "# a comment\n"
      "page frmhx\n"
      "label Label1 heading 480 240 6000 0 centre\n"
      "  Two blanks before, two after  \n"
      "label Label2 body 480 +60 0 0 @red\n"
      "# not a comment: the text line\n"
      "label Label3 emphasis +90 = 0 0\n"
      "x\n"
      "button Command1 480 2280 1215 375 frmh2\n"
      "pag. 2\n"
      "grid G 100 1000 900 300 240 codes=green zeros=navy\n"
      "@grey:Ora :|1 2|@grey\n"
      "Luni :|7 0 @red:0\n"
      "end\n";
  std::string error;
  const std::vector<GuidePageText> pages = parseLabelPages(file, &error);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_EQ(pages.size(), 1u);
  const GuidePageText& p = pages[0];
  EXPECT_EQ(p.window, "frmhx");
  // Three written labels, then one label for each grid cell: three in the first grid row and four
  // in the second, ten in all. The colour words take no cell of their own.
  ASSERT_EQ(p.labels.size(), 3u + 3u + 4u);
  EXPECT_EQ(p.labels[0].text, "  Two blanks before, two after  ");
  EXPECT_EQ(p.labels[0].kind, LabelKind::Heading);
  EXPECT_TRUE(p.labels[0].centred);
  // The plus sign in "+60" makes the top relative to what stands above, and only the distance 60
  // is kept in the number; the rule is stored apart from it.
  EXPECT_EQ(p.labels[1].topRule, TopRule::Below);
  EXPECT_EQ(p.labels[1].top, 60);
  EXPECT_EQ(p.labels[1].color, (Rgb{255, 0, 0}));
  EXPECT_EQ(p.labels[1].text, "# not a comment: the text line");
  // "+90" in the left place and "=" in the top place put this label after the previous one on the
  // same row, so neither is an absolute position.
  EXPECT_TRUE(p.labels[2].leftAfter);
  EXPECT_EQ(p.labels[2].topRule, TopRule::SameRow);
  ASSERT_EQ(p.buttons.size(), 1u);
  EXPECT_EQ(p.buttons[0].caption, "pag. 2");
  EXPECT_EQ(p.buttons[0].target, "frmh2");
  // The grid: a row colour for a whole row, the zeros' and the codes' colours, a cell's own.
  struct Cell {
    const char* name;
    const char* text;
    Rgb colour;
    int left, top;
  };
  // The places follow from "100 1000 900 300 240": column 0 starts at 100, column 1 at 100 + 900 =
  // 1000, and each later one 300 further, so column 3 is at 1600. The second row is at 1000 + 240
  // = 1240. The last cell is a zero too, but its own @red wins over the navy of zeros=.
  const Cell cells[] = {{"GR1C0", "Ora :", {64, 64, 64}, 100, 1000},
                        {"GR1C2", "2", {64, 64, 64}, 1300, 1000},
                        {"GR2C1", "7", {0, 128, 0}, 1000, 1240},
                        {"GR2C2", "0", {0, 0, 192}, 1300, 1240},
                        {"GR2C3", "0", {255, 0, 0}, 1600, 1240}};
  for (const Cell& c : cells) {
    auto it = std::find_if(p.labels.begin(), p.labels.end(), [&](const GuideLabel& l) { return l.name == c.name; });
    // The test must stop here when a cell is absent, since the checks below dereference the
    // iterator.
    ASSERT_NE(it, p.labels.end()) << c.name;
    EXPECT_EQ(it->text, c.text) << c.name;
    EXPECT_EQ(it->color, c.colour) << c.name;
    EXPECT_EQ(it->left, c.left) << c.name;
    EXPECT_EQ(it->top, c.top) << c.name;
  }
}

TEST(GuideTexts, AFaultNamesItsLine) {
  const struct {
    const char* file;
    const char* error;
  } cases[] = {
      {"page a\nlabel L1 loud 0 0 0 0\nx\n", "line 2: unknown kind loud"},
      {"label L1 body 0 0 0 0\nx\n", "line 1: text before the first page"},
      {"page a\nlabel L1 body 0 zero 0 0\nx\n", "line 2: a place is not a number"},
      {"page a\nlabel L1 body 0 0 0 0 @pink\nx\n", "line 2: unknown colour @pink"},
      {"page a\nlabel L1 body 0 0 0 0\n", "line 2: label without text"},
      {"page a\ngrid G 0 0 1 1 1\nx|1\n", "line 3: grid without end"},
  };
  for (const auto& c : cases) {
    std::string error;
    // The returned pages are ignored; a fault is judged by its message alone.
    parseLabelPages(c.file, &error);
    EXPECT_EQ(error, c.error) << c.file;
  }
}

TEST(GuideTexts, EveryPageHasItsTextBuiltIn) {
  // The call to front() is evaluated only when the expectation fails, that is when the list has an
  // entry, so it does not touch an empty list.
  EXPECT_TRUE(guideTextErrors().empty()) << guideTextErrors().front();
  for (const GuideWindow& w : guideWindows()) {
    SCOPED_TRACE(w.window);
    // The printed flag decides which of the two lookups must know the window; a page registered
    // under the wrong kind fails here.
    if (w.printed)
      EXPECT_NE(printedPageText(w.window), nullptr);
    else
      EXPECT_NE(guidePageText(w.window), nullptr);
  }
}

// Texts the pages quote exactly, blanks included.
TEST(GuideTexts, QuotedLabelsKeepEveryBlank) {
  const struct {
    const char* window;
    const char* label;
    const char* text;
  } cases[] = {
      {"frmh1", "label1", "G   H   I   D"},
      {"frmh1", "Label7", " IV - Reducerea numarului de ferestre si a orelor singulare"},
      {"frmh1", "Label9", "  O varianta posibila de lucru"},
      {"frmh2", "Label4", "I - 3  Tabel colective  "},
      {"frmh2", "Label8", "I -1  Date generale"},
      {"frmh3", "Label1", "I - 2  Tabel instructori"},
      {"frmh3", "Label8", "I - 3  Tabel colective"},
      {"frmh4", "Label1", "I - 4  Repartizare ore"},
      {"frmh4", "Label3", "I - 5   Optiuni "},
      {"frmh4", "Label15", "   . / ,"},
      {"frmh5", "Label1", "I - 6 - 1 - a   Jonctiuni "},
      {"frmh5", "Label2", "I - 6 - 1 - b   Optiuni fixe"},
      {"frmh5", "Label3", "I - 6 - 1 - c   Zile libere"},
      {"frmh5", "Label11", "I - 6  Conditii"},
      {"frmh6", "Label1",
       "I - 6 - 3    Grupe de instructori cu predare concomitenta                                     in numar "
       "limitat"},
      {"frmh6", "Label8", "Faza I :"},
      {"frmh6", "Label9", "Faza II :"},
      {"frmh7", "Label1", "III -  Rezolvarea neprogramarilor"},
      {"frmh7", "Label15", "   Printr-o fetreastra de dialog se poate renunta la optiunile fixe."},
      {"frmh8", "Label12", "ZL2=1"},
      {"frmh9", "Label56", "- I -"},
      {"frmh11", "Label1", "IV   Reducerea numarului de ferestre si a orelor singulare"},
      {"frmh12", "Label14", "<--- Cu rosu   cod colective"},
      {"frmh13", "Label13", "colectivul    :    1          2          3          4          5  "},
      {"frmh14", "Label1", "VIII - Alte precizari"},
      {"frmh16", "Label1", ""},  // ends with the words below
      {"frmh17b", "Label2", "Despre noi angajari."},
      {"frmh18", "Label11", "S U C C E S  !"},
  };
  // Names are compared exactly, so frmh1's "label1" with a small l is a different name from the
  // "Label1" of other pages.
  for (const auto& c : cases) {
    const GuidePageText* page = guidePageText(c.window);
    ASSERT_NE(page, nullptr) << c.window;
    auto it =
        std::find_if(page->labels.begin(), page->labels.end(), [&](const GuideLabel& l) { return l.name == c.label; });
    ASSERT_NE(it, page->labels.end()) << c.window << " " << c.label;
    // An empty expected text does not mean an empty label: it selects the check of the ending
    // alone, used for the one long text of frmh16.
    if (*c.text)
      EXPECT_EQ(it->text, c.text) << c.window << " " << c.label;
    else
      EXPECT_TRUE(it->text.ends_with("Uneori aceasta strategie da rezultate.")) << it->text;
  }
}

// The row a text was printed on, counted from 0.
int rowOf(const ScreenEvent& e, const ScriptedScreen& s) { return static_cast<int>(e.y / s.textHeight() + 0.5); }

TEST(WorkingPathPages, EachPagePrintsItsLinesFromTheTop) {
  const struct {
    const char* window;
    // Empty lines at the top leave no text event on the screen, so this number is also the row,
    // counted from 0, of the first text found.
    int emptyFirst;
    int lines;  // after the empty ones
    const char* first;
    const char* last;
  } cases[] = {
      {"frmh19", 2, 1 + 1 + 34, "O VARIANTA POSIBILA DE LUCRU", "- instructorii cuprinsi in cuplaje si optionale"},
      {"frmh20", 2, 35, "", "Butoanele 3 si 4 pot fi folosite in orice ordine."},
      {"frmh21", 3, 1 + 8 + 1 + 21, "UN COMENTARIU:", "se accepta schimbul;"},
      {"frmh22", 2, 34, "\"-T-\" si Enter:", "pentru schimb."},
      {"frmh23", 2, 19, "Analiza se face ca la pasul 15;", "19 - Se afiseaza la imprimanta orarul colectivelor."},
      {"frmh25", 3, 1 + 2 + 25, "PREZENTAREA PROGRAMULUI kvartel", ""},
      {"frmh26", 2, 30, "Cum rezolva programul o ora", ""},
      {"frmh27", 2, 22, "\"- T -\"", "- toate indicatiile din ghid."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    const PrintedText* text = printedPageText(c.window);
    ASSERT_NE(text, nullptr);
    ScriptedScreen screen;
    // Something is put on the screen first, so that the page has to clear it; without this the
    // check at the end of the loop would prove nothing.
    screen.print({"left over from before"});
    printPageLines(screen, text->lines);
    // The whole count is checked before the rows: frmh19 has 2 + 36 = 38 lines, which puts its
    // last text on row 37.
    ASSERT_EQ(static_cast<int>(text->lines.size()), c.emptyFirst + c.lines);
    const std::vector<ScreenEvent> texts = screen.texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(rowOf(texts.front(), screen), c.emptyFirst);
    // An empty expected string is found in any text, so for frmh20 this line checks nothing and
    // only the row and the left edge count.
    EXPECT_NE(texts.front().text.find(c.first), std::string::npos) << texts.front().text;
    EXPECT_EQ(texts.front().x, 0);
    EXPECT_EQ(rowOf(texts.back(), screen), c.emptyFirst + c.lines - 1);
    if (*c.last) {
      EXPECT_NE(texts.back().text.find(c.last), std::string::npos) << texts.back().text;
    }
    EXPECT_FALSE(screen.printed("left over from before"));
  }
  // Exact lines: the titles' blanks and the comment's closing line of two blanks.
  EXPECT_EQ(printedPageText("frmh19")->lines[2], std::string(33, ' ') + "O VARIANTA POSIBILA DE LUCRU");
  EXPECT_EQ(printedPageText("frmh21")->lines[3], std::string(8, ' ') + "UN COMENTARIU:");
  // Index 12 is 3 empty lines, the title and the 8 lines of the comment, which matches the 1 + 8 +
  // 1 + 21 of the table above.
  EXPECT_EQ(printedPageText("frmh21")->lines[12], "  ");
  EXPECT_EQ(printedPageText("frmh25")->lines[3], std::string(25, ' ') + "PREZENTAREA PROGRAMULUI kvartel");
}

// The step a line begins, or 0: its number after the indentation, then " - ".
int stepOf(const std::string& line) {
  std::size_t i = line.find_first_not_of(' ');
  // The npos test has to come first, as an empty or blank line has no character to look at. The
  // cast is needed because isdigit is undefined for negative char values.
  if (i == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[i]))) return 0;
  int n = 0;
  std::size_t j = i;
  while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j]))) n = n * 10 + (line[j++] - '0');
  // A number alone is not enough: "  15 - x" gives 15, but "15 x" gives 0. If the line ends right
  // after the digits, compare sees a shorter string and the result is again 0.
  return line.compare(j, 3, " - ") == 0 ? n : 0;
}

TEST(WorkingPathListing, PrintsTheStepsAtTheirLines) {
  RecordingPrinter printer;
  printWorkingPath(printer);
  ASSERT_EQ(printer.documents.size(), 1u);
  const std::vector<std::string> lines = printer.allLines();
  // A fatal check, because the fixed indexes below would run past the end of a shorter listing.
  ASSERT_EQ(lines.size(), 163u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i], "") << i + 1;
  EXPECT_EQ(lines[4], std::string(33, ' ') + "O VARIANTA POSIBILA DE LUCRU");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[78], "");
  EXPECT_EQ(lines[79], std::string(18, ' ') + "UN COMENTARIU:");
  EXPECT_EQ(lines[88], "  ");
  // Each step begins where the line counts of the steps before it put it, its number indented by
  // 17 to 20 blanks; the comment stands between steps 14 and 15.
  const int counts[] = {1, 2, 1, 8, 3, 5, 6, 1, 13, 2, 1, 14, 6, 8, 37, 24, 2, 10, 1};
  // The first step follows 4 empty lines, the title and 2 more empty lines.
  int line = 7;
  for (int step = 1; step <= 19; ++step) {
    // The first 14 steps take 71 lines and end before index 78. One empty line and the 10 lines of
    // the comment, title and closing blanks included, then move step 15 to index 89.
    if (step == 15) line += 1 + 10;
    SCOPED_TRACE("step " + std::to_string(step));
    EXPECT_EQ(stepOf(lines[line]), step) << lines[line];
    // On a blank line this is npos, which passes the lower bound but fails the upper one.
    const std::size_t indent = lines[line].find_first_not_of(' ');
    EXPECT_GE(indent, 17u);
    EXPECT_LE(indent, 20u);
    // The remaining lines of a step must not read as the start of another; a step of one line
    // skips the loop.
    for (int k = 1; k < counts[step - 1]; ++k) EXPECT_EQ(stepOf(lines[line + k]), 0) << lines[line + k];
    line += counts[step - 1];
  }
  // Ending exactly at the total shows that no line follows step 19. When a step gains or loses a
  // line, its entry in counts, this total and the fixed indexes after it must change together.
  EXPECT_EQ(line, 163);
  EXPECT_NE(lines[162].find("19 - "), std::string::npos);
}

}  // namespace
}  // namespace kv
