/*
 * Builds one row of title colours and steps through the seven rows.
 */
#include "app/title_colours.h"

namespace kv {

TitleColours titleRow(int k) {
  TitleColours row{};
  // Adding kTitleLetters lifts a negative remainder: j=1, k=3 gives -2, then 5.
  for (int j = 1; j <= kTitleLetters; ++j)
    row[j - 1] = titleColourCycle[((j - k) % kTitleLetters + kTitleLetters) % kTitleLetters];
  return row;
}

std::optional<TitleColours> TitleRotation::clipire() {
  if (counter_ < 1 || counter_ > kTitleLetters) return std::nullopt;
  const int k = counter_;
  if (k == kTitleLetters) counter_ = 0;
  return titleRow(k);
}

}  // namespace kv
