#pragma once
// Files as another kind of file system shows them, while the object lives: one that gives no handle
// and keeps no birth time (an overlay, a ramfs, some FUSE file systems), where identities are unsure
// and a new file may bear the identity of a removed one; or one that gives handles but keeps no
// birth time (ext3, NFS), where only the handle tells such files apart.

#include <filesystem>
#include <fstream>
#include <optional>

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

// Whether files in `folder` are told apart by their handles, as the program sees them (a stand-in
// above included): on an overlay or a ramfs they are not, and no stamp then tells a file unchanged.
inline bool handlesIn(const std::filesystem::path& folder) {
  const std::filesystem::path probe = folder / ".kvartelo-handles-probe";
  std::ofstream(probe).put('x');
  const std::optional<FileIdentity> id = identityOf(probe);
  std::error_code ec;
  std::filesystem::remove(probe, ec);
  return id && id->sure();
}

// Why a test of what a stamp lets the program keep from an earlier reading has nothing to show there.
inline constexpr const char* kNoStampsWithoutHandles =
    "this file system gives no file handles (an overlay, a ramfs): no stamp tells a file unchanged there, so every "
    "reading reads the file, and nothing kept from an earlier reading is there to see";

}  // namespace kv::test
