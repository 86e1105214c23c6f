#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/file_journal.h"
#include "platform/folder_names.h"
#include "platform/write_points.h"

namespace kv {

RecordFile::~RecordFile() { close(); }

RecordFile::RecordFile(RecordFile&& o) noexcept { *this = std::move(o); }

RecordFile& RecordFile::operator=(RecordFile&& o) noexcept {
  if (this != &o) {
    close();
    fd_ = o.fd_;
    length_ = o.length_;
    path_ = std::move(o.path_);
    error_ = std::move(o.error_);
    ownError_ = std::move(o.ownError_);
    seen_ = o.seen_;
    o.fd_ = -1;
  }
  return *this;
}

bool RecordFile::open(const std::filesystem::path& path, int recordLength) {
  close();
  error_.clear();
  if (recordLength <= 0) {
    error_ = "record length must be positive";
    return false;
  }
  path_ = path;
  if (!openAtName()) return false;
  length_ = recordLength;
  return true;
}

bool RecordFile::openAtName() const {
  // A link is never written through, and nothing that is no file is opened. Nor is a file with
  // a second name: given one of its own first, when it can be, it is the only file a write changes.
  ownError_.clear();
  ownName(path_, ownError_);
  // An opening made before a file was given a name of its own looks again whether its descriptor
  // is still the file at its name: else it would read and write the file that kept the other name.
  seen_ = nameChanges();
  bool notRegular = false;
  const int fd = openRegular(path_, O_RDWR | O_CREAT, notRegular);
  if (fd < 0) {
    error_ = "cannot open " + path_.string() + ": " + (notRegular ? kNotRegularFile : std::strerror(errno));
    return false;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return true;
}

// Makes the descriptor the file at the name again when it is no longer (another opening gave the
// file a name of its own) or when the file got a second name since; `st` is then its file's.
// Nothing at the name leaves the descriptor as it is. False (with error_) when it cannot be opened.
bool RecordFile::followName(struct stat& st) const {
  if (::fstat(fd_, &st) != 0) {
    error_ = "cannot look at " + path_.string() + ": " + std::strerror(errno);
    return false;
  }
  if (st.st_nlink == 1 && seen_ == nameChanges()) return true;
  struct stat at {};
  const Place name = placeOf(path_);
  if (::fstatat(name.folder, name.name.c_str(), &at, AT_SYMLINK_NOFOLLOW) != 0) return true;
  if (at.st_dev == st.st_dev && at.st_ino == st.st_ino && st.st_nlink <= 1) {
    seen_ = nameChanges();
    return true;
  }
  if (!openAtName()) return false;
  if (::fstat(fd_, &st) != 0) {
    error_ = "cannot look at " + path_.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::optional<FileIdentity> RecordFile::identity() const {
  if (fd_ < 0) return std::nullopt;
  return identityOf(fd_);
}

void RecordFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string RecordFile::get(long record) const {
  std::string out(static_cast<std::size_t>(length_ > 0 ? length_ : 0), ' ');
  if (fd_ < 0 || record < 1) return out;
  // Only a file given a name of its own sends a read to the name again: no look per record.
  if (struct stat st{}; seen_ != nameChanges()) followName(st);
  off_t at = static_cast<off_t>(record - 1) * length_;
  std::size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::pread(fd_, out.data() + done, out.size() - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the end of the file: the rest stays blank
    done += static_cast<std::size_t>(n);
  }
  return out;
}

bool RecordFile::put(long record, std::string_view bytes) {
  if (fd_ < 0) {
    error_ = "file not open";
    return false;
  }
  if (record < 1) {
    error_ = "record number " + std::to_string(record) + " below 1";
    return false;
  }
  std::string rec(bytes.substr(0, static_cast<std::size_t>(length_)));
  rec.resize(static_cast<std::size_t>(length_), ' ');
  off_t at = static_cast<off_t>(record - 1) * length_;
  struct stat st {};
  if (!followName(st)) return false;
  if (st.st_nlink > 1) {
    error_ = "cannot write " + path_.string() + ": it has a second name (a hard link), which a write would change too" +
             (ownError_.empty() ? std::string() : ", and it cannot be given a name of its own: " + ownError_);
    return false;
  }
  if (st.st_size < at) {
    // Records skipped over read as blanks, not as zero bytes.
    std::string gap(static_cast<std::size_t>(at - st.st_size), ' ');
    rec = gap + rec;
    at = st.st_size;
  }
  if (writePointReached(path_.c_str())) {
    // Killed in the middle of the record, as a power cut can leave it.
    [[maybe_unused]] const ssize_t half = ::pwrite(fd_, rec.data(), rec.size() / 2, at);
    killAtWritePoint();
  }
  std::size_t done = 0;
  while (done < rec.size()) {
    ssize_t n = ::pwrite(fd_, rec.data() + done, rec.size() - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = "cannot write " + path_.string() + ": " + std::strerror(errno);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

long RecordFile::recordCount() const {
  struct stat st {};
  if (fd_ < 0 || !followName(st)) return 0;
  return static_cast<long>((st.st_size + length_ - 1) / length_);
}

int FileTable::open(const std::filesystem::path& path, int recordLength) {
  int number = 1;
  while (files_.count(number)) ++number;
  RecordFile f;
  if (!f.open(path, recordLength)) {
    lastError_ = f.error();
    return 0;
  }
  files_.emplace(number, std::move(f));
  return number;
}

RecordFile& FileTable::file(int number) {
  auto it = files_.find(number);
  if (it == files_.end()) throw std::out_of_range("file number " + std::to_string(number) + " is not open");
  return it->second;
}

void FileTable::close(int number) { files_.erase(number); }
void FileTable::closeAll() { files_.clear(); }

}  // namespace kv
