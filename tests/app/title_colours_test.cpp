/*
 * Checks the title's colour cycle by stepping one rotation through a full round and one tick
 * beyond, then calling clipire() on an unticked rotation.
 */
#include "app/title_colours.h"

#include <gtest/gtest.h>

#include <vector>

namespace kv {
namespace {

constexpr Rgb white{250, 250, 250}, yellow{250, 250, 50}, magenta{250, 50, 250}, cyan{50, 250, 250}, red{250, 50, 50},
    green{50, 250, 50}, blue{50, 50, 250};

TEST(TitleRotation, EachTickPaintsItsRowAndTheSeventhStartsOver) {
  struct Row {
    int tick;
    TitleColours colours;
    int counterAfter;
  };
  // From one row to the next the colours move one place right and the last wraps to the front;
  // counterAfter is tick modulo 7, so 7 gives 0 and 8 repeats row 1.
  const std::vector<Row> rows = {
      {1, {white, yellow, magenta, cyan, red, green, blue}, 1},
      {2, {blue, white, yellow, magenta, cyan, red, green}, 2},
      {3, {green, blue, white, yellow, magenta, cyan, red}, 3},
      {4, {red, green, blue, white, yellow, magenta, cyan}, 4},
      {5, {cyan, red, green, blue, white, yellow, magenta}, 5},
      {6, {magenta, cyan, red, green, blue, white, yellow}, 6},
      {7, {yellow, magenta, cyan, red, green, blue, white}, 0},
      {8, {white, yellow, magenta, cyan, red, green, blue}, 1},
  };
  // Shared by the rows, which must therefore stay in tick order; Row::tick only labels failures.
  TitleRotation rotation;
  EXPECT_EQ(rotation.counter(), 0);
  for (const Row& row : rows) {
    SCOPED_TRACE("tick " + std::to_string(row.tick));
    auto colours = rotation.tick();
    // Stops the test before an empty optional is dereferenced below.
    ASSERT_TRUE(colours.has_value());
    EXPECT_EQ(*colours, row.colours);
    EXPECT_EQ(rotation.counter(), row.counterAfter);
  }
}

TEST(TitleRotation, ClipireOutsideOneToSevenChangesNothing) {
  TitleRotation rotation;
  EXPECT_FALSE(rotation.clipire().has_value());  // counter 0, before the first tick
  EXPECT_EQ(rotation.counter(), 0);
}

}  // namespace
}  // namespace kv
