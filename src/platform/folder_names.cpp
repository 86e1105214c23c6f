#include "platform/folder_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

namespace kv {

namespace {

struct Anchor {
  int fd = -1;
  int count = 0;
};

// The anchored folders, by folderName.
std::map<std::string, Anchor, std::less<>>& anchors() {
  static std::map<std::string, Anchor, std::less<>> held;
  return held;
}

// A path that is its own folderName: absolute, with no "." part and no doubled or trailing slash.
// Most paths into a data folder are; they are looked up without being rebuilt.
bool plainAbsolute(std::string_view p) {
  if (p.empty() || p.front() != '/') return false;
  if (p.size() == 1) return true;
  if (p.back() == '/' || p.find("//") != std::string_view::npos) return false;
  // A part that begins with "." is rare ("..", ".import"): only a lone "." is not plain.
  for (std::size_t at = p.find("/."); at != std::string_view::npos; at = p.find("/.", at + 2))
    if (at + 2 == p.size() || p[at + 2] == '/') return false;
  return true;
}

// True when a path below a folder has a ".." part: it leads out of the folder, not into it.
bool leavesFolder(std::string_view below) {
  for (std::size_t at = below.find(".."); at != std::string_view::npos; at = below.find("..", at + 2))
    if ((at == 0 || below[at - 1] == '/') && (at + 2 == below.size() || below[at + 2] == '/')) return true;
  return false;
}

// The anchored folder a path lies in (up to kAnchoredDepth folders above it), with the rest of
// the path below it; none when it lies in none.
struct Anchored {
  const std::string* name = nullptr;
  int fd = -1;
  std::string below;
};
Anchored anchoredAt(const std::filesystem::path& path);

// Lets go the files made here that were held for the lock of the folder, now let go.
void letGoMadeFilesIn(std::string_view folder);

std::atomic<unsigned> changes{0};

// The folders above a path that may be anchored: a data folder and two below it (backup/<stamp>/).
constexpr int kAnchoredDepth = 3;

}  // namespace

std::string folderName(const std::filesystem::path& folder) {
  const std::string& p = folder.native();
  if (plainAbsolute(p)) return p;
  bool rooted = !p.empty() && p.front() == '/';
  std::string name;
  if (!rooted) {
    std::error_code ec;
    name = std::filesystem::current_path(ec).native();
    rooted = !ec;
    while (!name.empty() && name.back() == '/') name.pop_back();
  }
  // ".." stays: the system takes "lnk/.." to the folder above the one a link leads to, which the
  // text does not tell.
  for (std::size_t at = 0; at <= p.size();) {
    std::size_t end = p.find('/', at);
    if (end == std::string::npos) end = p.size();
    if (const std::string_view part(p.data() + at, end - at); !part.empty() && part != ".") {
      if (rooted || !name.empty()) name += '/';
      name += part;
    }
    at = end + 1;
  }
  if (name.empty()) return rooted ? "/" : ".";
  return name;
}

void anchorFolder(const std::filesystem::path& folder, int fd) {
  Anchor& a = anchors()[folderName(folder)];
  a.fd = fd;
  ++a.count;
}

void unanchorFolder(const std::filesystem::path& folder) {
  const auto it = anchors().find(folderName(folder));
  if (it == anchors().end() || --it->second.count > 0) return;
  letGoMadeFilesIn(it->first);
  anchors().erase(it);
}

int anchorOf(const std::filesystem::path& folder) {
  if (anchors().empty()) return -1;
  const auto it = plainAbsolute(folder.native()) ? anchors().find(std::string_view(folder.native()))
                                                 : anchors().find(folderName(folder));
  return it == anchors().end() ? -1 : it->second.fd;
}

namespace {

Anchored anchoredAt(const std::filesystem::path& path) {
  if (anchors().empty()) return {};
  std::string normal;
  std::string_view whole = path.native();
  if (!plainAbsolute(whole)) {
    normal = folderName(path);
    whole = normal;
  }
  // The innermost anchored folder that the path lies in: a process anchors a folder or two, so
  // each is compared with the head of the path.
  Anchored found;
  for (const auto& [name, anchor] : anchors()) {
    if (whole.size() <= name.size() + 1 || whole[name.size()] != '/' || name.size() < 2 ||
        whole.compare(0, name.size(), name) != 0 || (found.name && found.name->size() >= name.size()))
      continue;
    const std::string_view below = whole.substr(name.size() + 1);
    if (std::count(below.begin(), below.end(), '/') >= kAnchoredDepth || leavesFolder(below)) continue;
    found = {&name, anchor.fd, std::string(below)};
  }
  return found;
}

}  // namespace

Place placeOf(const std::filesystem::path& path) {
  if (Anchored a = anchoredAt(path); a.name) return {a.fd, std::move(a.below)};
  return {AT_FDCWD, path.string()};
}

std::optional<std::filesystem::path> anchoredFolderMoved(const std::filesystem::path& path) {
  const Anchored at = anchoredAt(path);
  if (!at.name) return std::nullopt;
  struct stat locked {}, named {};
  if (::fstat(at.fd, &locked) == 0 && ::stat(at.name->c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
      locked.st_ino == named.st_ino)
    return std::nullopt;
  return *at.name;
}

int openFolder(const std::filesystem::path& folder) {
  if (const int anchor = anchorOf(folder); anchor >= 0) return ::fcntl(anchor, F_DUPFD_CLOEXEC, 0);
  return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

unsigned nameChanges() { return changes.load(std::memory_order_relaxed); }
void namesMayHaveChanged() { changes.fetch_add(1, std::memory_order_relaxed); }

NameKind kindAt(const std::filesystem::path& name) {
  const Place at = placeOf(name);
  return kindAt(at.folder, at.name.c_str());
}

NameKind kindAt(int folder, const char* name) {
  struct stat st {};
  if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT || errno == ENOTDIR ? NameKind::None : NameKind::Unknown;
  return S_ISREG(st.st_mode) ? NameKind::Regular : NameKind::Other;
}

namespace {

IdentityStandIn standInFromEnvironment() {
  const char* v = std::getenv("KVARTELO_IDENTITIES");
  const std::string_view named = v ? v : "";
  if (named == "without-birth-times") return IdentityStandIn::WithoutBirthTimes;
  if (named == "without-handles") return IdentityStandIn::WithoutHandles;
  if (named == "without-handles-or-holds") return IdentityStandIn::WithoutHandlesOrHolds;
  return IdentityStandIn::None;
}

IdentityStandIn& standIn() {
  static IdentityStandIn in = standInFromEnvironment();
  return in;
}

bool withoutHandles() {
  return standIn() == IdentityStandIn::WithoutHandles || standIn() == IdentityStandIn::WithoutHandlesOrHolds;
}

// The identity of the regular file open at `fd` (an O_PATH opening will do), `st` getting its
// status; none when it is no regular file or cannot be looked at. The handle comes from the same
// opening as the inode, so that both are of one file.
std::optional<FileIdentity> identityOfOpened(int fd, struct statx& st) {
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &st) != 0 || !S_ISREG(st.stx_mode))
    return std::nullopt;
  FileIdentity id;
  id.device = makedev(st.stx_dev_major, st.stx_dev_minor);
  id.inode = st.stx_ino;
  if (withoutHandles()) return id;
  if ((st.stx_mask & STATX_BTIME) && standIn() != IdentityStandIn::WithoutBirthTimes) {
    id.bornSeconds = st.stx_btime.tv_sec;
    id.bornNanoseconds = st.stx_btime.tv_nsec;
  }
  alignas(struct file_handle) unsigned char buffer[sizeof(struct file_handle) + FileIdentity::kHandleBytes] = {};
  auto* handle = reinterpret_cast<struct file_handle*>(buffer);
  handle->handle_bytes = FileIdentity::kHandleBytes;
  int mount = 0;
  if (::name_to_handle_at(fd, "", handle, &mount, AT_EMPTY_PATH) == 0 &&
      handle->handle_bytes <= FileIdentity::kHandleBytes) {
    id.handleType = handle->handle_type;
    id.handleSize = handle->handle_bytes;
    std::copy_n(handle->f_handle, id.handleSize, id.handle.begin());
  }
  return id;
}

// An opening of the name that reads, writes and locks nothing: enough to look at the file, or to
// hold it.
int openPath(int folder, const char* name, bool follow) {
  return ::openat(folder, name, O_PATH | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
}

std::optional<FileIdentity> identityAt(int folder, const char* name, bool follow) {
  const int fd = openPath(folder, name, follow);
  if (fd < 0) return std::nullopt;
  struct statx st {};
  std::optional<FileIdentity> id = identityOfOpened(fd, st);
  ::close(fd);
  return id;
}

// Whether a file may be kept open to hold it (the stand-in for a process out of descriptors keeps
// none).
bool holdsKept() { return standIn() != IdentityStandIn::WithoutHandlesOrHolds; }

// Whether the file held open at `fd` (identity `file`) stands at the name (a path, looked up as
// it stands now): being held, no other file shows its identity.
bool standsAt(const std::string& name, const FileIdentity& file) {
  const Place at = placeOf(name);
  return identityAt(at.folder, at.name.c_str(), false) == file;
}

// An opening that holds the file at the plain name of the folder, when that is the file `file`;
// -1 when it is not, or cannot be held.
int holdAt(int folder, const char* name, const FileIdentity& file) {
  if (!holdsKept()) return -1;
  const int fd = openPath(folder, name, false);
  if (fd < 0) return -1;
  struct statx st {};
  if (identityOfOpened(fd, st) == file) return fd;
  ::close(fd);
  return -1;
}

// The files openRegular made in this process whose identities are sure.
std::set<FileIdentity>& filesMadeHere() {
  static std::set<FileIdentity> made;
  return made;
}

// Those whose identities are unsure, each held while it stands at the name it was made at (by its
// folderName) and the lock of the folder it was made in is held here.
struct MadeHeld {
  std::string name;
  std::string folder;  // the anchored folder
  FileIdentity file;
  int fd = -1;
};
std::vector<MadeHeld>& madeHeld() {
  static std::vector<MadeHeld> held;
  return held;
}
// The names where a file made here was let go while it may still stand somewhere, or could not be
// held: a file there whose identity is unsure may be one made here.
std::set<std::string, std::less<>>& madeLetGoAt() {
  static std::set<std::string, std::less<>> names;
  return names;
}

// Lets go a file made here: one removed (no name left) can never stand at its name again; one
// that has a name may, and is then no longer told apart.
void letGo(const MadeHeld& m) {
  struct stat st {};
  if (::fstat(m.fd, &st) != 0 || st.st_nlink > 0) madeLetGoAt().insert(m.name);
  ::close(m.fd);
}

// Lets go the files made here that stand no longer at the name they were made at, so that what is
// held follows the files that stand where the process made them.
void letGoMovedMadeFiles() {
  std::erase_if(madeHeld(), [](const MadeHeld& m) {
    if (standsAt(m.name, m.file)) return false;
    letGo(m);
    return true;
  });
}

// Without the folder's lock nothing of the process asks for its files any more (a run that asks
// holds the lock from before it makes them), and a process that goes through many folders would
// otherwise hold the working files of every one of them.
void letGoMadeFilesIn(std::string_view folder) {
  std::erase_if(madeHeld(), [&](const MadeHeld& m) {
    if (m.folder != folder) return false;
    letGo(m);
    return true;
  });
}

// Notes the file just made (open at `fd`) at the plain name of the folder, reached as `path` when
// that is known.
void noteMade(int fd, int folder, const char* name, const std::string* path) {
  const std::optional<FileIdentity> file = identityOf(fd);
  if (!file) return;
  if (file->sure()) {
    filesMadeHere().insert(*file);
    return;
  }
  if (!path) return;
  letGoMovedMadeFiles();
  // Held only under the lock of the folder it was made in: nothing asks for it outside one.
  const Anchored in = anchoredAt(*path);
  const int held = in.name ? holdAt(folder, name, *file) : -1;
  if (held < 0) {
    madeLetGoAt().insert(*path);
    return;
  }
  madeHeld().push_back({*path, *in.name, *file, held});
}

// The files this process put in place with sure identities, each with the file it replaced and who
// put it there.
struct PutInPlace {
  std::optional<FileIdentity> replaced;
  PutBy by = PutBy::ThisProcess;
};
std::map<FileIdentity, PutInPlace>& filesPutHere() {
  static std::map<FileIdentity, PutInPlace> put;
  return put;
}

}  // namespace

// A file held for HeldFile objects (one for all that hold it), with the files this process put at
// its name over it since, or over such a file, each held while it stands at the name it was put at.
struct HeldPin {
  struct Over {
    std::string name;  // the folderName of the file put
    FileIdentity file;
    int fd = -1;
    bool playback = false;  // a playback put it, or one of the files between
  };
  FileIdentity file;
  int fd = -1;
  std::vector<Over> over;
  HeldPin(const FileIdentity& f, int d) : file(f), fd(d) {}
  ~HeldPin();
  HeldPin(const HeldPin&) = delete;
  HeldPin& operator=(const HeldPin&) = delete;
};

namespace {

// Kept past the end of the program's statics: a pin let go then still takes itself out.
std::map<FileIdentity, std::weak_ptr<HeldPin>>& heldPins() {
  static auto* pins = new std::map<FileIdentity, std::weak_ptr<HeldPin>>;
  return *pins;
}

}  // namespace

HeldPin::~HeldPin() {
  heldPins().erase(file);
  for (const Over& o : over) ::close(o.fd);
  ::close(fd);
}

void standInForIdentities(IdentityStandIn in) { standIn() = in; }

bool madeHere(const std::filesystem::path& name, bool* unsure) {
  if (unsure) *unsure = false;
  const Place at = placeOf(name);
  const auto file = identityAt(at.folder, at.name.c_str(), false);
  if (!file) return false;
  if (file->sure()) return filesMadeHere().count(*file) > 0;
  // Each file held keeps its identity to itself.
  for (const MadeHeld& m : madeHeld())
    if (m.file == *file) return true;
  if (unsure) *unsure = madeLetGoAt().count(folderName(name)) > 0;
  return false;
}

std::optional<FileIdentity> identityOf(const std::filesystem::path& name) {
  const Place at = placeOf(name);
  return identityAt(at.folder, at.name.c_str(), true);
}

std::optional<FileIdentity> identityOf(int folder, const char* name) { return identityAt(folder, name, false); }

std::optional<FileIdentity> identityOf(int fd) {
  struct statx st {};
  return identityOfOpened(fd, st);
}

std::optional<FileIdentity> identityOf(int fd, struct statx& st) { return identityOfOpened(fd, st); }

HeldFile HeldFile::at(const std::filesystem::path& name) {
  const Place at = placeOf(name);
  return HeldFile::at(at.folder, at.name.c_str());
}

HeldFile HeldFile::at(int folder, const char* name) {
  HeldFile h;
  const int fd = openPath(folder, name, false);
  if (fd < 0) return h;
  struct statx st {};
  h.identity_ = identityOfOpened(fd, st);
  if (!h.identity_ || h.identity_->sure() || !holdsKept()) {
    ::close(fd);
    return h;
  }
  // Held already: the same file, as no other shows the identity of one held.
  if (const auto it = heldPins().find(*h.identity_); it != heldPins().end())
    if ((h.pin_ = it->second.lock())) {
      ::close(fd);
      return h;
    }
  h.pin_ = std::make_shared<HeldPin>(*h.identity_, fd);
  heldPins()[*h.identity_] = h.pin_;
  return h;
}

void notePutInPlace(int folder, const std::filesystem::path& file, const FileIdentity& put,
                    const std::optional<FileIdentity>& replaced, PutBy by) {
  if (put.sure()) {
    filesPutHere()[put] = PutInPlace{replaced, by};
    return;
  }
  // Only a file held can be told from another on its inode: each held file learns of a file put
  // over it, or over a file put over it since.
  if (!replaced) return;
  const std::string name = folderName(file), plain = file.filename().string();
  for (const auto& [identity, weak] : heldPins()) {
    const std::shared_ptr<HeldPin> pin = weak.lock();
    if (!pin) continue;
    bool over = pin->file == *replaced, playback = by == PutBy::Playback;
    for (const HeldPin::Over& o : pin->over)
      if (o.file == *replaced) {
        over = true;
        playback = playback || o.playback;
      }
    if (!over) continue;
    // The files put before that no longer stand at their names (the one replaced, say) are let
    // go: what is held follows the files that stand there.
    std::erase_if(pin->over, [](const HeldPin::Over& o) {
      if (standsAt(o.name, o.file)) return false;
      ::close(o.fd);
      return true;
    });
    if (const int fd = holdAt(folder, plain.c_str(), put); fd >= 0) pin->over.push_back({name, put, fd, playback});
  }
}

bool putHereOver(const FileIdentity& now, const HeldFile& was, bool playbacks) {
  if (!was.identity_) return false;
  if (!was.pin_) return putHereOver(now, *was.identity_, playbacks);
  // Held since it was taken: no other file shows its identity, nor that of a file held put over it.
  if (now == was.pin_->file) return true;
  for (const HeldPin::Over& o : was.pin_->over)
    if (o.file == now) return playbacks || !o.playback;
  return false;
}

bool putHereOver(const FileIdentity& now, const FileIdentity& was, bool playbacks) {
  if (!was.sure()) return false;
  const auto& put = filesPutHere();
  std::optional<FileIdentity> file = now;
  // Each step goes to an older file: no more steps than files noted.
  for (std::size_t steps = 0; file && file->sure() && steps <= put.size(); ++steps) {
    if (*file == was) return true;
    const auto it = put.find(*file);
    if (it == put.end() || (it->second.by == PutBy::Playback && !playbacks)) return false;
    file = it->second.replaced;
  }
  return false;
}

int openFolderAt(int folder, const char* name) {
  return ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

namespace {

// openRegularAt, `path` naming the file for madeHere() where it is known.
int openRegularIn(int folder, const char* name, int flags, bool& notRegular, const std::string* path) {
  notRegular = false;
  // Looked at first: opening a device may already do something.
  const NameKind kind = kindAt(folder, name);
  if (kind == NameKind::Other) {
    notRegular = true;
    return -1;
  }
  constexpr int kAlways = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  // A missing file is made exclusively, so that it is known to be this process's own.
  bool made = false;
  int fd = -1;
  if ((flags & O_CREAT) && kind == NameKind::None) {
    fd = ::openat(folder, name, flags | O_EXCL | kAlways, 0644);
    made = fd >= 0;
  }
  if (fd < 0 && !made) fd = ::openat(folder, name, flags | kAlways, 0644);
  if (fd < 0) {
    // A link put there since it was looked at.
    notRegular = errno == ELOOP;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    ::close(fd);
    errno = e;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    notRegular = true;
    return -1;
  }
  if (made) noteMade(fd, folder, name, path);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

int openRegular(const std::filesystem::path& name, int flags, bool& notRegular) {
  const Place at = placeOf(name);
  const std::string path = flags & O_CREAT ? folderName(name) : std::string();
  return openRegularIn(at.folder, at.name.c_str(), flags, notRegular, flags & O_CREAT ? &path : nullptr);
}

int openRegularAt(int folder, const char* name, int flags, bool& notRegular) {
  return openRegularIn(folder, name, flags, notRegular, nullptr);
}

int createFresh(const std::filesystem::path& name, mode_t mode, bool& notRegular) {
  const Place at = placeOf(name);
  return createFreshAt(at.folder, at.name.c_str(), mode, notRegular);
}

int createFreshAt(int folder, const char* name, mode_t mode, bool& notRegular) {
  notRegular = false;
  constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(folder, name, flags, mode);
  if (fd < 0 && errno == EEXIST && kindAt(folder, name) == NameKind::Regular) {
    ::unlinkat(folder, name, 0);
    fd = ::openat(folder, name, flags, mode);
  }
  if (fd < 0 && errno == EEXIST) notRegular = true;
  return fd;
}

NameContents contentsAt(const std::filesystem::path& name, std::size_t most) {
  const Place at = placeOf(name);
  return contentsAt(at.folder, at.name.c_str(), most);
}

NameContents contentsAt(int folder, const char* name, std::size_t most) {
  NameContents c;
  c.kind = kindAt(folder, name);
  if (c.kind != NameKind::Regular) return c;
  bool notRegular = false;
  const int fd = openRegularAt(folder, name, O_RDONLY, notRegular);
  if (fd < 0) {
    if (notRegular) c.kind = NameKind::Other;
    return c;
  }
  std::string bytes;
  const bool read = readAll(fd, bytes, most);
  const int e = errno;
  ::close(fd);
  errno = e;
  if (read) c.bytes = std::move(bytes);
  return c;
}

bool readAll(int fd, std::string& out, std::size_t most) {
  out.clear();
  // A working file comes whole in one read.
  char buffer[65536];
  while (out.size() < most) {
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, most - out.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

bool writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace kv
