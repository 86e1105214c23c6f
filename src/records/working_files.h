#pragma once
// The working files of the data folder, through which the steps hand the saved timetable to each
// other, and the record buffers every read and write of them goes through.
//
// An engine makes one WorkingFiles for its run: it holds the buffers, the matrix of unplaced
// hours and the file numbers of its openings. Nothing in a buffer is relied on from one step to
// the next. A failed opening or write throws WorkingFileError, so no step goes on as if it had
// saved.

#include <array>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/program.h"
#include "records/cell_procedures.h"
#include "records/record_types.h"

namespace kv {

enum class WorkingFile { DI, B, nep, N, L, V, W, X, Y, A, c, ipze };
inline constexpr int kWorkingFileCount = 12;

struct WorkingFileInfo {
  const char* name;  // the one spelling used in the data folder
  int recordLength;
};
const WorkingFileInfo& workingFileInfo(WorkingFile f);
std::filesystem::path workingFilePath(const std::filesystem::path& folder, WorkingFile f);

// A working file could not be opened or written, or data could not be stored in its layout.
class RecordsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class WorkingFileError : public RecordsError {
 public:
  using RecordsError::RecordsError;
};

class WorkingFilesSnapshot;

class WorkingFiles {
 public:
  explicit WorkingFiles(Program& program);
  Program& program() { return program_; }

  // From now on the files of the snapshot are read as the snapshot holds them, not from the disk:
  // a window that read the timetable once, under the folder's lock, keeps reading that one set to
  // its end, whatever another window or program saves meanwhile. The inventory of variants, which
  // no snapshot holds, is read from the disk. A file read so is never written through this object.
  void readAsOf(const WorkingFilesSnapshot& read);

  // Opens the file under a new file number, which later reads and writes of this object use.
  // Creates a missing file empty, never empties one. Throws WorkingFileError.
  int open(WorkingFile f);
  // The file number this object reads and writes the file through; 0 when it has none open.
  // An opening that was closed since (by a close of all files, say) no longer counts.
  int number(WorkingFile f) const;
  void close(WorkingFile f);
  // Closes every opening of this object; the program's other openings stay.
  void closeOwn();
  // Closes every open file of the program, as the phases do at the end of a save.
  void closeAll();

  // Reads record r into the file's buffer: a record beyond the end reads as blanks. Opens the
  // file first when this object has no opening of it.
  void get(WorkingFile f, long r);
  // Writes the file's buffer as record r. Throws WorkingFileError.
  void put(WorkingFile f, long r);
  // The same through a record of the caller's (A.txt has no buffer of its own).
  void get(WorkingFile f, long r, tipcelule& rec);
  void put(WorkingFile f, long r, const tipcelule& rec);
  // Whole records the file holds.
  long recordCount(WorkingFile f);

  // The program-wide record buffers.
  tipdi recdi;
  tipb recb;
  tipb recnep;
  tipn recn;
  tipcelule recl;
  tipcelule recv;
  tipcelule recw;
  tipcelule recx;
  tipcelule recy;
  tipc recc;
  tipipze recipze;

  // Hours not placed of the shift under work, by instructor and class of the shift.
  UnplacedMatrix tabelneprogramari = makeUnplacedMatrix("tabelneprogramari");

  // Field readers: field 1..20 of the buffer into the result; another field number leaves it.
  void citirel(int c222, double& V2) const { readCellField(recl, c222, V2); }
  void citirel3(int c222, double& V2) const { readCellField(recl, c222, V2); }
  void citirev(int c222, double& V2) const { readCellField(recv, c222, V2); }
  void citirew(int c222, double& V2) const { readCellField(recw, c222, V2); }
  void citirex1(int c222, double& V3) const { readCellField(recx, c222, V3); }
  void citirey1(int c222, double& V3) const { readCellField(recy, c222, V3); }
  void citirex2(int c2ab, double& V3) const { readCellField(recx, c2ab, V3); }
  void citirey2(int c2ab, double& V3) const { readCellField(recy, c2ab, V3); }
  // Result-first field readers.
  void citirex3(double& V3, int c222) const { readCellField(recx, c222, V3); }
  void citirey3(double& V3, int c222) const { readCellField(recy, c222, V3); }
  // Matrix loaders: class column 1..80 of the shift into tabelneprogramari(a5, d).
  void citirex(int a5, int d) { loadCellIntoMatrix(recx, tabelneprogramari, a5, d); }
  void citirey(int a5, int d) { loadCellIntoMatrix(recy, tabelneprogramari, a5, d); }
  // The same into the resolution's own matrix of the instructor under analysis.
  void citirex2(int F4, int d, UnplacedMatrix& neprinstructor) const {
    loadCellIntoMatrix(recx, neprinstructor, F4, d);
  }
  void citirey2(int F4, int d, UnplacedMatrix& neprinstructor) const {
    loadCellIntoMatrix(recy, neprinstructor, F4, d);
  }
  // Field writers: column 1..120, the text or the decimal text of the number.
  void scrierel(int c24, double c25) { writeCellField(recl, c24, c25); }
  void scrierel(int c24, std::string_view c25) { writeCellField(recl, c24, c25); }
  void scrierel1(int c24, double c25) { writeCellField(recl, c24, c25); }
  void scrierel1(int c24, std::string_view c25) { writeCellField(recl, c24, c25); }
  void scrierev(int c24, double c25) { writeCellField(recv, c24, c25); }
  void scrierev(int c24, std::string_view c25) { writeCellField(recv, c24, c25); }
  void scrierew(int c24, double c25) { writeCellField(recw, c24, c25); }
  void scrierew(int c24, std::string_view c25) { writeCellField(recw, c24, c25); }
  void scrierex(int c24, double c25) { writeCellField(recx, c24, c25); }
  void scrierex(int c24, std::string_view c25) { writeCellField(recx, c24, c25); }
  void scrierey(int c24, double c25) { writeCellField(recy, c24, c25); }
  void scrierey(int c24, std::string_view c25) { writeCellField(recy, c24, c25); }

 private:
  struct Opening {
    int number = 0;
    std::filesystem::path path;
  };
  RecordFile& file(WorkingFile f);
  std::string_view bufferBytes(WorkingFile f) const;
  void setBuffer(WorkingFile f, std::string_view bytes);
  void write(WorkingFile f, long r, std::string_view bytes);

  // The bytes of the file as the snapshot read holds them; none when it is read from the disk.
  const std::string* asRead(WorkingFile f) const;

  Program& program_;
  std::array<Opening, kWorkingFileCount> openings_{};
  std::shared_ptr<const WorkingFilesSnapshot> asRead_;
};

}  // namespace kv
