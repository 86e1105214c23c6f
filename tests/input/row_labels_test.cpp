/*
 * Checks how a typed answer labels the rows: the first label keeps the answer's text, the others
 * count on from its number, and an answer worth zero gives no labels.
 */
#include "input/row_labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv {
namespace {

TEST(RowLabels, FirstLabelAsTypedTheOthersCountOnFromItsValue) {
  struct Case {
    std::string answer;
    std::string first, second, last;
  };
  // The last of the twenty labels is the value plus 19: "12" ends at 31, and "&H10", hexadecimal
  // for 16, goes on with 17 and ends at 35.
  const std::vector<Case> cases = {
      {"12", "12", "13", "31"},   {" 12", " 12", "13", "31"},    {"12abc", "12abc", "13", "31"},
      {"1 2", "1 2", "13", "31"},  // blanks inside a number are skipped
      {"-3", "-3", "-2", "16"},   {"0.5", "0.5", "1.5", "19.5"}, {"&H10", "&H10", "17", "35"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("answer \"" + c.answer + "\"");
    auto labels = rowLabels(c.answer);
    ASSERT_TRUE(labels.has_value());
    EXPECT_EQ((*labels)[0], c.first);
    EXPECT_EQ((*labels)[1], c.second);
    EXPECT_EQ((*labels)[kRowLabels - 1], c.last);
  }
}

TEST(RowLabels, AnswersReadingAsZeroAreAskedAgain) {
  // "0abc" reads as its leading 0, and "1e999", too large for a double, is refused like a zero.
  for (const std::string answer : {"", "0", "abc", " ", "0abc", "-0", "1e999"}) {
    SCOPED_TRACE("answer \"" + answer + "\"");
    EXPECT_FALSE(rowLabels(answer).has_value());
  }
}

TEST(RowLabels, TheWindowOpensWithOneToTwenty) {
  auto labels = initialRowLabels();
  EXPECT_EQ(labels.front(), "1");
  EXPECT_EQ(labels[9], "10");
  EXPECT_EQ(labels.back(), "20");
}

}  // namespace
}  // namespace kv
