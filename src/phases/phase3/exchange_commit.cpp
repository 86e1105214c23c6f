#include "exchange/exchange_commit.h"

#include <string>

#include "phases/phase3/phase3_pass.h"

namespace kv {

void Phase3Pass::commit(const Candidate& row) {
  const bool second = case_.nivelcautare == 1;
  const int p = case_.pozitiemutata;
  const int pz = row.pz;
  const int pz1 = case_.tintainitiala;

  screen_.pset(1000, 8000);
  screen_.print({std::string(79, ' ')});

  const ExchangeGeometry& g = shape();
  if (g.onExtensionRow(p) || g.onExtensionRow(pz) || (second && g.onExtensionRow(pz1))) {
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
  // The lifted hour is replaced by the exchange, not put back.
  case_.orasalvata.held = false;
  const Exchange x{.cls = k,
                   .target = p,
                   .moved = case_.instructormutat,
                   .partner = row.ci,
                   .pz = pz,
                   .second = second,
                   .first = second ? case_.instructorinitial : 0,
                   .pz1 = second ? pz1 : 0};
  writeExchange(wf_, g, x);
  applyExchange(grids_, run_.map, g, x, true);
  if (!second) {
    screen_.setForeColor(Rgb{0, 250, 250});
    markCell(p, k);
    screen_.setForeColor(Rgb{250, 0, 250});
    markCell(pz, k);
  } else {
    case_.nivelcautare = 0;
    case_.instructorinitial = 0;
    ++secondLevelCommits_;
  }
  ++commits_;
}

}  // namespace kv
