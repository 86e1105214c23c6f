#include <string>

#include "repair/repair_engine.h"

namespace kv {

std::string textcamp(std::string_view tag, int value) {
  return (std::string(tag) + std::to_string(value)).substr(0, 5);
}

void RepairEngine::takeOut() {
  RepairState& s = state_;
  // A hour still out from an earlier choice goes back first, so the one kept is the saved one.
  putBack();
  s.scoasa = liftHour(grids_, g_, s.instructoranaliza, s.pozitiealeasa, s.colectivcautare);
}

void RepairEngine::putBack() { restoreHour(grids_, state_.scoasa, state_.colectivcautare); }

int RepairEngine::search() {
  RepairState& s = state_;
  const int a = s.instructoranaliza, p = s.pozitiealeasa;
  findPartners(grids_, map_, g_, a, p, s.colectivcautare, s.parteneri);
  // Whoever an exchange brings onto an extension row must be accepted there.
  const bool targetOnExtension = g_.onExtensionRow(p);
  const bool aAccepted = acceptedInExtendedZone(a);
  listCandidates(map_, g_, s.parteneri, a, s.colectivcautare, s.tabelschimb, [&](int partner, int pz) {
    if (targetOnExtension && !acceptedInExtendedZone(partner)) return false;
    return !(g_.onExtensionRow(pz) && !aAccepted);
  });
  flagCandidates();
  // With nothing to offer, the reduce window's hour goes back at once.
  if (s.tabelschimb.count == 0) putBack();
  return s.tabelschimb.count;
}

void RepairEngine::flagCandidates() {
  RepairState& s = state_;
  const FlagContext ctx{program_.data, g_, grids_, conditions_, groups_, s.colectivcautare};
  for (int i = 1; i <= s.tabelschimb.count; ++i)
    flagCandidate(ctx, s.instructoranaliza, s.pozitiealeasa, s.tabelschimb.rows[static_cast<std::size_t>(i)]);
}

TableOutcome RepairEngine::buildTable(int resumeRow) {
  RepairState& s = state_;
  // The extension rows are guarded by the search; only the reduce window gives a flagged table up.
  const PartnerTableRules rules{false, mode_ == RepairMode::Reduce && case_.complying};
  const TableOutcome out = buildPartnerTable(s.tabelschimb, g_, rules, s.instructornivel1, s.randuri);
  for (int r = s.randuri.nrranduri + 1; r <= kMaxCandidates; ++r) s.randuri.rows[static_cast<std::size_t>(r)] = {};
  s.randcurent = resumeRow > 0 && s.randuri.nrranduri > 0 ? resumeRow + 1 : 1;
  return out;
}

int RepairEngine::stepUp(int saltrand) {
  RepairState& s = state_;
  const PartnerTable& t = s.randuri;
  const int n = t.nrranduri;
  int r = s.randcurent - 1 + saltrand;
  if (r < 1 || r > n) r = n;
  if (case_.complying) {
    while (r >= 1 && t.rows[static_cast<std::size_t>(r)].mark == 1) {
      // Round from the first row to the last while some row has no flag.
      if (--r == 0 && t.randuriblocate < n) r = n;
    }
  }
  s.randcurent = r;
  return r;
}

int RepairEngine::stepDown() {
  RepairState& s = state_;
  const PartnerTable& t = s.randuri;
  const int n = t.nrranduri;
  int r = s.randcurent + 1;
  if (r > n || r < 1) r = 1;
  if (case_.complying) {
    while (r <= n && t.rows[static_cast<std::size_t>(r)].mark == 1) {
      if (++r == n + 1 && t.randuriblocate < n) r = 1;
    }
  }
  s.randcurent = r;
  return r;
}

bool RepairEngine::loadCase(int row) {
  RepairState& s = state_;
  const bool inside = row >= 1 && row <= s.randuri.nrranduri;
  const Candidate& c = s.randuri.rows[static_cast<std::size_t>(inside ? row : 0)];
  s.cazci = inside ? c.ci : 0;
  s.cazpz = inside ? c.pz : 0;
  return inside;
}

void RepairEngine::startLevelTwo() {
  RepairState& s = state_;
  s.instructornivel1 = s.instructoranaliza;
  s.partenernivel1 = s.cazci;
  s.pozitienivel1 = s.cazpz;
  if (mode_ == RepairMode::Reduce) s.pozitiealeasanivel1 = s.pozitiealeasa;
  s.instructoranaliza = s.cazci;
  s.nivelcautare = 1;
}

void RepairEngine::resumeLevelOne() {
  RepairState& s = state_;
  s.instructoranaliza = s.instructornivel1;
  if (mode_ == RepairMode::Reduce) s.pozitiealeasa = s.pozitiealeasanivel1;
  leaveLevelTwo();
}

void RepairEngine::leaveLevelTwo() {
  state_.nivelcautare = 0;
  state_.instructornivel1 = 0;
}

}  // namespace kv
