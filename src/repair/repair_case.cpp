#include "repair/repair_case.h"

namespace kv {

RepairCase decodeRepairCase(RepairMode mode, int value) {
  RepairCase c;
  c.typed = true;
  if (value < 1 || value > 8) return c;
  c.shift = value % 2 == 1 ? Shift::Morning : Shift::Afternoon;
  if (mode == RepairMode::Resolve) {
    c.complying = value <= 4;
    c.typed = value == 3 || value == 4 || value == 7 || value == 8;
  } else {
    c.complying = value == 1 || value == 2 || value == 5 || value == 6;
    c.typed = value <= 4;
  }
  return c;
}

namespace {
// The case each button of the reduce menu stores, by its caption: the automatic cases (5 to 8 in
// the reduce window's numbering) on the rows of the conditions first.
constexpr int kReduceCaseOfCaption[] = {5, 6, 1, 2, 7, 8, 3, 4};
}  // namespace

int caseOfCaption(RepairMode mode, int caption) {
  if (caption < 1 || caption > 8) return 0;
  return mode == RepairMode::Resolve ? caption : kReduceCaseOfCaption[caption - 1];
}

int caseCaption(RepairMode mode, int value) {
  for (int caption = 1; caption <= 8; ++caption)
    if (caseOfCaption(mode, caption) == value) return caption;
  return 0;
}

}  // namespace kv
