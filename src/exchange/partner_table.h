#pragma once
// The candidate list of an exchange search and the table of partners built from it, which the
// walks of phase II, phase III and the interactive repairs step through from the last row up.

#include <array>

#include "exchange/exchange_geometry.h"

namespace kv {

inline constexpr int kMaxCandidates = 200;

// The condition flags of a candidate: of the instructor under analysis (1) and of the partner (2).
enum CandidateFlag { M1, OF1, OL1, GI1, ZL1, M2, OF2, OL2, GI2, ZL2, kCandidateFlags };

struct Candidate {
  int ci = 0;  // partner instructor
  int pz = 0;  // shift position where the partner teaches the class
  std::array<int, kCandidateFlags> flags{};
  int mark = 0;  // 1 when a condition flag is raised
};

// listacandidati: candidates 1..count in the order the search found them.
struct CandidateList {
  std::array<Candidate, kMaxCandidates + 1> rows{};
  int count = 0;  // nrcandidati
  void clear() { count = 0; }
  // False (and nothing added) when the list is full.
  bool add(int ci, int pz) {
    if (count >= kMaxCandidates) return false;
    rows[++count] = Candidate{ci, pz, {}, 0};
    return true;
  }
};

// What differs between the runs that build a table.
struct PartnerTableRules {
  // Drop candidates on the extension rows (phase II); phase III guards them at its commit.
  bool dropExtensionRows = true;
  // The route complies with the conditions: a table whose every candidate is kept and flagged
  // is given up without a walk.
  bool complying = true;
};

// tabelschimb: rows 1..nrranduri, the kept candidates in the reverse order of the list. Rows above
// nrranduri keep what an earlier table left there.
struct PartnerTable {
  std::array<Candidate, kMaxCandidates + 1> rows{};
  int nrranduri = 0;
  int randuriblocate = 0;  // kept rows with one of OF1..ZL1, OF2..ZL2 raised
};

enum class TableOutcome { Walk, GiveUp };

// Builds the table from the list read from its last candidate to its first. `instructorinitial`
// is the first instructor of a second-level chain (0 at the first level): he is never his own
// second partner. Codes above the number of instructors are dropped.
TableOutcome buildPartnerTable(const CandidateList& list, const ExchangeGeometry& g, const PartnerTableRules& rules,
                               int instructorinitial, PartnerTable& table);

}  // namespace kv
