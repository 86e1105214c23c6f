#pragma once
// The state code that selects the route of the loading chain and the processing window, and
// the program-wide flags that steer the phases; all 16-bit and 0 at program start.

#include <cstdint>

namespace kv {

struct ControlState {
  std::int16_t stare = 0;
  std::int16_t comasarefaze = 0;
  std::int16_t comasareinlant = 0;
  std::int16_t faza1salvata = 0;
  std::int16_t continuarefaza = 0;
  std::int16_t pascomasare = 0;
  std::int16_t faza2terminata = 0;
  std::int16_t startcomasare = 0;
  std::int16_t nepcitit = 0;
  // 1 when a pass of the merged options run found no general data; the run's start window
  // prints its warning and clears it.
  std::int16_t atentiedategenerale = 0;
  // The display case 1..12 the display menu hands to the display window.
  std::int16_t modafisare = 0;

  // Passes of the loading chain begun so far in this run. A pass that sees this change while a
  // window it opened was running knows a nested pass took over, and stops its own tests.
  std::int32_t loadingPasses = 0;
};

// The values of `stare`. Those with a route are stored right before the first loading window
// opens; the others only drive the relay of the options editors and the merged execution.
inline constexpr std::int16_t starerepaus = 0;
inline constexpr std::int16_t starefaza1 = 1;
inline constexpr std::int16_t starefaza2 = 2;
inline constexpr std::int16_t stareferestre = 3;
inline constexpr std::int16_t stareneprogramari = 4;
inline constexpr std::int16_t stareoptiuni = 7;
inline constexpr std::int16_t stareafisare = 8;
inline constexpr std::int16_t starefaza4 = 11;
inline constexpr std::int16_t starefaza3 = 22;
inline constexpr std::int16_t starecupsiop = 33;
inline constexpr std::int16_t starecodidincupsiop = 34;
inline constexpr std::int16_t staregolire35 = 35;
inline constexpr std::int16_t starecupsiop35 = 36;
inline constexpr std::int16_t stareorelibere35 = 37;
inline constexpr std::int16_t starecodi35 = 38;
inline constexpr std::int16_t stareinapoicomasopt = 50;
inline constexpr std::int16_t stareinapoicupsiop = 61;
inline constexpr std::int16_t stareinapoiorelibere = 62;
inline constexpr std::int16_t stareinapoicodi = 63;
inline constexpr std::int16_t staregolireoptiuni = 64;
inline constexpr std::int16_t staregolirerezolvata = 65;
inline constexpr std::int16_t starecomasarecupsiop = 74;
inline constexpr std::int16_t starecomasarezonext = 75;
inline constexpr std::int16_t starecomasareorelibere = 76;
inline constexpr std::int16_t starecomasarereincarcare = 77;
inline constexpr std::int16_t starecomasaregata = 78;
inline constexpr std::int16_t starecomasarecodi = 79;
inline constexpr std::int16_t staretabelrepartizare = 100;
inline constexpr std::int16_t staretabelcuplaje = 101;
inline constexpr std::int16_t staretabeloptionale = 102;

// The continuation rule of the buttons that start phase I, phase IV or the unification: once a
// phase has saved in this run, the continuation flag is cleared; otherwise it is left alone.
inline void applyContinuationRule(ControlState& c) {
  if (c.faza1salvata == 1) c.continuarefaza = 0;
}

// The start of a unification of phases I, II and III: its flags set for the sequencer's first
// pass, which chooses `stare` itself.
inline void startUnification(ControlState& c) {
  c.comasarefaze = 1;
  c.pascomasare = 0;
  c.faza2terminata = 0;
  c.startcomasare = 0;
  c.nepcitit = 0;
  applyContinuationRule(c);
}

}  // namespace kv
