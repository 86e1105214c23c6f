/*
 * Locks the folder through a descriptor of its own, so closing that descriptor releases the lock.
 */
#include "support/lock_elsewhere.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kv::test {

LockElsewhere::LockElsewhere(const std::filesystem::path& folder)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  // LOCK_NB fails at once instead of waiting.
  held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

LockElsewhere::~LockElsewhere() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace kv::test
