#pragma once
// A data folder whose DI.txt and B.txt hold the sizes a test gives and whose other files are as
// short as the test leaves them, with the geometry of a run and the write of a single cell.

#include "exchange/exchange_geometry.h"
#include "support/hand_timetable.h"

namespace kv::test {

using Sizes = HandSizes;

class ExchangeFolder : public HandTimetable {
 public:
  explicit ExchangeFolder(const Sizes& s) : HandTimetable(s, false) {}
  ExchangeGeometry geometry(Shift shift) { return makeExchangeGeometry(readSavedSizes(wf()), shift); }
  // One cell of a timetable file, record and field given.
  void cell(WorkingFile f, long record, int field, int code) {
    tipcelule rec;
    wf().get(f, record, rec);
    rec.setNumber(field, code);
    wf().put(f, record, rec);
  }
};

}  // namespace kv::test
