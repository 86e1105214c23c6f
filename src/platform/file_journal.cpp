#include "platform/file_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/folder_names.h"
#include "platform/write_points.h"

namespace kv {

namespace {

namespace fs = std::filesystem;

// The journal: a head line, the number of files, then for each file its name, whether it
// existed and its bytes; last a checksum of everything before it. Numbers are 8 bytes, least
// significant first.
constexpr std::string_view kHead = "kvartelo journal 1\n";

std::string why() { return std::strerror(errno); }

fs::path journalPath(const fs::path& folder) { return folder / kJournalName; }
fs::path newJournalPath(const fs::path& folder) { return folder / (std::string(kJournalName) + ".new"); }

std::uint64_t checksum(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

void putNumber(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool takeNumber(std::string_view& in, std::uint64_t& v) {
  if (in.size() < 8) return false;
  v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[i])) << (8 * i);
  in.remove_prefix(8);
  return true;
}

bool takeBytes(std::string_view& in, std::uint64_t n, std::string& out) {
  if (in.size() < n) return false;
  out.assign(in.substr(0, n));
  in.remove_prefix(n);
  return true;
}

std::string encode(const std::vector<JournalEntry>& entries) {
  std::string out(kHead);
  putNumber(out, entries.size());
  for (const JournalEntry& e : entries) {
    putNumber(out, e.name.size());
    out += e.name;
    out.push_back(e.bytes ? '\1' : '\0');
    putNumber(out, e.bytes ? e.bytes->size() : 0);
    if (e.bytes) out += *e.bytes;
  }
  putNumber(out, checksum(out));
  return out;
}

// A name the journal may put back: a file of the folder itself.
bool plainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::optional<std::vector<JournalEntry>> decode(std::string_view in) {
  if (in.size() < kHead.size() + 16 || in.substr(0, kHead.size()) != kHead) return std::nullopt;
  std::string_view body = in.substr(0, in.size() - 8);
  std::string_view tail = in.substr(in.size() - 8);
  std::uint64_t sum = 0;
  if (!takeNumber(tail, sum) || sum != checksum(body)) return std::nullopt;
  body.remove_prefix(kHead.size());
  std::uint64_t count = 0;
  if (!takeNumber(body, count)) return std::nullopt;
  std::vector<JournalEntry> entries;
  for (std::uint64_t i = 0; i < count; ++i) {
    JournalEntry e;
    std::uint64_t n = 0, size = 0;
    if (!takeNumber(body, n) || !takeBytes(body, n, e.name) || !plainName(e.name) || body.empty()) return std::nullopt;
    const char present = body.front();
    body.remove_prefix(1);
    if (!takeNumber(body, size)) return std::nullopt;
    if (present == '\1') {
      std::string bytes;
      if (!takeBytes(body, size, bytes)) return std::nullopt;
      e.bytes = std::move(bytes);
    } else if (present != '\0' || size != 0) {
      return std::nullopt;
    }
    entries.push_back(std::move(e));
  }
  if (!body.empty()) return std::nullopt;
  return entries;
}

// Takes the lock of the open file without waiting; -2 when another process holds it.
int locked(int fd) {
  if (fd < 0) return fd;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    ::close(fd);
    errno = e;
    return -2;
  }
  return fd;
}

// Opens the regular file at the name (no link followed, nothing that blocks) and takes its lock
// without waiting; -1 when it cannot be opened (`notRegular` when something other than a
// regular file stands there, else errno tells why), -2 when another process holds it.
int openLocked(const fs::path& file, bool& notRegular) { return locked(openRegular(file, O_RDWR, notRegular)); }

std::string busy(const fs::path& folder) {
  return "Another kvartelo is changing the working files in " + folder.string() +
         "; nothing was written. Try again once it has ended.";
}

// A damaged journal goes to the first free name of journal.damaged, journal.damaged.2, ...: one
// set aside earlier is never replaced. False, with the name tried and the reason, when it cannot.
constexpr int kAsideNames = 1000;
bool moveAside(const fs::path& journal, fs::path& aside, std::string& problem) {
  for (int n = 1; n <= kAsideNames; ++n) {
    aside = journal.string() + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
    if (::renameat2(AT_FDCWD, journal.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EINVAL || errno == ENOSYS) {
      // A file system that cannot refuse to replace: the name is taken when anything stands there.
      // (The journal's lock keeps every other step of this program away meanwhile.)
      struct stat st {};
      if (::lstat(aside.c_str(), &st) == 0) continue;
      if (::rename(journal.c_str(), aside.c_str()) == 0) return true;
    }
    if (errno == EEXIST) continue;
    problem = why();
    return false;
  }
  aside = journal.string() + ".damaged";
  problem = "every name from " + aside.filename().string() + " to " + aside.filename().string() + "." +
            std::to_string(kAsideNames) + " is taken";
  return false;
}

}  // namespace

bool syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool replaceFile(const fs::path& file, std::string_view bytes, std::string& error) {
  // The mode of the file itself: a link standing there is replaced, never followed.
  struct stat st {};
  const mode_t mode = ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : 0644;
  const fs::path temp = putBackPath(file);
  const std::string name = temp.filename().string();
  bool notRegular = false;
  const int fd = createFresh(temp, 0600, notRegular);
  if (fd < 0) {
    error = notRegular ? "what stands under the name " + name +
                             " is not a regular file (a link, a folder or a pipe); move it out of the data folder"
                       : name + " cannot be made: " + why();
    return false;
  }
  bool ok = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fdatasync(fd) == 0;
  if (!ok) error = name + " cannot be written: " + why();
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = name + " cannot be written: " + why();
  }
  if (ok) {
    passWritePoint(file.c_str());
    ok = ::rename(temp.c_str(), file.c_str()) == 0;
    if (!ok) error = name + " cannot be renamed to " + file.filename().string() + ": " + why();
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

fs::path putBackPath(const fs::path& file) {
  fs::path temp = file;
  temp.replace_filename(std::string(1, '.').append(file.filename().string()).append(".put-back"));
  return temp;
}

bool ownName(const fs::path& file, std::string& error) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink <= 1) return true;
  const NameContents now = contentsAt(file);
  if (!now.bytes) {
    error = file.filename().string() + " cannot be read: " + why();
    return false;
  }
  return replaceFile(file, *now.bytes, error);
}

