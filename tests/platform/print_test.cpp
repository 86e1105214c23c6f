/*
 * Checks how numbers turn into text and are read back, and where printed items land on the screen
 * and on the printer. The layout tests print first and then inspect what ScriptedScreen or
 * RecordingPrinter kept: texts with their positions, or pages of lines. The print position carries
 * over between calls: printOn leaves it after its last item, while print ends the line.
 */
#include <gtest/gtest.h>

#include <optional>

#include "data/field_number.h"
#include "platform/printer.h"
#include "platform/scripted_screen.h"
#include "records/field_value.h"
#include "support/comma_locale.h"

namespace kv {
namespace {

// numberText gives the bare digits, cut to fifteen significant ones: 2133.3333333333335 becomes
// 2133.33333333333. Printing adds a blank after the number and, unless it is negative, one in the
// place of the sign.
TEST(NumberText, FollowsThePrintRule) {
  struct Case {
    double value;
    const char* text;
    const char* printed;
  } cases[] = {
      {5, "5", " 5 "},
      {-5, "-5", "-5 "},
      {0, "0", " 0 "},
      {2.5, "2.5", " 2.5 "},
      {0.5, ".5", " .5 "},
      {-0.25, "-.25", "-.25 "},
      {1234567, "1234567", " 1234567 "},
      {2133.3333333333335, "2133.33333333333", " 2133.33333333333 "},
      {1e16, "1E+16", " 1E+16 "},
      {2.5e-7, "2.5E-07", " 2.5E-07 "},
      {-1.5e20, "-1.5E+20", "-1.5E+20 "},
  };
  // A desktop whose locale writes decimals with a comma changes none of it.
  for (bool comma : {false, true}) {
    // Left empty in the first pass, so the same cases run once in the locale the test started
    // with.
    std::optional<test::CommaNumbers> locale;
    if (comma) locale.emplace();
    for (const Case& c : cases) {
      EXPECT_EQ(numberText(c.value), c.text) << c.value << (comma ? " (comma locale)" : "");
      EXPECT_EQ(PrintItem(c.value).printed(), c.printed) << c.value;
    }
  }
  // Text gets no blanks of its own and keeps those it has.
  EXPECT_EQ(PrintItem("  text ").printed(), "  text ");
}

// The readers of answers, fields and working-file cells take the point as the decimal point and
// stop at a comma, whatever the locale.
TEST(NumberReaders, ReadAPointUnderACommaLocale) {
  test::CommaNumbers locale;
  // Without such a locale the checks below would also pass for a reader that follows the locale,
  // and so prove nothing.
  if (!locale.active()) GTEST_SKIP() << "no comma locale on this machine";
  EXPECT_EQ(numericValue("3.5"), 3.5);
  EXPECT_EQ(numericValue("2,5"), 2);
  EXPECT_EQ(numericValue("1.5E2"), 150);
  EXPECT_EQ(fieldValue("2.5 "), 2.5);
  EXPECT_EQ(fieldValue("13.5"), 13.5);
  EXPECT_EQ(fieldNumberText(13.5), "13.5");
}

TEST(ScreenPrint, ItemsFollowEachOtherAndTabsMoveToColumns) {
  ScriptedScreen s;  // one column is 82.5 -> 83 twips at the default font
  const double col = s.columnWidth();
  s.pset(4100, 2250);
  s.printOn({"A", 7});
  // One column for the letter and three for the number: 4100 + 4 * 83 = 4432 twips. Column 60
  // starts at 59 * 83 = 4897, still ahead.
  EXPECT_EQ(s.currentX(), 4100 + 4 * col) << "\"A\" and \" 7 \"";
  s.print({tab(60), "x"});
  auto t = s.texts();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].x, 4100);
  EXPECT_EQ(t[0].y, 2250);
  EXPECT_EQ(t[1].text, " 7 ");
  EXPECT_EQ(t[2].x, 59 * col);
  EXPECT_EQ(t[2].y, 2250) << "column 60 is still ahead: same line";
  EXPECT_EQ(s.currentX(), 0) << "a line end returns to the left edge";
  EXPECT_EQ(s.currentY(), 2250 + s.textHeight());
}

// Ten characters leave the position at column 11, so column 5 can only be reached on the next
// line, at 4 * col.
TEST(ScreenPrint, TabBehindThePositionGoesToTheNextLine) {
  ScriptedScreen s;
  const double col = s.columnWidth();
  s.printOn({"0123456789"});
  s.printOn({tab(5), "z"});
  auto t = s.texts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[1].x, 4 * col);
  EXPECT_EQ(t[1].y, s.textHeight());
  EXPECT_EQ(s.lines(), (std::vector<std::string>{"0123456789", "z"}));
}

TEST(ScreenPrint, PointsMovePositionAndKeepColour) {
  ScriptedScreen s;
  s.setForeColor(rgb(250, 0, 0));
  s.pset(500, 800);
  s.print({"ATTENTION TO GENERAL DATA !"});
  auto t = s.texts();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].color, rgb(250, 0, 0));
  EXPECT_EQ(t[0].x, 500);
  EXPECT_EQ(t[0].y, 800);
  // The colour was set before the point, yet the point is the first event recorded.
  EXPECT_EQ(s.events.front().kind, ScreenEvent::Kind::Point);
  s.cls();
  EXPECT_TRUE(s.texts().empty());
  EXPECT_EQ(s.currentX(), 0);
  EXPECT_EQ(s.currentY(), 0);
}

TEST(ScriptedInput, AnswersInOrderAndRecordsEveryBox) {
  ScriptedScreen s;
  // kDefault takes the default the box offers, here "6"; an empty answer comes back as an empty
  // string.
  s.answers({"5", ScriptedScreen::kDefault, ""});
  EXPECT_EQ(s.inputBox("THE VERSION OF EXECUTION\n(1 - 11)", "", "1", 9000, 8300), "5");
  EXPECT_EQ(s.inputBox("HOURS", "t", "6"), "6");
  EXPECT_EQ(s.inputBox("cancelled"), "");
  ASSERT_EQ(s.asked.size(), 3u);
  EXPECT_EQ(s.asked[0].prompt, "THE VERSION OF EXECUTION\n(1 - 11)");
  EXPECT_EQ(s.asked[0].x, 9000);
  EXPECT_EQ(s.asked[0].y, 8300);
  EXPECT_EQ(s.asked[1].title, "t");
  EXPECT_THROW(s.inputBox("one too many"), UnansweredInput);
}

TEST(PrinterColumns, TabsTextsAndPages) {
  RecordingPrinter p;
  // The star fills column 1, five blanks lead to column 7, and " 12 " brings its own blank.
  p.printOn({"*", tab(7), 12});
  p.print({tab(3), "X"});  // past column 3: next line
  p.print({"abc", tab(6), "d"});
  p.newPage();
  p.print({-3});
  p.endDoc();
  ASSERT_EQ(p.documents.size(), 1u);
  const auto& d = p.documents[0];
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0], (RecordingPrinter::Page{"*      12 ", "  X", "abc  d"}));
  EXPECT_EQ(d[1], (RecordingPrinter::Page{"-3 "}));
}

}  // namespace
}  // namespace kv
