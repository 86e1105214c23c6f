/*
 * Lengthens the files of a saved set to the record counts that follow from the sizes in DI.txt and
 * B.txt, so those sizes must be written first.
 */
#include "support/saved_sizes.h"

#include <algorithm>

#include "records/general_files.h"

namespace kv::test {

void padSavedSet(WorkingFiles& wf) {
  const SavedSizes s = readSavedSizes(wf);
  const long instructors = s.instructors;
  const struct {
    WorkingFile file;
    long records;
  } needs[] = {
      {WorkingFile::DI, 50 + instructors},
      {WorkingFile::B, std::max(5L, instructors)},
      {WorkingFile::N, std::max(s.instructorRecords, s.classes)},
      {WorkingFile::L, s.grid(WorkingFile::L).recordCount()},
      {WorkingFile::V, s.morningClasses > 0 ? s.grid(WorkingFile::V).recordCount() : 0},
      {WorkingFile::W, s.otherClasses > 0 ? s.grid(WorkingFile::W).recordCount() : 0},
      {WorkingFile::X, s.hours(Shift::Morning).recordCount()},
      {WorkingFile::Y, s.hours(Shift::Afternoon).recordCount()},
  };
  for (const auto& n : needs) {
    if (n.records == 0 || wf.recordCount(n.file) >= n.records) continue;
    if (workingFileInfo(n.file).recordLength == tipcelule::length) {
      // The record put lies past the present end, so no existing record is overwritten.
      wf.put(n.file, n.records, tipcelule());
    } else {
      // This put writes from the shared buffers, and writeSavedSizes leaves its last class count
      // in recb.
      wf.recdi.clear();
      wf.recb.clear();
      wf.recn.clear();
      wf.put(n.file, n.records);
    }
  }
}

}  // namespace kv::test
