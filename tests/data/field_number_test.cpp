/*
 * Checks how the text of a field becomes a number, how that number is rounded and when it is
 * refused. A text goes through numericValue, which reads the longest number at its start, and
 * valoarecamp rounds the result to a whole, halves going to the even neighbour. The Integer and
 * Long readers return no value when the rounded whole does not fit their type. The last test
 * checks that a Variant made from a text follows the same reading, while its text stays as typed.
 */
#include "data/field_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "data/variant.h"

namespace kv {
namespace {

struct NumberCase {
  const char* text;
  double value;  // numericValue, not rounded
  double whole;  // valoarecamp
};

// Value and whole differ where rounding acts: "2.5" reads 2.5 and gives 2, "3.5" gives 4, and
// "2.5000001" is past the half and so gives 3.
TEST(FieldNumber, ReadsTheNumberAtTheStartAndRoundsHalvesToEven) {
  const NumberCase cases[] = {
      {"", 0, 0},
      {"abc", 0, 0},
      {"12", 12, 12},
      {"12abc", 12, 12},
      {"4 x", 4, 4},      // blank skipped, then a letter ends the number
      {" 1 2 ", 12, 12},  // blanks inside the digits are ignored
      {"\t7\n", 7, 7},    // tabs and line feeds too
      {"\r7", 0, 0},      // a carriage return is not skipped
      {"2.5", 2.5, 2},
      {"3.5", 3.5, 4},
      {"-2.5", -2.5, -2},
      {"-3.5", -3.5, -4},
      {"0.5", 0.5, 0},
      {"1.5", 1.5, 2},
      {"2.5000001", 2.5000001, 3},
      {"12.5", 12.5, 12},
      {"13.5", 13.5, 14},
      {"7.5", 7.5, 8},
      {".5", 0.5, 0},
      {"5.", 5, 5},
      {".", 0, 0},
      {"+6", 6, 6},
      {"- 6", -6, -6},
      {"--6", 0, 0},
      {"+-6", 0, 0},
      {"1,5", 1, 1},  // the decimal separator is always the point
      {"1.2.3", 1.2, 1},
      {"1e3", 1000, 1000},
      {"1E3", 1000, 1000},
      {"1D3", 1000, 1000},
      {"1d3", 1000, 1000},
      {"2.5E-1", 0.25, 0},
      {"15e-1", 1.5, 2},
      {"1e+2", 100, 100},
      {"1e", 1, 1},  // an exponent without digits is not part of the number
      {"1e+", 1, 1},
      {"1 e 2", 100, 100},
      {"1e0000002", 100, 100},
      {"&H1F", 31, 31},
      {"&h1f", 31, 31},
      {"&O17", 15, 15},
      {"&o19", 1, 1},  // 9 is no octal digit
      {"& H 10", 16, 16},
      {"&H", 0, 0},
      {"&X1", 0, 0},
      {"&", 0, 0},
      {"-&H10", 0, 0},
      {"n", 0, 0},
      {"y5", 0, 0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    EXPECT_DOUBLE_EQ(numericValue(c.text), c.value);
    EXPECT_EQ(valoarecamp(c.text), c.whole);
  }
}

TEST(FieldNumber, NeverGivesNegativeZero) {
  for (const char* t : {"-0", "-0.4", "-", "-.0"}) {
    SCOPED_TRACE(t);
    EXPECT_FALSE(std::signbit(valoarecamp(t)));
    // "-0.4" may read as a negative number before rounding, so the sign is refused here only
    // together with a value of zero.
    EXPECT_FALSE(std::signbit(numericValue(t)) && numericValue(t) == 0.0);
  }
}

TEST(FieldNumber, OutOfRangeValuesAreReportedNotWrapped) {
  EXPECT_EQ(valoarecampInteger("32767"), std::optional<Integer>(32767));
  EXPECT_EQ(valoarecampInteger("-32768"), std::optional<Integer>(-32768));
  EXPECT_EQ(valoarecampInteger("32767.4"), std::optional<Integer>(32767));
  // The range is checked after rounding: 32767.4 rounds to 32767 and fits, 32767.5 goes to the
  // even 32768 and does not.
  EXPECT_EQ(valoarecampInteger("32767.5"), std::nullopt);                     // rounds to 32768
  EXPECT_EQ(valoarecampInteger("-32768.5"), std::optional<Integer>(-32768));  // halves to even
  EXPECT_EQ(valoarecampInteger("40000"), std::nullopt);
  EXPECT_EQ(valoarecampInteger("1e400"), std::nullopt);
  EXPECT_EQ(valoarecampLong("40000"), std::optional<Long>(40000));
  EXPECT_EQ(valoarecampLong("3000000000"), std::nullopt);
  EXPECT_TRUE(std::isinf(numericValue("1e400")));
  EXPECT_TRUE(std::isinf(numericValue(std::string(400, '9'))));
  EXPECT_EQ(numericValue("1e-400"), 0.0);
  // A zero before the exponent stays zero however large the exponent is; scaling it by an infinite
  // power would give no number at all.
  EXPECT_EQ(numericValue("0.000e999999999"), 0.0);
  EXPECT_FALSE(wholeInRange(std::numeric_limits<double>::infinity(), 0, 501));
}

TEST(FieldNumber, RoundHalfEvenOnBothSidesOfZero) {
  // 1e15 + 0.5 is held exactly by a double, so it is a true half and goes to the even 1e15. The
  // comparison takes -0.0 and 0 as equal, so the sign of a rounded -0.5 is not looked at here.
  const std::pair<double, double> cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},      {-0.5, 0},         {-1.5, -2},
                                             {-2.5, -2}, {2.4999, 2}, {-2.5001, -3}, {1e15 + 0.5, 1e15}};
  for (auto [in, out] : cases) EXPECT_EQ(nearestWhole(in), out) << in;
}

TEST(VariantValue, KindsConvertAsTheReadersExpect) {
  Variant empty;
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_EQ(empty.toDouble(), 0.0);
  EXPECT_EQ(empty.toText(), "");

  Variant text = Variant::fromText(" 12.5x");
  EXPECT_EQ(text.toDouble(), 12.5);
  // The 12.5 read from the text is a half between 12 and 13, and 12 is even.
  EXPECT_EQ(text.toWhole(), 12);
  EXPECT_EQ(text.toText(), " 12.5x");

  Variant number = Variant::fromNumber(13.5);
  EXPECT_EQ(number.toWhole(), 14);
  EXPECT_EQ(number.toText(), "13.5");
  EXPECT_EQ(Variant::fromNumber(201).toText(), "201");

  EXPECT_NE(Variant::fromText(""), Variant());  // an empty text is not an empty value
  EXPECT_NE(Variant::fromText("3"), Variant::fromNumber(3));
}

}  // namespace
}  // namespace kv
