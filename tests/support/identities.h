#pragma once
// Files as another kind of file system shows them, while the object lives: one that gives no handle
// and keeps no birth time (an overlay, a ramfs, some FUSE file systems), where identities are unsure
// and a new file may bear the identity of a removed one; or one that gives handles but keeps no
// birth time (ext3, NFS), where only the handle tells such files apart.

#include "platform/folder_names.h"

namespace kv::test {

class IdentitiesAs {
 public:
  explicit IdentitiesAs(IdentityStandIn standIn) : set_(standIn != IdentityStandIn::None) {
    if (set_) standInForIdentities(standIn);
  }
  ~IdentitiesAs() {
    if (set_) standInForIdentities(IdentityStandIn::None);
  }
  IdentitiesAs(const IdentitiesAs&) = delete;
  IdentitiesAs& operator=(const IdentitiesAs&) = delete;

 private:
  bool set_;
};

// As a file system that gives no handle and keeps no birth time, when `without`.
class IdentitiesWithoutHandles : public IdentitiesAs {
 public:
  explicit IdentitiesWithoutHandles(bool without = true)
      : IdentitiesAs(without ? IdentityStandIn::WithoutHandles : IdentityStandIn::None) {}
};

}  // namespace kv::test
