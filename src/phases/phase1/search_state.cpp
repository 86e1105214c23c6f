/*
 * Files the counters of search attempts and clears candidate lines, taking the day, attempt and
 * hour row from the state's own fields.
 */
#include "phases/phase1/search_state.h"

namespace kv {

void SearchState::salvarescor() {
  // Must run before incercarecurenta moves on, or the counts land under another attempt.
  scorore(incercarecurenta) = oreplasate;
  scorinstructori(incercarecurenta) = instructoriplasati;
  oreplasate = 0;
  instructoriplasati = 0;
}

void SearchState::stergerelinie() {
  liniecolective(zicurenta, incercarecurenta, oracurenta) = 0;
  linieinstructori(zicurenta, incercarecurenta, oracurenta) = 0;
}

void SearchState::clearLines() {
  liniecolective.fill(0);
  linieinstructori.fill(0);
}

void SearchState::reset() {
  zicurenta = 0;
  oracurenta = 0;
  incercarecurenta = 0;
  oreplasate = 0;
  instructoriplasati = 0;
  scorore.fill(0);
  scorinstructori.fill(0);
  clearLines();
}

}  // namespace kv
