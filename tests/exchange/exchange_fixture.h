#pragma once
// A data folder whose DI.txt and B.txt hold the sizes a test gives, with helpers that write
// single cells of the timetable files.

#include <filesystem>

#include "data/program.h"
#include "exchange/exchange_geometry.h"
#include "records/working_files.h"
#include "support/saved_sizes.h"
#include "support/temp_folder.h"

namespace kv::test {

struct Sizes {
  int days = 5, morningHours = 6, afternoonHours = 6;
  int morningClasses = 2, afternoonClasses = 2, instructors = 10;
  int extendedMorning = 0, extendedAfternoon = 0;
};

class ExchangeFolder {
 public:
  explicit ExchangeFolder(const Sizes& s) : wf_(program_) {
    program_.folder = temp_.path();
    writeSavedSizes(wf_, s);
  }
  WorkingFiles& wf() { return wf_; }
  Program& program() { return program_; }
  ExchangeGeometry geometry(Shift shift) { return makeExchangeGeometry(readSavedSizes(wf_), shift); }
  // One cell of a timetable file, record and field given.
  void cell(WorkingFile f, long record, int field, int code) {
    tipcelule rec;
    wf_.get(f, record, rec);
    rec.setNumber(field, code);
    wf_.put(f, record, rec);
  }

 private:
  TempFolder temp_;
  Program program_;
  WorkingFiles wf_;
};

}  // namespace kv::test
