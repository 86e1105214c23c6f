#pragma once
// The data folder's lock as another process takes it. A folder's lock belongs to an opening of
// the folder, not to a process: a new opening of the folder meets this process's own lock as
// another process's would, and holds one that this process's steps meet as another's.

#include <filesystem>

namespace kv::test {

// Takes the folder's lock for a step through an opening of its own, without waiting, and holds
// it until the object goes.
class LockElsewhere {
 public:
  explicit LockElsewhere(const std::filesystem::path& folder);
  ~LockElsewhere();
  LockElsewhere(const LockElsewhere&) = delete;
  LockElsewhere& operator=(const LockElsewhere&) = delete;
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// Whether another process could take the folder's lock for a step now.
inline bool anotherCouldLock(const std::filesystem::path& folder) { return LockElsewhere(folder).held(); }

}  // namespace kv::test
