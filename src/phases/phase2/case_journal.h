#pragma once
// The journal of the exchange cases recorded for the hour under analysis, one row of 31 numbered
// columns per case, and the choice among them: the cases that break no rule and change the gaps
// by at most +3, those that remove the most gaps first, the one recorded first among equals.

#include <array>
#include <vector>

namespace kv {

inline constexpr int kJournalRows = 45000;
inline constexpr int kJournalColumns = 31;

// The marks of an evaluated case.
struct CaseMarks {
  int diferentaferestre = 0;
  int semnjonctiune = 0;
  int semnspatiere = 0;
  int semnorezi = 0;
  int semnferestrelungi = 0;
  int semnsaptamana = 0;
  int semnsuprapunere = 0;
  int semnconditii = 0;
  int semnferestre = 0;
};

// A row of jurnalcazuri; col[1..31] as the layout numbers them, col[0] unused.
struct JournalRow {
  std::array<int, kJournalColumns + 1> col{};
  int level() const { return col[2]; }
};

// Level I: A takes PZ from B, B takes the target P.
JournalRow firstLevelRow(int a, int p, int b, int pz, int cls, int tableRow, const CaseMarks& m);
// Level II: A (the first instructor) takes PZ1 from B, B takes PZ2 from C, C takes the target P.
// `targetI` and `rowI` are the level I target and table row that opened the search.
JournalRow secondLevelRow(int a, int b, int c, int p, int pz1, int pz2, int cls, int tableRow, int targetI, int rowI,
                          const CaseMarks& m);
// The same written into columns 2..31 of a row whose other columns are 0.
inline void writeSecondLevelRow(JournalRow& r, int a, int b, int c3, int p, int pz1, int pz2, int cls, int tableRow,
                                int targetI, int rowI, const CaseMarks& m) {
  auto& c = r.col;
  c[2] = 1;
  c[3] = b;
  c[4] = p;
  c[5] = c3;
  c[6] = pz2;
  c[7] = cls;
  c[8] = tableRow;
  c[9] = a;
  c[10] = targetI;
  c[11] = b;
  c[12] = pz1;
  c[13] = rowI;
  c[19] = m.diferentaferestre;
  c[20] = m.semnjonctiune;
  c[21] = m.semnspatiere;
  c[22] = m.semnorezi;
  c[23] = m.semnferestrelungi;
  c[25] = m.semnsaptamana;
  c[27] = m.semnsuprapunere;
  c[29] = m.semnconditii;
  c[31] = m.semnferestre;
}

class CaseJournal {
 public:
  // Forgets the cases: the journal holds those of one hour only.
  void clear() { rows_.clear(); }
  int count() const { return static_cast<int>(rows_.size()); }
  // Adds the row with the next row number in column 1; false (nothing added) when the journal
  // is full.
  bool record(JournalRow row);
  // A new row, 0 but for its number in column 1, to be written in place; null (nothing added)
  // when the journal is full.
  JournalRow* add();
  const JournalRow& row(int r) const { return rows_.at(static_cast<std::size_t>(r - 1)); }

  // The qualification test of a row at threshold t (-3..3).
  static bool qualifies(const JournalRow& row, int t);
  // The row chosen by trying t = -3..3 and within each the rows in order; 0 when none qualifies.
  int choose() const;

 private:
  std::vector<JournalRow> rows_;
};

}  // namespace kv
