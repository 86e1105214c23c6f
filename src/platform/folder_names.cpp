#include "platform/folder_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <utility>

namespace kv {

NameKind kindAt(const std::filesystem::path& name) { return kindAt(AT_FDCWD, name.c_str()); }

NameKind kindAt(int folder, const char* name) {
  struct stat st {};
  if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT || errno == ENOTDIR ? NameKind::None : NameKind::Unknown;
  return S_ISREG(st.st_mode) ? NameKind::Regular : NameKind::Other;
}

namespace {

// The files openRegular made in this process, by device and inode.
std::set<std::pair<dev_t, ino_t>>& filesMadeHere() {
  static std::set<std::pair<dev_t, ino_t>> made;
  return made;
}

}  // namespace

bool madeHere(const std::filesystem::path& name) {
  struct stat st {};
  return ::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && filesMadeHere().count({st.st_dev, st.st_ino}) > 0;
}

int openFolderAt(int folder, const char* name) {
  return ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

int openRegular(const std::filesystem::path& name, int flags, bool& notRegular) {
  return openRegularAt(AT_FDCWD, name.c_str(), flags, notRegular);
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
  if (made) filesMadeHere().insert({st.st_dev, st.st_ino});
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int createFresh(const std::filesystem::path& name, mode_t mode, bool& notRegular) {
  return createFreshAt(AT_FDCWD, name.c_str(), mode, notRegular);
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
  return contentsAt(AT_FDCWD, name.c_str(), most);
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
