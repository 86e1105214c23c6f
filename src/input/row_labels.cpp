/*
 * Makes the twenty row captions, either counted on from the planner's answer or as the opening 1
 * to 20.
 */
#include "input/row_labels.h"

#include <cmath>

#include "data/field_number.h"
#include "platform/print_item.h"

namespace kv {

namespace {

// A number as a label caption shows it: a fraction keeps its leading zero ("0.5").
std::string captionNumber(double value) {
  // numberText may leave out the zero before the point: ".5" becomes "0.5", and "-.5" becomes
  // "-0.5".
  std::string t = numberText(value);
  if (t.rfind(".", 0) == 0) return "0" + t;
  if (t.rfind("-.", 0) == 0) return "-0" + t.substr(1);
  return t;
}

}  // namespace

std::optional<std::array<std::string, kRowLabels>> rowLabels(const std::string& answer) {
  const double first = numericValue(answer);
  if (first == 0 || !std::isfinite(first)) return std::nullopt;
  std::array<std::string, kRowLabels> labels;
  labels[0] = answer;
  // For the answer "12" the captions run from "12" to "31", which is 12 + 19.
  for (int i = 1; i < kRowLabels; ++i) labels[i] = captionNumber(first + i);
  return labels;
}

std::array<std::string, kRowLabels> initialRowLabels() {
  std::array<std::string, kRowLabels> labels;
  for (int i = 0; i < kRowLabels; ++i) labels[i] = std::to_string(i + 1);
  return labels;
}

}  // namespace kv