FileJournal::FileJournal(fs::path folder, const std::vector<JournalEntry>& entries) : folder_(std::move(folder)) {
  const fs::path journal = journalPath(folder_);
  const fs::path temp = newJournalPath(folder_);
  const std::string made = "The journal of the working files cannot be made: the data folder " + folder_.string();
  std::error_code ec;
  if (!fs::is_directory(folder_, ec)) throw JournalError(made + " is missing.");
  if (::access(folder_.c_str(), W_OK | X_OK) != 0) throw JournalError(made + " cannot be written (" + why() + ").");
  // Made anew, following no link. One already there is being written by another process (its
  // lock tells), or was left by one that was killed.
  bool notRegular = false;
  int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 && errno == EEXIST) fd = openRegular(temp, O_RDWR, notRegular);
  // A second name of the file (a hard link) would have the journal written into another file.
  if (struct stat st {}; fd >= 0 && (::fstat(fd, &st) != 0 || st.st_nlink != 1)) {
    ::close(fd);
    fd = -1;
    notRegular = true;
  }
  if (notRegular)
    throw JournalError("The journal of the working files cannot be made: " + temp.string() +
                       " is not a file of its own (a link, a folder or a pipe stands under that name); nothing was "
                       "written. Move it out of the data folder and try again.");
  if (fd < 0)
    throw JournalError("The journal of the working files cannot be made: " + temp.string() + " cannot be created (" +
                       why() + "); nothing was written.");
  fd = locked(fd);
  if (fd == -2) throw JournalError(busy(folder_));
  const std::string cannot = "The journal " + journal.string() + " cannot be written (";
  auto fail = [&](const std::string& reason) {
    ::unlink(temp.c_str());
    ::close(fd);
    throw JournalError(cannot + reason + "); nothing was written.");
  };
  struct stat st {};
  if (::lstat(journal.c_str(), &st) == 0) fail("the journal of a step that did not end is still there");
  if (::ftruncate(fd, 0) != 0 || !writeAll(fd, encode(entries)) || ::fdatasync(fd) != 0) fail(why());
  passWritePoint(journal.c_str());
  if (::rename(temp.c_str(), journal.c_str()) != 0) fail(why());
  if (!syncFolder(folder_)) {
    const std::string reason = why();
    ::unlink(journal.c_str());
    fail(reason);
  }
  lock_ = fd;
}

FileJournal::~FileJournal() {
  if (lock_ >= 0) ::close(lock_);
}

void FileJournal::commit(const std::vector<std::string>& names, bool created) {
  for (const std::string& name : names) {
    const fs::path file = folder_ / name;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;  // no file there: nothing of it to flush
    const bool ok = ::fdatasync(fd) == 0;
    const std::string reason = why();
    ::close(fd);
    if (!ok) throw JournalError("The working file " + name + " cannot be flushed to the disk: " + reason);
  }
  if (created && !syncFolder(folder_))
    throw JournalError("The folder " + folder_.string() + " cannot be flushed to the disk: " + why());
  passWritePoint(journalPath(folder_).c_str());
  // As a database engine does, the removal itself is not waited for: lost in a power cut, it
  // undoes a step whose files were all on the disk, and the set stays whole.
  if (::unlink(journalPath(folder_).c_str()) != 0 && errno != ENOENT)
    throw JournalError("The journal " + journalPath(folder_).string() + " cannot be removed: " + why());
  ::close(lock_);
  lock_ = -1;
}

