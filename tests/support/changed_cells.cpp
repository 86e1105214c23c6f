/*
 * Compares the working files of two data folders and names each field whose bytes differ. Files
 * that are equal as a whole are passed over; the others are cut into records of fixed length, and
 * each differing record is cut into fields by the widths of its record type.
 */
#include "support/changed_cells.h"

#include <algorithm>

#include "records/record_types.h"
#include "records/working_files.h"
#include "support/file_digests.h"

namespace kv::test {

namespace fs = std::filesystem;

namespace {

// The field widths of a working file's records.
template <class Record>
std::vector<int> widthsOf() {
  // Record types number their fields from 1, while the vector counts from 0.
  std::vector<int> w;
  for (int f = 1; f <= Record::fieldCount; ++f) w.push_back(Record::width(f));
  return w;
}

std::vector<int> fieldWidths(WorkingFile f) {
  switch (f) {
    case WorkingFile::DI:
      return widthsOf<tipdi>();
    case WorkingFile::B:
    case WorkingFile::nep:
      return widthsOf<tipb>();
    case WorkingFile::N:
      return widthsOf<tipn>();
    case WorkingFile::c:
      return widthsOf<tipc>();
    case WorkingFile::ipze:
      return widthsOf<tipipze>();
    default:
      return widthsOf<tipcelule>();
  }
}

// The bytes of record r (from 1) of a file, blanks where the file is shorter.
std::string recordOf(const std::string& bytes, long r, int length) {
  // For length 10, record 3 starts at byte 20; in a file of 25 bytes it gets five bytes and then
  // five blanks.
  const std::size_t at = static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(length);
  std::string out(static_cast<std::size_t>(length), ' ');
  for (std::size_t i = 0; i < out.size() && at + i < bytes.size(); ++i) out[i] = bytes[at + i];
  return out;
}

}  // namespace

std::vector<ChangedCell> changedCells(const fs::path& before, const fs::path& after) {
  std::vector<ChangedCell> out;
  for (int i = 0; i < kWorkingFileCount; ++i) {
    const WorkingFile f = static_cast<WorkingFile>(i);
    const WorkingFileInfo& info = workingFileInfo(f);
    const std::string a = bytesOfFile(before / info.name), b = bytesOfFile(after / info.name);
    if (a == b) continue;
    const int length = info.recordLength;
    // Rounded up so that a partial last record counts: 25 bytes at length 10 give (25 + 9) / 10 =
    // 3 records. The longer file decides, so records that only one folder has are compared too.
    const long records = static_cast<long>((std::max(a.size(), b.size()) + length - 1) / length);
    const std::vector<int> widths = fieldWidths(f);
    for (long r = 1; r <= records; ++r) {
      const std::string ra = recordOf(a, r, length), rb = recordOf(b, r, length);
      // A record missing on one side and all blanks on the other is equal here and gives no cell.
      if (ra == rb) continue;
      std::size_t at = 0;
      // The widths follow one another from the record's first byte and must not add up to more
      // than its length. A difference in bytes past the last field is not reported.
      for (std::size_t k = 0; k < widths.size(); ++k) {
        const std::size_t w = static_cast<std::size_t>(widths[k]);
        if (ra.compare(at, w, rb, at, w) != 0)
          out.push_back({info.name, r, static_cast<int>(k) + 1, ra.substr(at, w), rb.substr(at, w)});
        at += w;
      }
    }
  }
  return out;
}

std::vector<std::string> cellNames(const std::vector<ChangedCell>& cells) {
  std::vector<std::string> out;
  for (const ChangedCell& c : cells)
    out.push_back(c.file + " " + std::to_string(c.record) + " " + std::to_string(c.field));
  return out;
}

}  // namespace kv::test
