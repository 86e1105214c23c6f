#pragma once
// Files as a file system that gives no handle and keeps no birth time shows them (an overlay, some
// FUSE file systems), while the object lives: their identities are unsure, and a new file may bear
// the identity of a removed one.

#include "platform/folder_names.h"

namespace kv::test {

class IdentitiesWithoutHandles {
 public:
  explicit IdentitiesWithoutHandles(bool without = true) : set_(without) {
    if (set_) identitiesWithoutHandles(true);
  }
  ~IdentitiesWithoutHandles() {
    if (set_) identitiesWithoutHandles(false);
  }
  IdentitiesWithoutHandles(const IdentitiesWithoutHandles&) = delete;
  IdentitiesWithoutHandles& operator=(const IdentitiesWithoutHandles&) = delete;

 private:
  bool set_;
};

}  // namespace kv::test
