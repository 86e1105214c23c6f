#pragma once
// The rotating colours of the seven title letters on the cover.

#include <array>
#include <optional>

#include "platform/screen.h"

namespace kv {

inline constexpr int kTitleLetters = 7;
using TitleColours = std::array<Rgb, kTitleLetters>;

// White, yellow, magenta, cyan, red, green, blue.
inline constexpr TitleColours titleColourCycle = {Rgb{250, 250, 250}, Rgb{250, 250, 50}, Rgb{250, 50, 250},
                                                  Rgb{50, 250, 250},  Rgb{250, 50, 50},  Rgb{50, 250, 50},
                                                  Rgb{50, 50, 250}};

// Row k (1 to 7): letter j takes colour (j - k) mod 7, so each row moves the pattern one letter
// to the right.
TitleColours titleRow(int k);

// The cover's tick counter and `CLIPIRE`.
class TitleRotation {
 public:
  // A timer tick: adds 1 to the counter, then `CLIPIRE`.
  std::optional<TitleColours> tick() {
    ++counter_;
    return clipire();
  }
  // Colours of the row the counter names (row 7 also returns the counter to 0); nothing for any
  // other value.
  std::optional<TitleColours> clipire();
  int counter() const { return counter_; }

 private:
  int counter_ = 0;
};

}  // namespace kv
