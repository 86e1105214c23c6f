#include <string>

#include "exchange/position_map.h"
#include "phases/phase3/phase3_pass.h"

namespace kv {

bool Phase3Pass::touchesExtensionRow(int shiftPosition) const {
  const DayHour dh = shape().dayHour(shiftPosition);
  const int nroredi = shape().morningHours();
  if (shape().shift == Shift::Morning) return shape().extendedMorning() == 1 && dh.hour == nroredi + 1;
  return shape().extendedAfternoon() == 1 && shape().wholeDayRow(dh.hour) == nroredi;
}

void Phase3Pass::writeCell(int shiftPosition, int instructor, bool mark, Rgb markColour) {
  const int k = case_.clasatura;
  const DayHour dh = shape().dayHour(shiftPosition);
  grids_.grilaclase(dh.day, dh.hour, k) = static_cast<Integer>(instructor);
  if (mark) {
    screen_.setForeColor(markColour);
    markCell(shiftPosition, k);
  }
  writeLCell(wf_, shape(), dh.day, shape().wholeDayRow(dh.hour), wholeDayClass(), instructor);
}

void Phase3Pass::commit(const Candidate& row) {
  const bool second = case_.nivelcautare == 1;
  const int p = case_.pozitiemutata;
  const int pz = row.pz;
  const int pz1 = case_.tintainitiala;

  screen_.pset(1000, 8000);
  screen_.print({std::string(79, ' ')});

  if (touchesExtensionRow(p) || touchesExtensionRow(pz) || (second && touchesExtensionRow(pz1))) {
    // Nothing of an exchange on an extension row is written; a second level is left as well,
    // since taking it up again would meet the same row.
    if (second)
      endSecondLevel(false);
    else
      restore(false);
    return;
  }

  screen_.setFontSize(18);
  screen_.setFontSize(10);

  const int k = case_.clasatura;
  Array2<Integer>& map = grids_.hartainstructori;
  // The lifted hour is replaced by the exchange, not put back.
  case_.orasalvata.held = false;
  if (!second) {
    const int a = case_.instructormutat;
    const int b = row.ci;
    run_.map.applyFirstLevel(shape(), k, a, p, b, pz, true);
    writeShiftCell(wf_, shape(), p, k, b);
    writeShiftCell(wf_, shape(), pz, k, a);
    writeCell(p, b, true, Rgb{0, 250, 250});
    writeCell(pz, a, true, Rgb{250, 0, 250});
    map(p, b) = static_cast<Integer>(k);
    map(pz, a) = static_cast<Integer>(k);
    map(pz, b) = 0;
    map(p, a) = 0;
  } else {
    const int a = case_.instructorinitial;
    const int b = case_.instructormutat;
    const int c = row.ci;
    run_.map.applySecondLevel(shape(), k, a, b, c, pz1, pz, p, true);
    writeShiftCell(wf_, shape(), p, k, c);
    writeShiftCell(wf_, shape(), pz, k, b);
    writeShiftCell(wf_, shape(), pz1, k, a);
    writeCell(p, c, false, {});
    writeCell(pz, b, false, {});
    writeCell(pz1, a, false, {});
    map(p, c) = static_cast<Integer>(k);
    map(pz, b) = static_cast<Integer>(k);
    map(pz1, a) = static_cast<Integer>(k);
    map(pz1, b) = 0;
    map(pz, c) = 0;
    map(p, a) = 0;
    case_.nivelcautare = 0;
    case_.instructorinitial = 0;
    ++secondLevelCommits_;
  }
  ++commits_;
}

}  // namespace kv
