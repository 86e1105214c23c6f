#pragma once
// The (partner, position) pairs of an exchange search's candidate list or of its table, for
// comparing with what a test expects.

#include <vector>

#include "exchange/partner_table.h"

namespace kv::test {

struct CandidatePair {
  int ci = 0;
  int pz = 0;
  bool operator==(const CandidatePair&) const = default;
};

// Candidates 1..count of the list, in their order.
inline std::vector<CandidatePair> pairsOf(const CandidateList& list) {
  std::vector<CandidatePair> out;
  for (int i = 1; i <= list.count; ++i)
    out.push_back({list.rows[static_cast<std::size_t>(i)].ci, list.rows[static_cast<std::size_t>(i)].pz});
  return out;
}
// Rows 1..nrranduri of the table, in their order.
inline std::vector<CandidatePair> pairsOf(const PartnerTable& table) {
  std::vector<CandidatePair> out;
  for (int r = 1; r <= table.nrranduri; ++r)
    out.push_back({table.rows[static_cast<std::size_t>(r)].ci, table.rows[static_cast<std::size_t>(r)].pz});
  return out;
}

}  // namespace kv::test
