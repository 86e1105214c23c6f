/*
 * Gives the program's working files as numbered records, each file with its own record length and,
 * except A.txt, its own buffer. A get fills the buffer and a put writes it out, opening the file
 * on first use; the opened numbers are kept per file and checked again before each use. Once
 * readAsOf has set a snapshot, the files it holds are read from its bytes instead of the disk, and
 * writing them is refused. Failures of opening and writing are thrown as WorkingFileError.
 */
#include "records/working_files.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "records/working_files_step.h"

namespace kv {

namespace {

// Indexed by the value of WorkingFile, so the order here must be that of the enumeration: a row
// out of place would open another file with the wrong record length.
constexpr std::array<WorkingFileInfo, kWorkingFileCount> kFiles = {{
    {"DI.txt", tipdi::length},
    {"B.txt", tipb::length},
    {"nep.txt", tipb::length},
    {"N.txt", tipn::length},
    {"L.txt", tipcelule::length},
    {"V.txt", tipcelule::length},
    {"W.txt", tipcelule::length},
    {"X.txt", tipcelule::length},
    {"Y.txt", tipcelule::length},
    {"A.txt", tipcelule::length},
    {"c.txt", tipc::length},
    {"ipze.txt", tipipze::length},
}};

std::size_t slot(WorkingFile f) { return static_cast<std::size_t>(f); }

// Record r of a file's bytes as a read of the file gives it: blanks beyond its end.
std::string recordOf(const std::string& bytes, long r, int length) {
  std::string out(static_cast<std::size_t>(length), ' ');
  if (r < 1) return out;
  const auto at = static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(length);
  // With records of 80 bytes, record 3 starts at byte 160; from a file of 200 bytes it gets the
  // last 40, and its other 40 stay blank. A start at or past the end leaves the record all blank.
  if (at < bytes.size()) bytes.copy(out.data(), std::min(out.size(), bytes.size() - at), at);
  return out;
}

}  // namespace

const WorkingFileInfo& workingFileInfo(WorkingFile f) { return kFiles[slot(f)]; }

std::filesystem::path workingFilePath(const std::filesystem::path& folder, WorkingFile f) {
  return folder / workingFileInfo(f).name;
}

WorkingFiles::WorkingFiles(Program& program) : program_(program) {}

// Keeps a copy of its own, so the caller's snapshot may go or change afterwards.
void WorkingFiles::readAsOf(const WorkingFilesSnapshot& read) {
  asRead_ = std::make_shared<const WorkingFilesSnapshot>(read);
}

// Null sends the caller to the file on disk.
const std::string* WorkingFiles::asRead(WorkingFile f) const { return asRead_ ? asRead_->bytesOf(f) : nullptr; }

int WorkingFiles::open(WorkingFile f) {
  const WorkingFileInfo& info = workingFileInfo(f);
  std::filesystem::path path = workingFilePath(program_.folder, f);
  int n = program_.files.open(path, info.recordLength);
  if (n == 0) {
    std::error_code ec;
    // A file that is not there yet fails for its folder: name the folder. One that cannot be
    // looked at is not missing: the opening's own error tells why.
    if (!std::filesystem::exists(path, ec) && !ec) {
      const std::string created = "The working file " + std::string(info.name) +
                                  " cannot be created: the data folder " + program_.folder.string();
      const std::filesystem::file_status folder = std::filesystem::status(program_.folder, ec);
      // The status call can set ec for a folder that is simply absent too; that case is let
      // through to the next test, which reports it as missing.
      if (ec && folder.type() != std::filesystem::file_type::not_found)
        throw WorkingFileError(created + " cannot be looked at: " + ec.message() + ".");
      if (!std::filesystem::is_directory(folder)) throw WorkingFileError(created + " is missing.");
      // Creating a file in a folder needs both the write and the search permission on it.
      if (::access(program_.folder.c_str(), W_OK | X_OK) != 0)
        throw WorkingFileError(created + " cannot be written (" + std::strerror(errno) + ").");
    }
    // Reached when the file exists, when it could not be looked at, or when its folder shows
    // nothing wrong.
    throw WorkingFileError("The working file " + std::string(info.name) +
                           " cannot be opened: " + program_.files.lastError());
  }
  // The path is kept beside the number because number() needs it to recognise the opening later.
  openings_[slot(f)] = {n, path};
  return n;
}

// Gives 0 when the file has no opening that still stands, which makes file() open it anew. This
// happens when the number was closed through program_.files directly, not through close().
int WorkingFiles::number(WorkingFile f) const {
  const Opening& o = openings_[slot(f)];
  if (o.number == 0 || !program_.files.isOpen(o.number)) return 0;
  // A number closed and taken again by another opening is not ours any more.
  if (program_.files.file(o.number).path().native() != o.path.native()) return 0;
  return o.number;
}

// Goes through number(), so a number that now belongs to another path is not closed. The slot is
// cleared in either case.
void WorkingFiles::close(WorkingFile f) {
  if (int n = number(f)) program_.files.close(n);
  openings_[slot(f)] = {};
}

void WorkingFiles::closeOwn() {
  for (int i = 0; i < kWorkingFileCount; ++i) close(static_cast<WorkingFile>(i));
}

// Unlike closeOwn, this also closes what other code opened through program_.files.
void WorkingFiles::closeAll() {
  program_.files.closeAll();
  openings_.fill({});
}

RecordFile& WorkingFiles::file(WorkingFile f) {
  int n = number(f);
  if (n == 0) n = open(f);
  return program_.files.file(n);
}

// The switch has no default, and A.txt falls out of it to the throw below.
std::string_view WorkingFiles::bufferBytes(WorkingFile f) const {
  switch (f) {
    case WorkingFile::DI:
      return recdi.bytes();
    case WorkingFile::B:
      return recb.bytes();
    case WorkingFile::nep:
      return recnep.bytes();
    case WorkingFile::N:
      return recn.bytes();
    case WorkingFile::L:
      return recl.bytes();
    case WorkingFile::V:
      return recv.bytes();
    case WorkingFile::W:
      return recw.bytes();
    case WorkingFile::X:
      return recx.bytes();
    case WorkingFile::Y:
      return recy.bytes();
    case WorkingFile::c:
      return recc.bytes();
    case WorkingFile::ipze:
      return recipze.bytes();
    case WorkingFile::A:
      break;
  }
  throw std::logic_error("A.txt has no record buffer: it is written through the save record");
}

void WorkingFiles::setBuffer(WorkingFile f, std::string_view bytes) {
  switch (f) {
    case WorkingFile::DI:
      recdi.assign(bytes);
      return;
    case WorkingFile::B:
      recb.assign(bytes);
      return;
    case WorkingFile::nep:
      recnep.assign(bytes);
      return;
    case WorkingFile::N:
      recn.assign(bytes);
      return;
    case WorkingFile::L:
      recl.assign(bytes);
      return;
    case WorkingFile::V:
      recv.assign(bytes);
      return;
    case WorkingFile::W:
      recw.assign(bytes);
      return;
    case WorkingFile::X:
      recx.assign(bytes);
      return;
    case WorkingFile::Y:
      recy.assign(bytes);
      return;
    case WorkingFile::c:
      recc.assign(bytes);
      return;
    case WorkingFile::ipze:
      recipze.assign(bytes);
      return;
    case WorkingFile::A:
      break;
  }
  throw std::logic_error("A.txt has no record buffer: it is read through a record of the caller's");
}

// Both forms of put end here, so the refusal for a file read from the snapshot holds for each of
// them, and comes before the file is opened.
void WorkingFiles::write(WorkingFile f, long r, std::string_view bytes) {
  if (asRead(f))
    throw std::logic_error(std::string(workingFileInfo(f).name) + " is read as a window read it: it is not written");
  RecordFile& rf = file(f);
  if (!rf.put(r, bytes))
    throw WorkingFileError("The working file " + std::string(workingFileInfo(f).name) + " cannot be written (record " +
                           std::to_string(r) + "): " + rf.error());
}

void WorkingFiles::get(WorkingFile f, long r) {
  bufferBytes(f);  // refuses A.txt before anything is opened
  // Both sources fill the same buffer and pad a short record with blanks, so the code that reads
  // the fields need not know which one was used.
  if (const std::string* read = asRead(f))
    setBuffer(f, recordOf(*read, r, workingFileInfo(f).recordLength));
  else
    setBuffer(f, file(f).get(r));
}

void WorkingFiles::put(WorkingFile f, long r) { write(f, r, bufferBytes(f)); }

// Reads into the caller's record and leaves the file's own buffer as it was, which makes it the
// way to read A.txt. The test is on the record length, so it admits each file of the grid and
// hours kind and refuses the others before opening them.
void WorkingFiles::get(WorkingFile f, long r, tipcelule& rec) {
  if (workingFileInfo(f).recordLength != tipcelule::length)
    throw std::logic_error(std::string(workingFileInfo(f).name) + " does not hold records of 20 cells");
  if (const std::string* read = asRead(f))
    rec.assign(recordOf(*read, r, tipcelule::length));
  else
    rec.assign(file(f).get(r));
}

void WorkingFiles::put(WorkingFile f, long r, const tipcelule& rec) {
  if (workingFileInfo(f).recordLength != tipcelule::length)
    throw std::logic_error(std::string(workingFileInfo(f).name) + " does not hold records of 20 cells");
  // The caller's record is written, not the file's buffer, which may now differ from the disk.
  write(f, r, rec.bytes());
}

long WorkingFiles::recordCount(WorkingFile f) {
  if (const std::string* read = asRead(f)) {
    const auto length = static_cast<std::size_t>(workingFileInfo(f).recordLength);
    // Rounds up, so a record cut short at the end counts: 200 bytes in records of 80 give (200 +
    // 79) / 80 = 3, and an empty file gives 0.
    return static_cast<long>((read->size() + length - 1) / length);
  }
  return file(f).recordCount();
}

}  // namespace kv
