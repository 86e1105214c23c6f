#include "phases/phase2/case_journal.h"

#include <algorithm>

namespace kv {

JournalRow firstLevelRow(int a, int p, int b, int pz, int cls, int tableRow, const CaseMarks& m) {
  JournalRow r;
  auto& c = r.col;
  c[2] = 0;
  c[3] = a;
  c[4] = p;
  c[5] = b;
  c[6] = pz;
  c[7] = cls;
  c[8] = tableRow;
  c[14] = m.diferentaferestre;
  c[15] = m.semnjonctiune;
  c[16] = m.semnspatiere;
  c[17] = m.semnorezi;
  c[18] = m.semnferestrelungi;
  c[24] = m.semnsaptamana;
  c[26] = m.semnsuprapunere;
  c[28] = m.semnconditii;
  c[30] = m.semnferestre;
  return r;
}

JournalRow secondLevelRow(int a, int b, int c3, int p, int pz1, int pz2, int cls, int tableRow, int targetI, int rowI,
                          const CaseMarks& m) {
  JournalRow r;
  writeSecondLevelRow(r, a, b, c3, p, pz1, pz2, cls, tableRow, targetI, rowI, m);
  return r;
}

bool CaseJournal::record(JournalRow row) {
  JournalRow* added = add();
  if (!added) return false;
  // The assignment below replaces the whole row, so the number given by add() is carried over
  // first.
  row.col[1] = added->col[1];
  *added = row;
  return true;
}

JournalRow* CaseJournal::add() {
  if (count() >= kJournalRows) return nullptr;
  JournalRow& row = rows_.emplace_back();
  // The new row is already counted, so the first gets 1. The returned pointer holds only until the
  // next add() or clear().
  row.col[1] = count();
  return &row;
}

bool CaseJournal::qualifies(const JournalRow& row, int t) {
  const auto& c = row.col;
  if (c[2] == 0 && c[14] < t + 1 && c[15] == 0 && c[16] == 0 && c[17] == 0 && c[24] == 0 && c[26] == 0 && c[28] == 0 &&
      c[30] == 1 && c[18] == 1)
    return true;
  return c[2] == 1 && c[19] < t + 1 && c[20] == 0 && c[21] == 0 && c[22] == 0 && c[25] == 0 && c[27] == 0 &&
         c[29] == 0 && c[31] == 1 && c[23] == 1;
}

int CaseJournal::choose() const {
  // A row that qualifies at all qualifies from threshold max(difference, -3) on; the lowest
  // threshold wins, then the first row: one pass gives what trying t = -3..3 in turn gives.
  int best = 0, bestT = 4;
  for (int r = 1; r <= count(); ++r) {
    const JournalRow& row = rows_[static_cast<std::size_t>(r - 1)];
    const int t = std::max(row.level() == 0 ? row.col[14] : row.col[19], -3);
    // The strict comparison keeps the earlier row on a tie: differences -5 and then -3 both give t
    // = -3, and the first stays.
    if (t < bestT && qualifies(row, 3) && (row.level() == 0 || row.level() == 1)) {
      best = r;
      bestT = t;
    }
  }
  return best;
}

}  // namespace kv
