#pragma once
// The (partner, position) pairs of an exchange search's candidate list or of its table, for
// comparing with what a test expects.

#include <array>
#include <vector>

#include "exchange/partner_table.h"

namespace kv::test {

struct CandidatePair {
  int ci = 0;
  int pz = 0;
  bool operator==(const CandidatePair&) const = default;
};

// Rows 1..count of a list or a table, in their order.
inline std::vector<CandidatePair> pairsOf(const std::array<Candidate, kMaxCandidates + 1>& rows, int count) {
  std::vector<CandidatePair> out;
  for (int i = 1; i <= count; ++i)
    out.push_back({rows[static_cast<std::size_t>(i)].ci, rows[static_cast<std::size_t>(i)].pz});
  return out;
}
// Candidates 1..count of the list, in their order.
inline std::vector<CandidatePair> pairsOf(const CandidateList& list) { return pairsOf(list.rows, list.count); }
// Rows 1..nrranduri of the table, in their order.
inline std::vector<CandidatePair> pairsOf(const PartnerTable& table) { return pairsOf(table.rows, table.nrranduri); }

}  // namespace kv::test
