#include "platform/folder_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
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
  if (it != anchors().end() && --it->second.count <= 0) anchors().erase(it);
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

bool withoutHandles = false;

// The identity of the regular file open at `fd` (an O_PATH opening will do), `st` getting its
// status; none when it is no regular file or cannot be looked at. The handle comes from the same
// opening as the inode, so that both are of one file.
std::optional<FileIdentity> identityOfOpened(int fd, struct statx& st) {
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &st) != 0 || !S_ISREG(st.stx_mode))
    return std::nullopt;
  FileIdentity id;
  id.device = makedev(st.stx_dev_major, st.stx_dev_minor);
  id.inode = st.stx_ino;
  if (withoutHandles) return id;
  if (st.stx_mask & STATX_BTIME) {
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

std::optional<FileIdentity> identityAt(int folder, const char* name, bool follow) {
  const int fd = ::openat(folder, name, O_PATH | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
  if (fd < 0) return std::nullopt;
  struct statx st {};
  std::optional<FileIdentity> id = identityOfOpened(fd, st);
  ::close(fd);
  return id;
}

// The files openRegular made in this process.
std::set<FileIdentity>& filesMadeHere() {
  static std::set<FileIdentity> made;
  return made;
}

// The files this process put in place, each with the file it replaced and who put it there.
struct PutInPlace {
  std::optional<FileIdentity> replaced;
  PutBy by = PutBy::ThisProcess;
};
std::map<FileIdentity, PutInPlace>& filesPutHere() {
  static std::map<FileIdentity, PutInPlace> put;
  return put;
}

}  // namespace

void identitiesWithoutHandles(bool without) { withoutHandles = without; }

bool madeHere(const std::filesystem::path& name, bool* unsure) {
  const Place at = placeOf(name);
  const auto file = identityAt(at.folder, at.name.c_str(), false);
  if (unsure) *unsure = file && !file->sure();
  return file && file->sure() && filesMadeHere().count(*file) > 0;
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

void notePutInPlace(const FileIdentity& put, const std::optional<FileIdentity>& replaced, PutBy by) {
  filesPutHere()[put] = PutInPlace{replaced, by};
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

int openRegular(const std::filesystem::path& name, int flags, bool& notRegular) {
  const Place at = placeOf(name);
  return openRegularAt(at.folder, at.name.c_str(), flags, notRegular);
}

int openRegularAt(int folder, const char* name, int flags, bool& notRegular) {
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
  if (made)
    if (const auto file = identityOf(fd)) filesMadeHere().insert(*file);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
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
