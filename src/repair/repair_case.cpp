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

int caseCaption(RepairMode mode, int value) {
  if (value < 1 || value > 8) return 0;
  if (mode == RepairMode::Resolve) return value;
  static constexpr int kReduceCaptions[] = {3, 4, 7, 8, 1, 2, 5, 6};
  return kReduceCaptions[value - 1];
}

}  // namespace kv