bool FileJournal::discard() {
  const bool removed = ::unlink(journalPath(folder_).c_str()) == 0 || errno == ENOENT;
  const bool ok = removed && syncFolder(folder_);
  if (lock_ >= 0) ::close(lock_);
  lock_ = -1;
  return ok;
}

std::optional<std::string> Playback::refusal() const {
  if (busy) return problem;
  if (!found || done) return std::nullopt;
  const std::string unended = "the last step on the working files did not end";
  const std::string halfWritten = "The working files may hold that step half written: ";
  if (damaged && !aside.empty())
    return unended + ", and its journal " + journal + " is damaged and cannot be played back; it was moved to " +
           aside + ". " + halfWritten +
           "show the timetable to check it, or build it again. Nothing was written; the next step goes on with the "
           "working files as they are.";
  if (damaged)
    return unended + ", and its journal " + journal + " is damaged and cannot be played back; it cannot be moved to " +
           tried + " either (" + problem +
           "), so it stays, and every step on the working files is refused while it is there. " + halfWritten +
           "once the journal is moved out of the data folder, show the timetable to check it, or build it again. "
           "Nothing was written.";
  if (notRegular)
    return unended + " and cannot be undone: " + problem +
           ". It stays, and every step on the working files is refused until it is gone. Nothing was written.";
  const std::string stays =
      ". The journal stays, and every step on the working files plays it back first and is refused until it can. ";
  // A playback that stopped part-way (a full disk) has put some files back already.
  if (!files.empty()) {
    std::string back;
    for (const std::string& f : files) back += (back.empty() ? "" : ", ") + f;
    return unended + " and was undone only in part: " + back + " put back, but " + problem + stays +
           "Nothing else was written.";
  }
  return unended + " and cannot be undone: " + problem + stays + "Nothing was written.";
}

Playback playBackJournal(const fs::path& folder) {
  Playback p;
  bool notRegular = false;
  // A journal being written when its process died never became the journal. Anything else under
  // its name stays: the next step refuses it by name.
  if (const int fd = openLocked(newJournalPath(folder), notRegular); fd >= 0) {
    ::unlink(newJournalPath(folder).c_str());
    ::close(fd);
  }
  const fs::path journal = journalPath(folder);
  if (kindAt(journal) == NameKind::None) return p;
  p.journal = journal.string();
  auto cannotOpen = [&](const std::string& reason) {
    p.found = true;
    p.problem = "the journal " + journal.string() + " cannot be opened: " + reason;
    return p;
  };
  const int fd = openLocked(journal, notRegular);
  if (notRegular) {
    p.notRegular = true;
    return cannotOpen(kNotRegularFile);
  }
  if (fd == -1 && (errno == ENOENT || errno == ENOTDIR)) return Playback{};
  if (fd == -2) {
    p.busy = true;
    p.problem = busy(folder);
    return p;
  }
  if (fd < 0) return cannotOpen(why());
  p.found = true;
  std::string bytes;
  std::optional<std::vector<JournalEntry>> entries;
  if (!readAll(fd, bytes)) {
    p.problem = "the journal " + journal.string() + " cannot be read: " + why();
  } else if (entries = decode(bytes); !entries) {
    // Played back, it could put wrong bytes into the files; left in place, it would block every
    // step for good. Aside, it is kept for whoever wants to look into it.
    p.damaged = true;
    fs::path aside;
    if (moveAside(journal, aside, p.problem)) {
      p.aside = aside.string();
      syncFolder(folder);
    } else {
      p.tried = aside.string();
    }
  } else {
    for (const JournalEntry& e : *entries) {
      const fs::path file = folder / e.name;
      const NameContents now = contentsAt(file);
      const bool readable = now.kind != NameKind::Regular || now.bytes;
      if (readable && now.bytes == e.bytes) continue;  // as it was
      std::string error;
      bool back = true;
      if (e.bytes) {
        back = replaceFile(file, *e.bytes, error);
        if (!back) error = "cannot be put back: " + error;
      } else {
        back = ::unlink(file.c_str()) == 0 || errno == ENOENT;
        if (!back) error = "cannot be removed: " + why();
      }
      if (back)
        p.files.push_back(e.name);
      else
        p.problem += (p.problem.empty() ? "" : "; ") + e.name + " " + error;
    }
    if (p.problem.empty() && syncFolder(folder) && ::unlink(journal.c_str()) == 0 && syncFolder(folder))
      p.done = true;
    else if (p.problem.empty())
      p.problem = "the journal " + journal.string() + " cannot be removed: " + why();
  }
  ::close(fd);
  return p;
}

}  // namespace kv
