#include "platform/file_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "platform/database.h"
#include "platform/folder_lock.h"
#include "platform/folder_names.h"
#include "platform/own_changes.h"
#include "platform/table_cache.h"
#include "platform/write_points.h"

namespace kv {

namespace {

namespace fs = std::filesystem;

// The journal: a head line, the step that wrote it, the number of entries, then for each entry
// its name, what it holds (0: the file did not exist, 1: its bytes, 2: a folder the step makes)
// and its bytes; last a checksum of everything before it. Numbers are 8 bytes, least
// significant first. Version 1, written before the steps were told apart, has no step (it is
// a step on the working files), plain names only and no folders.
constexpr std::string_view kHead = "kvartelo journal 2\n";
constexpr std::string_view kHeadVersion1 = "kvartelo journal 1\n";
constexpr char kAbsent = '\0', kPresent = '\1', kFolder = '\2';
// The parts of a name: the file, and at most two folders above it.
constexpr int kNameParts = 3;

std::string why() { return std::strerror(errno); }

// The folder a file lies in, as a message names it.
std::string folderNamed(const fs::path& file) {
  return (file.has_parent_path() ? file.parent_path() : fs::path(".")).string();
}

// Why a file of the data folder cannot be put back when a folder stands at its name.
std::string aFolderAt(const fs::path& file) {
  return "what stands under the name " + file.filename().string() + " in " + folderNamed(file) +
         " is a folder, not a regular file; move it out of the data folder";
}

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

std::string encode(JournalStep step, const std::vector<JournalEntry>& entries) {
  std::size_t size = kHead.size() + 24;
  for (const JournalEntry& e : entries) size += e.name.size() + 17 + (e.bytes ? e.bytes->size() : 0);
  std::string out;
  out.reserve(size);
  out += kHead;
  putNumber(out, static_cast<std::uint64_t>(step));
  putNumber(out, entries.size());
  for (const JournalEntry& e : entries) {
    putNumber(out, e.name.size());
    out += e.name;
    out.push_back(e.folder ? kFolder : e.bytes ? kPresent : kAbsent);
    putNumber(out, e.bytes ? e.bytes->size() : 0);
    if (e.bytes) out += *e.bytes;
  }
  putNumber(out, checksum(out));
  return out;
}

// A name of the folder itself, with no folder in it.
bool plainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// The parts of a name the journal may put back: a file of the folder or of a folder below it,
// never above it.
std::vector<std::string_view> nameParts(std::string_view name) {
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    const std::size_t slash = name.find('/', from);
    const std::string_view part = name.substr(from, slash == std::string_view::npos ? slash : slash - from);
    if (!plainName(part) || parts.size() == kNameParts) return {};
    parts.push_back(part);
    if (slash == std::string_view::npos) return parts;
    from = slash + 1;
  }
}

std::optional<JournalStep> stepOf(std::uint64_t v) {
  if (v < static_cast<std::uint64_t>(JournalStep::WorkingFiles) ||
      v > static_cast<std::uint64_t>(JournalStep::OptionsRun))
    return std::nullopt;
  return static_cast<JournalStep>(v);
}

// The step a journal names in its head, even when the rest of it is damaged.
JournalStep stepInHead(std::string_view in) {
  std::uint64_t v = 0;
  if (in.substr(0, kHead.size()) == kHead) {
    in.remove_prefix(kHead.size());
    if (takeNumber(in, v) && stepOf(v)) return *stepOf(v);
  }
  return JournalStep::WorkingFiles;
}

struct Decoded {
  JournalStep step = JournalStep::WorkingFiles;
  std::vector<JournalEntry> entries;
};

std::optional<Decoded> decode(std::string_view in) {
  const bool version1 = in.substr(0, kHeadVersion1.size()) == kHeadVersion1;
  if (!version1 && in.substr(0, kHead.size()) != kHead) return std::nullopt;
  if (in.size() < kHead.size() + 16) return std::nullopt;
  std::string_view body = in.substr(0, in.size() - 8);
  std::string_view tail = in.substr(in.size() - 8);
  std::uint64_t sum = 0;
  if (!takeNumber(tail, sum) || sum != checksum(body)) return std::nullopt;
  body.remove_prefix(kHead.size());
  Decoded d;
  std::uint64_t count = 0, step = 0;
  if (!version1) {
    if (!takeNumber(body, step) || !stepOf(step)) return std::nullopt;
    d.step = *stepOf(step);
  }
  if (!takeNumber(body, count)) return std::nullopt;
  for (std::uint64_t i = 0; i < count; ++i) {
    JournalEntry e;
    std::uint64_t n = 0, size = 0;
    if (!takeNumber(body, n) || !takeBytes(body, n, e.name) || body.empty()) return std::nullopt;
    if (version1 ? !plainName(e.name) : nameParts(e.name).empty()) return std::nullopt;
    const char kind = body.front();
    body.remove_prefix(1);
    if (!takeNumber(body, size)) return std::nullopt;
    if (kind == kPresent) {
      std::string bytes;
      if (!takeBytes(body, size, bytes)) return std::nullopt;
      e.bytes = std::move(bytes);
    } else if (kind == kFolder && !version1 && size == 0) {
      e.folder = true;
    } else if (kind != kAbsent || size != 0) {
      return std::nullopt;
    }
    d.entries.push_back(std::move(e));
  }
  if (!body.empty()) return std::nullopt;
  return d;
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
// regular file stands there, else errno tells why), -2 when another process holds it. One that
// may not be written (left by a step run as root on the planner's folder) is opened to be read:
// a playback only reads it and takes its name away, which the folder allows.
int openLocked(const fs::path& file, bool& notRegular) {
  int fd = openRegular(file, O_RDWR, notRegular);
  if (fd < 0 && !notRegular && errno == EACCES) fd = openRegular(file, O_RDONLY, notRegular);
  return locked(fd);
}

// A damaged journal goes to the first free name of journal.damaged, journal.damaged.2, ...: one
// set aside earlier is never replaced. False, with the name tried and the reason, when it cannot.
constexpr int kAsideNames = 1000;
bool moveAside(int folder, const fs::path& journal, fs::path& aside, std::string& problem) {
  const std::string from = journal.filename().string();
  for (int n = 1; n <= kAsideNames; ++n) {
    aside = journal.string() + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
    const std::string to = aside.filename().string();
    if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EINVAL || errno == ENOSYS) {
      // A file system that cannot refuse to replace: the name is taken when anything stands there.
      // (The journal's lock keeps every other step of this program away meanwhile.)
      struct stat st {};
      if (::fstatat(folder, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
      if (::renameat(folder, from.c_str(), folder, to.c_str()) == 0) return true;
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

// The journals open in this process, by folder.
std::map<std::string, int>& heldJournals() {
  static std::map<std::string, int> held;
  return held;
}

// Why this process left a journal in a folder, and the checksum of that journal: another journal
// there since (another step's, another program's) is not the one it speaks of.
struct LeftJournal {
  std::uint64_t sum = 0;
  std::string why;
};
std::map<std::string, LeftJournal>& leftJournals() {
  static std::map<std::string, LeftJournal> left;
  return left;
}

// The checksum a whole journal ends with.
std::uint64_t sumOf(std::string_view journal) {
  std::uint64_t sum = 0;
  if (std::string_view tail = journal.substr(journal.size() >= 8 ? journal.size() - 8 : 0); tail.size() == 8)
    takeNumber(tail, sum);
  return sum;
}

// A descriptor, closed with this.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& o) noexcept {
    std::swap(fd_, o.fd_);
    return *this;
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

// The folder below the data folder (open at `root`) at the path ("" for the data folder itself),
// reached one folder at a time and through no link: what is looked at and changed through it is
// inside the data folder, whatever is put at the folders' names meanwhile. None when a folder on
// the way is missing or is no folder (errno tells).
Descriptor folderAt(int root, std::string_view path) {
  Descriptor at(::fcntl(root, F_DUPFD_CLOEXEC, 0));
  for (std::size_t from = 0; at && from < path.size();) {
    const std::size_t slash = std::min(path.find('/', from), path.size());
    at = Descriptor(openFolderAt(at.get(), std::string(path.substr(from, slash - from)).c_str()));
    from = slash + 1;
  }
  return at;
}

// The folder a name of the journal lies in ("a/b" for "a/b/c"), and its own last part.
std::string_view folderPart(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
}
std::string lastPart(std::string_view name) { return std::string(name.substr(name.rfind('/') + 1)); }

// The folder the name lies in, open (see folderAt).
Descriptor folderOf(int root, std::string_view name) { return folderAt(root, folderPart(name)); }

bool isFolder(int folder, const char* name) {
  struct stat st {};
  return ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

// The folders a name lies in below the folder, the deepest first ("a/b" for "a/b/c").
std::vector<std::string> foldersOf(std::string_view name) {
  std::vector<std::string> out;
  for (std::size_t slash = name.rfind('/'); slash != std::string_view::npos && slash > 0;
       slash = name.rfind('/', slash - 1))
    out.emplace_back(name.substr(0, slash));
  return out;
}

// Flushes the folder open at `root` (`folder` names it) and the folders below it that the names
// lie in. False, with the first folder that could not be flushed and why, when one could not.
bool syncFoldersOf(int root, const fs::path& folder, const std::vector<std::string>& names, std::string& error) {
  std::set<std::string> folders;
  for (const std::string& n : names)
    for (std::string& f : foldersOf(n)) folders.insert(std::move(f));
  const auto cannot = [&](const fs::path& f) {
    if (error.empty()) error = "the folder " + f.string() + " cannot be flushed to the disk: " + why();
    return false;
  };
  bool ok = true;
  // The deepest first: a folder's own entry is in the one above it. One that is gone (the step's
  // own, removed) has nothing left to flush.
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
    const Descriptor f = folderAt(root, *it);
    if (!f ? errno != ENOENT : !flushed(f.get(), (folder / *it).c_str())) ok = cannot(folder / *it);
  }
  if (!flushed(root, folder.c_str())) ok = cannot(folder);
  return ok;
}

bool syncFoldersOf(const fs::path& folder, const std::vector<std::string>& names, std::string& error) {
  const Descriptor root(openFolder(folder));
  if (!root) {
    error = "the folder " + folder.string() + " cannot be flushed to the disk: " + why();
    return false;
  }
  return syncFoldersOf(root.get(), folder, names, error);
}

// Puts back what the entries hold in the data folder open at `root` (`folder` names it): the
// files in their order, then the folders the step made, the last made first. The names put back
// go to `p.files`, those removed to `p.removed`, what could not be to `p.problem`; the folders it
// changed (by their path below the data folder, "" for the data folder) to `changed`, open: those
// very folders are flushed, whatever stands at their names by then.
void putBack(int root, const fs::path& folder, const std::vector<JournalEntry>& entries, PutBy by, Playback& p,
             std::map<std::string, Descriptor>& changed) {
  const auto changedIn = [&](std::string_view name, const Descriptor& in) {
    if (changed.count(std::string(folderPart(name))) == 0)
      changed.emplace(std::string(folderPart(name)), Descriptor(::fcntl(in.get(), F_DUPFD_CLOEXEC, 0)));
  };
  for (const JournalEntry& e : entries) {
    if (e.folder) continue;
    const fs::path file = folder / e.name;
    const std::string name = lastPart(e.name);
    std::string error;
    bool back = true;
    const Descriptor in = folderOf(root, e.name);
    if (!in) {
      // A folder on the way is gone (or is no folder): nothing the step made stands there.
      if (!e.bytes) continue;
      back = false;
      error = "cannot be put back: the folder it belongs in is missing or is not a folder";
    } else {
      const NameContents now = contentsAt(in.get(), name.c_str());
      const bool readable = now.kind != NameKind::Regular || now.bytes;
      if (readable && now.bytes == e.bytes) continue;  // as it was
      if (e.bytes) {
        back = replaceFileAt(in.get(), file, *e.bytes, error, by);
        if (!back) error = "cannot be put back: " + error;
      } else {
        passWritePoint(file.c_str());
        back = ::unlinkat(in.get(), name.c_str(), 0) == 0 || errno == ENOENT;
        if (!back) error = "cannot be removed: " + why();
      }
    }
    if (back) {
      (e.bytes ? p.files : p.removed).push_back(e.name);
      changedIn(e.name, in);
    } else
      p.problem += (p.problem.empty() ? "" : "; ") + e.name + " " + error;
  }
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (!it->folder) continue;
    const std::string name = lastPart(it->name);
    const Descriptor in = folderOf(root, it->name);
    if (!in || !isFolder(in.get(), name.c_str())) continue;
    passWritePoint((folder / it->name).c_str());
    // One that holds something the step did not put there stays.
    if (::unlinkat(in.get(), name.c_str(), AT_REMOVEDIR) == 0)
      changedIn(it->name, in);
    else if (errno != ENOTEMPTY && errno != EEXIST && errno != ENOENT)
      p.problem += (p.problem.empty() ? "" : "; ") + it->name + " cannot be removed: " + why();
  }
}

// The names a journal of the database engine names at its end as its super-journal (SQLite's
// rollback journal of one file of a transaction over several): the record is the name, its
// length and checksum as 4 bytes each (most significant first), then the journal's magic.
bool namesSuperJournal(const std::string& journal, std::string_view super) {
  static constexpr unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
  bool notRegular = false;
  const Descriptor fd(openRegular(journal, O_RDONLY, notRegular));
  struct stat st {};
  if (!fd || ::fstat(fd.get(), &st) != 0 || st.st_size < 16) return false;
  unsigned char tail[16];
  if (::pread(fd.get(), tail, sizeof tail, st.st_size - 16) != 16 || std::memcmp(tail + 8, kMagic, 8) != 0)
    return false;
  const std::uint32_t length =
      (std::uint32_t{tail[0]} << 24) | (std::uint32_t{tail[1]} << 16) | (std::uint32_t{tail[2]} << 8) | tail[3];
  if (length == 0 || length > 65536 || length > static_cast<std::uint64_t>(st.st_size) - 16) return false;
  std::string name(length, '\0');
  if (::pread(fd.get(), name.data(), length, st.st_size - 16 - length) != static_cast<ssize_t>(length)) return false;
  return fs::path(name).filename() == fs::path(super).filename();
}

}  // namespace

void removeLeftSuperJournals(int folder, std::string_view table) {
  const std::string prefix = std::string(table) + "-mj";
  std::vector<std::string> found;
  {
    // Read through a copy of the descriptor: closing the listing closes the descriptor it got.
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* listing = copy < 0 ? nullptr : ::fdopendir(copy);
    if (!listing) {
      if (copy >= 0) ::close(copy);
      return;
    }
    ::rewinddir(listing);
    while (const dirent* d = ::readdir(listing))
      if (std::string_view(d->d_name).substr(0, prefix.size()) == prefix) found.emplace_back(d->d_name);
    ::closedir(listing);
  }
  for (const std::string& name : found) {
    // A link or anything else stands as it is: only the engine's own file is taken away.
    const NameContents super = contentsAt(folder, name.c_str());
    if (super.kind != NameKind::Regular || !super.bytes) continue;
    // Its journals, by the paths it lists: one still there that names it is a transaction yet to
    // be rolled back, which needs it to be (without it, the engine takes it for committed).
    bool needed = false;
    for (std::size_t from = 0; !needed && from < super.bytes->size();) {
      const std::size_t end = std::min(super.bytes->find('\0', from), super.bytes->size());
      if (end > from) needed = namesSuperJournal(super.bytes->substr(from, end - from), name);
      from = end + 1;
    }
    if (!needed) ::unlinkat(folder, name.c_str(), 0);
  }
}

namespace {

// Puts the decoded journal back and removes it once everything is back and on the disk. The files
// put back are noted as put there `by`: this process undoing its own step, or a playback of
// another run's.
void playBack(const fs::path& folder, const Decoded& journal, PutBy by, Playback& p) {
  p.step = journal.step;
  // Opened once (the folder that was locked): every name is reached from here, never again by its
  // path.
  const Descriptor root(openFolder(folder));
  if (!root) {
    p.problem = "the data folder " + folder.string() + " cannot be opened: " + why();
    return;
  }
  std::map<std::string, Descriptor> changed;
  putBack(root.get(), folder, journal.entries, by, p, changed);
  if (!p.problem.empty()) return;
  for (const JournalEntry& e : journal.entries) {
    // The engine's commit over several tables, cut short, leaves a super-journal beside the first
    // table that nothing else removes: its tables' journals were put back here, not by the engine.
    if (!e.folder && e.name.size() > 3 && e.name.compare(e.name.size() - 3, 3, ".db") == 0)
      if (const Descriptor in = folderOf(root.get(), e.name)) removeLeftSuperJournals(in.get(), lastPart(e.name));
  }
  // Only the folders it changed: one it never touched (a backup/ that cannot be read) need not be
  // flushed, and must not keep the journal for ever. The deepest first: a folder's own entry is in
  // the one above it.
  for (auto it = changed.rbegin(); it != changed.rend(); ++it) {
    const fs::path changedFolder = it->first.empty() ? folder : folder / it->first;
    if (!it->second || !flushed(it->second.get(), changedFolder.c_str())) {
      p.problem = "the folder " + changedFolder.string() + " cannot be flushed to the disk: " + why();
      return;
    }
  }
  if (!flushed(root.get(), folder.c_str())) {
    p.problem = "the data folder " + folder.string() + " cannot be flushed to the disk: " + why();
    return;
  }
  if (::unlinkat(root.get(), kJournalName, 0) != 0) {
    p.problem = "the journal " + journalPath(folder).string() + " cannot be removed: " + why();
    return;
  }
  // Every file is back and on the disk: a removal lost in a power cut only puts the same bytes
  // back again.
  flushed(root.get(), folder.c_str());
  p.done = true;
}

// What the planner is told of each step's journal.
struct StepWords {
  const char* unended;    // the step, with "did not end"
  const char* refused;    // the steps refused while its journal stays
  const char* halfDone;   // what may hold it half done
  const char* check;      // what to do then
  const char* goesOn;     // what the next step goes on with
  const char* undone;     // the whole sentence for a step undone
  const char* journalOf;  // "the journal of ..."
  const char* notBack;    // before why the step could not put its files back itself (none: as undone)
  const char* backNow;    // after it: they are back now
};

const StepWords& wordsOf(JournalStep step) {
  static const StepWords workingFiles{
      "the last step on the working files did not end",
      "every step on the working files",
      "The working files may hold that step half written: ",
      "show the timetable to check it, or build it again",
      "the working files as they are",
      "The last step on the working files did not end (the program was stopped while it wrote them, or they could "
      "not be put back at its end). It was undone: the working files are as they were before it",
      "the working files",
      nullptr,
      nullptr};
  static const StepWords import{
      "the last import of a school did not end",
      "every step on the data folder",
      "The tables and the working files may hold that import half done: ",
      "import the school again (the working files of the earlier timetable may be under backup/)",
      "the data folder as it is",
      "The last import of a school did not end (the program was stopped while it put the new school in place, or "
      "the earlier school could not be put back at its end). It was undone: the earlier school stands as before "
      "it, its tables and its saved timetable as they were",
      "the import",
      nullptr,
      nullptr};
  static const StepWords optionsRun{
      "the last run of the options steps did not end",
      "every step on the data folder",
      "The options tables may hold that run half done: ",
      "run the options steps again",
      "the options tables as they are",
      "The last run of the options steps did not end (the program was stopped while it stored the options tables, "
      "or they could not be put back at its end). It was undone: the options tables are as they were before the run",
      "the options run",
      "The last run of the options steps could not put the options tables back (",
      "). They are put back now, as they were before that run"};
  switch (step) {
    case JournalStep::Import:
      return import;
    case JournalStep::OptionsRun:
      return optionsRun;
    case JournalStep::WorkingFiles:
      break;
  }
  return workingFiles;
}

// "A.txt, B.txt put back; C.txt removed": what a playback undid, the two parts apart.
std::string undoneNames(const std::vector<std::string>& back, const std::vector<std::string>& removed,
                        const char* between) {
  std::string out = back.empty() ? std::string() : joinedNames(back) + " put back";
  if (!removed.empty()) out += (out.empty() ? "" : between) + joinedNames(removed) + " removed";
  return out;
}

}  // namespace

std::string capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

std::string joinedNames(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

std::string fewNames(const std::vector<std::string>& names) {
  constexpr std::size_t kNamed = 3;
  std::string out;
  for (std::size_t i = 0; i < names.size() && i < kNamed; ++i) {
    if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
    out += names[i];
  }
  if (names.size() > kNamed) out += " and " + std::to_string(names.size() - kNamed) + " more";
  return out;
}

bool journalHeldHere(const fs::path& folder) { return heldJournals().count(folderName(folder)) > 0; }

bool syncFolder(const fs::path& folder) {
  const Descriptor fd(openFolder(folder));
  return fd && flushed(fd.get(), folder.c_str());
}

namespace {

// Gives the new file the owner and group of the one it replaces, where the process may (a step
// run by root on a planner's folder must leave the planner's files the planner's). One that may
// not (a planner, or root on a shared folder that maps it to nobody) keeps what it can: the
// group, when it is one of the process's.
bool keepOwner(int fd, const struct stat& was) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  if (now.st_uid == was.st_uid && now.st_gid == was.st_gid) return true;
  if (::fchown(fd, was.st_uid, was.st_gid) == 0) return true;
  if (errno != EPERM) return false;
  ::fchown(fd, static_cast<uid_t>(-1), was.st_gid);
  return true;
}

}  // namespace

bool replaceFileAt(int folder, const fs::path& file, std::string_view bytes, std::string& error, PutBy by) {
  const std::string target = file.filename().string();
  // The mode and owner of the file itself: a link standing there is replaced, never followed.
  struct stat st {};
  const bool there = ::fstatat(folder, target.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
  const mode_t mode = there ? (st.st_mode & 07777) : 0644;
  // The file replaced and the new one, so that an opening of the old one (an editor's) knows the
  // new one for this process's own.
  const std::optional<FileIdentity> replaced = there ? identityOf(folder, target.c_str()) : std::nullopt;
  // A table that this process puts back, or gives a name of its own, is its own change there: made
  // over the file it replaces, as that file stands now.
  const bool ownTable = by == PutBy::ThisProcess && isDatabaseImage(bytes);
  TableState before;
  if (ownTable) {
    before.present = there;
    if (there) {
      before.stamp = stampOf(file);
      NameContents was = contentsAt(folder, target.c_str());
      if (was.bytes)
        before.image = std::make_shared<const FileImage>(std::move(*was.bytes));
      else
        before.readable = false;
    }
  }
  const std::string name = putBackPath(target).string();
  bool notRegular = false;
  const int fd = createFreshAt(folder, name.c_str(), 0600, notRegular);
  if (fd < 0) {
    error = notRegular ? "what stands under the name " + name + " in " + folderNamed(file) +
                             " is not a regular file (a link, a folder or a pipe); move it out of the data folder"
                       : name + " cannot be made: " + why();
    return false;
  }
  // The owner first: a change of owner may clear the set-id bits of the mode. The new bytes are
  // on the disk, under the new file's name, before the rename.
  bool ok =
      writeAll(fd, bytes) && (!there || keepOwner(fd, st)) && ::fchmod(fd, mode) == 0 && flushedData(fd, file.c_str());
  if (!ok) error = name + " cannot be written: " + why();
  const std::optional<FileIdentity> put = identityOf(fd);
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = name + " cannot be written: " + why();
  }
  if (ok) {
    passWritePoint(file.c_str());
    ok = ::renameat(folder, name.c_str(), folder, target.c_str()) == 0;
    if (!ok) error = errno == EISDIR ? aFolderAt(file) : name + " cannot be renamed to " + target + ": " + why();
  }
  // Openings of the file made before still hold the replaced one.
  if (ok) namesMayHaveChanged();
  if (ok && put) notePutInPlace(folder, file, *put, replaced, by);
  if (ok && put && ownTable) {
    TableState after;
    after.image = std::make_shared<const FileImage>(std::string(bytes));
    // Another program's file put at the name since is no state of this put's.
    if ((after.stamp = stampOf(file)) && after.stamp->file != *put) after.stamp.reset();
    noteOwnChange(file, std::move(before), std::move(after));
  }
  if (!ok) ::unlinkat(folder, name.c_str(), 0);
  return ok;
}

bool replaceFile(const fs::path& file, std::string_view bytes, std::string& error) {
  const fs::path parent = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const Descriptor folder(openFolder(parent));
  if (!folder) {
    error = putBackPath(file.filename()).string() + " cannot be made: " + why();
    return false;
  }
  return replaceFileAt(folder.get(), file, bytes, error);
}

fs::path putBackPath(const fs::path& file) {
  fs::path temp = file;
  temp.replace_filename(std::string(1, '.').append(file.filename().string()).append(".put-back"));
  return temp;
}

std::optional<std::string> putBackNameRefusal(const fs::path& file) {
  const fs::path putBack = putBackPath(file);
  if (kindAt(putBack) != NameKind::Other) return std::nullopt;
  return "What stands under the name " + putBack.filename().string() + " in " + putBack.parent_path().string() +
         ", where " + file.filename().string() +
         " would be put back if the step failed, is not a regular file (a link, a folder or a pipe); nothing was "
         "written. Move it out of the data folder and try again.";
}

bool ownName(const fs::path& file, std::string& error) {
  const fs::path parent = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const Descriptor folder(openFolder(parent));
  if (!folder) return true;  // no folder, no file
  const std::string name = file.filename().string();
  struct stat st {};
  if (::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
      st.st_nlink <= 1)
    return true;
  const NameContents now = contentsAt(folder.get(), name.c_str());
  if (!now.bytes) {
    error = name + " cannot be read: " + why();
    return false;
  }
  if (!replaceFileAt(folder.get(), file, *now.bytes, error)) return false;
  // The new name on the disk before the step's journal goes: lost in a power cut, the step's
  // writes would be found in the file the other name still holds.
  passWritePoint(parent.c_str());
  if (!flushed(folder.get(), parent.c_str())) {
    error = "the folder " + parent.string() + " cannot be flushed to the disk: " + why();
    return false;
  }
  return true;
}

FileJournal::FileJournal(fs::path folder, const std::vector<JournalEntry>& entries, JournalStep step, bool toDisk)
    : folder_(std::move(folder)), step_(step), toDisk_(toDisk) {
  const fs::path journal = journalPath(folder_);
  const fs::path temp = newJournalPath(folder_);
  const std::string cannotBeMade = "The journal of " + std::string(wordsOf(step).journalOf) + " cannot be made: ";
  const std::string made = cannotBeMade + "the data folder " + folder_.string();
  // A folder its caller locked is the one looked at, whatever stands at its path now.
  if (const int anchor = anchorOf(folder_); anchor >= 0) {
    if (::faccessat(anchor, ".", W_OK | X_OK, 0) != 0) throw JournalError(made + " cannot be written (" + why() + ").");
  } else {
    std::error_code ec;
    if (const fs::file_status st = fs::status(folder_, ec); !fs::is_directory(st))
      throw JournalError(made + (st.type() == fs::file_type::not_found ? " is missing."
                                 : ec ? " cannot be looked at (" + ec.message() + ")."
                                      : " is not a folder."));
    if (::access(folder_.c_str(), W_OK | X_OK) != 0) throw JournalError(made + " cannot be written (" + why() + ").");
  }
  // Its caller holds it already, from before it read what the journal keeps: taken here too, so
  // that no journal is ever written without it.
  folderLock_ = std::make_unique<FolderLock>(folder_);
  if (!folderLock_->held()) throw JournalError(folderLock_->refusal());
  const int dir = folderLock_->descriptor();
  const std::string journalName = kJournalName, tempName = temp.filename().string();
  for (const JournalEntry& e : entries)
    if (e.bytes)
      if (auto refused = putBackNameRefusal(folder_ / e.name)) throw JournalError(*refused);
  // Made anew, following no link. One already there is being written by another process (its
  // lock tells), or was left by one that was killed.
  bool notRegular = false;
  int fd = ::openat(dir, tempName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 && errno == EEXIST) fd = openRegularAt(dir, tempName.c_str(), O_RDWR, notRegular);
  // A second name of the file (a hard link) would have the journal written into another file.
  if (struct stat st {}; fd >= 0 && (::fstat(fd, &st) != 0 || st.st_nlink != 1)) {
    ::close(fd);
    fd = -1;
    notRegular = true;
  }
  if (notRegular)
    throw JournalError(cannotBeMade + temp.string() +
                       " is not a file of its own (a link, a folder or a pipe stands under that name); nothing was "
                       "written. Move it out of the data folder and try again.");
  if (fd < 0)
    throw JournalError(cannotBeMade + temp.string() + " cannot be created (" + why() + "); nothing was written.");
  fd = locked(fd);
  if (fd == -2) throw JournalError(anotherStepRunning(folder_));
  const std::string cannot = "The journal " + journal.string() + " cannot be written (";
  auto fail = [&](const std::string& reason) {
    ::unlinkat(dir, tempName.c_str(), 0);
    ::close(fd);
    throw JournalError(cannot + reason + "); nothing was written.");
  };
  struct stat st {};
  if (::fstatat(dir, journalName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
    fail("the journal of a step that did not end is still there");
  // Its bytes told flushed under the journal's name, which they are about to take.
  const std::string encoded = encode(step, entries);
  sum_ = sumOf(encoded);
  if (::ftruncate(fd, 0) != 0 || !writeAll(fd, encoded) || (toDisk_ && !flushedData(fd, journal.c_str()))) fail(why());
  passWritePoint(journal.c_str());
  if (::renameat(dir, tempName.c_str(), dir, journalName.c_str()) != 0) fail(why());
  if (toDisk_ && !syncFolder(folder_)) {
    const std::string reason = why();
    ::unlinkat(dir, journalName.c_str(), 0);
    fail(reason);
  }
  lock_ = fd;
  ++heldJournals()[folderName(folder_)];
}

FileJournal::~FileJournal() { release(); }

void FileJournal::release() {
  if (lock_ < 0) return;
  ::close(lock_);
  lock_ = -1;
  const std::string key = folderName(folder_);
  if (--heldJournals()[key] <= 0) heldJournals().erase(key);
  // Only now that the journal is gone (or left for a playback) may another step begin.
  folderLock_.reset();
}

void FileJournal::commit(const std::vector<std::string>& names, bool created) {
  for (const std::string& name : names) {
    if (!toDisk_) break;
    const fs::path file = folder_ / name;
    const int fd = ::openat(folderLock_->descriptor(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // No file there: nothing of it to flush. One that is there but cannot be opened is not flushed.
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) continue;
    const bool ok = fd >= 0 && flushedData(fd, file.c_str());
    const std::string reason = why();
    if (fd >= 0) ::close(fd);
    if (!ok)
      throw JournalError((step_ == JournalStep::WorkingFiles ? "The working file " : "The file ") + name +
                         " cannot be flushed to the disk: " + reason);
  }
  if (std::string error; toDisk_ && created && !syncFoldersOf(folder_, names, error))
    throw JournalError(capitalised(error));
  passWritePoint(journalPath(folder_).c_str());
  // As a database engine does, the removal itself is not waited for: lost in a power cut, it
  // undoes a step whose files were all on the disk, and the set stays whole.
  if (::unlinkat(folderLock_->descriptor(), kJournalName, 0) != 0 && errno != ENOENT)
    throw JournalError("The journal " + journalPath(folder_).string() + " cannot be removed: " + why());
  release();
}

bool FileJournal::discard() {
  // Once let go, the journal is no longer this step's to remove.
  if (lock_ < 0) return false;
  const bool removed = ::unlinkat(folderLock_->descriptor(), kJournalName, 0) == 0 || errno == ENOENT;
  const bool ok = removed && (!toDisk_ || syncFolder(folder_));
  release();
  return ok;
}

void FileJournal::leave(const std::string& why) {
  if (lock_ < 0) return;
  leftJournals()[folderName(folder_)] = {sum_, why};
  release();
}

Playback FileJournal::rollback() {
  Playback p;
  p.found = true;
  p.step = step_;
  p.journal = journalPath(folder_).string();
  std::string bytes;
  std::optional<Decoded> journal;
  if (lock_ < 0 || ::lseek(lock_, 0, SEEK_SET) != 0 || !readAll(lock_, bytes))
    p.problem = "the journal " + p.journal + " cannot be read: " + why();
  else if (journal = decode(bytes); !journal)
    p.problem = "the journal " + p.journal + " is not as it was written";
  else
    playBack(folder_, *journal, PutBy::ThisProcess, p);
  release();
  return p;
}

std::optional<std::string> Playback::refusal() const {
  if (busy) return problem;
  if (!found || done) return std::nullopt;
  const StepWords& w = wordsOf(step);
  const std::string unended = w.unended;
  const std::string refused = w.refused;
  const std::string halfWritten = w.halfDone;
  if (damaged && !aside.empty())
    return unended + ", and its journal " + journal + " is damaged and cannot be played back; it was moved to " +
           aside + ". " + halfWritten + w.check + ". Nothing was written; the next step goes on with " + w.goesOn + ".";
  if (damaged)
    return unended + ", and its journal " + journal + " is damaged and cannot be played back; it cannot be moved to " +
           tried + " either (" + problem + "), so it stays, and " + refused + " is refused while it is there. " +
           halfWritten + "once the journal is moved out of the data folder, " + w.check + ". Nothing was written.";
  if (notRegular)
    return unended + " and cannot be undone: " + problem + ". It stays, and " + refused +
           " is refused until it is gone. Nothing was written.";
  const std::string stays = ". The journal stays, and " + refused + " plays it back first and is refused until it can. ";
  // A playback that stopped part-way (a full disk) has put some files back already.
  if (!files.empty() || !removed.empty()) {
    return unended + " and was undone only in part: " + undoneNames(files, removed, ", ") + ", but " + problem +
           stays + "Nothing else was written.";
  }
  return unended + " and cannot be undone: " + problem + stays + "Nothing was written.";
}

std::string Playback::told() const {
  if (!found) return {};
  if (!done) return capitalised(refusal().value_or(problem));
  const StepWords& w = wordsOf(step);
  // The way out of a lock is no longer the planner's to take: the journal is played back.
  if (!leftBecause.empty() && w.notBack) {
    std::string why = leftBecause;
    if (const std::string_view wayOut = "; close it there and try again"; why.ends_with(wayOut))
      why.erase(why.size() - wayOut.size());
    return w.notBack + why + w.backNow + ".";
  }
  const bool listed = step == JournalStep::WorkingFiles && (!files.empty() || !removed.empty());
  return w.undone + (listed ? " (" + undoneNames(files, removed, "; ") + ")." : std::string("."));
}

Playback playBackJournal(const fs::path& folder) {
  Playback p;
  // Nothing to play back: a reader goes on as it would have, whatever runs elsewhere.
  if (kindAt(journalPath(folder)) == NameKind::None && kindAt(newJournalPath(folder)) == NameKind::None) return p;
  // A journal is played back only under the folder's lock: one seen here may belong to a step
  // still running in another process, or be removed by its commit in the meantime.
  const FolderLock lock(folder);
  if (!lock.held()) {
    // Nor in a folder that can be neither opened nor looked into: no journal is known to be there,
    // and the step's own lock says what is wrong with the folder.
    if (const NameKind left = kindAt(journalPath(folder));
        left == NameKind::None || (left == NameKind::Unknown && !lock.busy()))
      return p;
    p.busy = lock.busy();
    p.found = !p.busy;
    p.journal = journalPath(folder).string();
    p.problem = lock.busy() ? lock.refusal() : lock.problem();
    return p;
  }
  // From here every name is reached through the folder that was locked (folder_names.h).
  const int dir = lock.descriptor();
  bool notRegular = false;
  // A journal being written when its process died never became the journal. Anything else under
  // its name stays: the next step refuses it by name.
  if (const int fd = openLocked(newJournalPath(folder), notRegular); fd >= 0) {
    ::unlinkat(dir, newJournalPath(folder).filename().c_str(), 0);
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
    p.problem = anotherStepRunning(folder);
    return p;
  }
  if (fd < 0) return cannotOpen(why());
  p.found = true;
  std::string bytes;
  std::optional<Decoded> decoded;
  if (!readAll(fd, bytes)) {
    p.problem = "the journal " + journal.string() + " cannot be read: " + why();
  } else if (decoded = decode(bytes); !decoded) {
    // Played back, it could put wrong bytes into the files; left in place, it would block every
    // step for good. Aside, it is kept for whoever wants to look into it.
    p.damaged = true;
    p.step = stepInHead(bytes);
    fs::path aside;
    if (moveAside(dir, journal, aside, p.problem)) {
      p.aside = aside.string();
      syncFolder(folder);
    } else {
      p.tried = aside.string();
    }
  } else {
    const auto left = leftJournals().find(folderName(folder));
    if (left != leftJournals().end() && left->second.sum == sumOf(bytes)) p.leftBecause = left->second.why;
    playBack(folder, *decoded, PutBy::Playback, p);
    if (p.done && left != leftJournals().end()) leftJournals().erase(left);
  }
  ::close(fd);
  return p;
}

}  // namespace kv
