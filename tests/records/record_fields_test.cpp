/*
 * Pins down how a number or a name becomes the bytes of a fixed-width field and how those bytes
 * read back. The tests run tables of cases through one loop and print the input that failed. The
 * field tests make a new record for each case, so raw() shows the effect of a single call. Fields
 * count from 1, offsets from byte 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "records/field_value.h"
#include "records/record_types.h"

namespace kv {
namespace {

// The cut keeps the leading digits: 12345 in a cell of 4 bytes becomes 1234, another number, with
// no error. A minus sign takes one of the 4 places, so -999 just fits.
TEST(NumberField, StoredAtTheLeftFilledWithBlanksCutAtTheWidth) {
  struct Case {
    double value;
    const char* cell;
  } cases[] = {
      {7, "7   "}, {-5, "-5  "}, {0, "0   "}, {500, "500 "}, {9999, "9999"}, {12345, "1234"}, {-999, "-999"},
  };
  for (const Case& c : cases) {
    tipcelule rec;
    rec.setNumber(3, c.value);
    EXPECT_EQ(rec.raw(3), c.cell) << c.value;
    EXPECT_EQ(rec.raw(2), "    ");  // the neighbours keep their blanks
    EXPECT_EQ(rec.raw(4), "    ");
  }
}

// Blanks are skipped even between digits ("1 2 " gives 12), while a zero byte, a letter or a
// second point ends the number. The literal with the zero byte is split because a digit right
// after \0 would join the octal escape.
TEST(NumberField, ReadAsTheNumberAtTheStartOfTheField) {
  struct Case {
    std::string text;
    double value;
  } cases[] = {
      {"    ", 0},
      {"0   ", 0},
      {"12  ", 12},
      {"500 ", 500},
      {"-1  ", -1},
      {"1234", 1234},
      {std::string(4, '\0'), 0},
      {"1 2 ", 12},
      {" 7  ", 7},
      {"abc ", 0},
      {"12ab", 12},
      {"2.5 ", 2.5},
      {"-.5 ", -0.5},
      {"+3  ", 3},
      {"- 4 ", -4},
      {std::string("3\0"
                   "1 ",
                   4),
       3},
      {"--1 ", 0},
      {"1.2.3", 1.2},
      {".   ", 0},
      {"0012  ", 12},
  };
  for (const Case& c : cases) EXPECT_EQ(fieldValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberField, RoundsHalvesToTheEvenNeighbour) {
  struct Case {
    double value;
    long long whole;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4, 2}, {2.6, 3}, {0.5, 0}, {1.5, 2}};
  for (const Case& c : cases) EXPECT_EQ(roundHalfEven(c.value), c.whole) << c.value;
}

TEST(RecordTypes, LengthsAndFieldOffsets) {
  EXPECT_EQ(tipcelule::length, 80);
  EXPECT_EQ(tipcelule::offset(20), 76);
  EXPECT_EQ(tipdi::length, 52);
  // Field 12 starts at 46 and is 6 wide, so it ends exactly at the length, 52.
  struct Case {
    int field, offset, width;
  } di[] = {{1, 0, 6}, {2, 6, 4}, {3, 10, 4}, {11, 42, 4}, {12, 46, 6}};
  for (const Case& c : di) {
    EXPECT_EQ(tipdi::offset(c.field), c.offset) << c.field;
    EXPECT_EQ(tipdi::width(c.field), c.width) << c.field;
  }
  EXPECT_EQ(tipn::offset(2), 12);
  EXPECT_EQ(tipn::offset(3), 21);
  EXPECT_EQ(tipn::offset(4), 33);
  EXPECT_EQ(tipc::offset(10), 54);
  EXPECT_THROW(tipb::offset(3), std::out_of_range);
  EXPECT_THROW(tipb::offset(0), std::out_of_range);
}

// N.txt holds names as Windows-1250 bytes, one per character, so every width holds.
TEST(TextField, NamesKeepTheirWidthsInBytes) {
  // Widths apply after the conversion to one byte per letter; reading converts back and keeps the
  // filling blanks.
  struct Case {
    int field;
    std::string name;
    std::string stored;  // the bytes of the field
    std::string readBack;
  } cases[] = {
      {1, "Constantines", "Constantines", "Constantines"},    // exactly 12
      {1, "Constantinescu", "Constantines", "Constantines"},  // cut to 12
      {2, "IX-A bis", "IX-A bis ", "IX-A bis "},              // 8 of 9, one blank after
      {2, "a 7-a", "a 7-a    ", "a 7-a    "},
      {3, "Ştefăniţă", "\xAAtef\xE3ni\xFE\xE3   ", "Ştefăniţă   "},  // 9 letters, 9 bytes
      {4, "Limba şi literatura română", "Limba \xBAi litera", "Limba şi litera"},
  };
  for (const Case& c : cases) {
    tipn rec;
    rec.setText(c.field, c.name);
    EXPECT_EQ(rec.raw(c.field), c.stored) << c.name;
    EXPECT_EQ(rec.text(c.field), c.readBack) << c.name;
    EXPECT_EQ(rec.bytes().size(), 48u);
  }
}

TEST(TextField, AssignFromAFileRecordPadsAndCuts) {
  tipb rec;
  rec.assign("12");
  EXPECT_EQ(rec.bytes(), "12          ");
  rec.assign("123456789012345");
  EXPECT_EQ(rec.bytes(), "123456789012");
  EXPECT_EQ(rec.number(1), 123456);
  EXPECT_EQ(rec.number(2), 789012);
}

}  // namespace
}  // namespace kv
