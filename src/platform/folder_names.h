#pragma once
// The names of the data folder are looked at before anything opens them, and never followed: a
// link there could lead a write outside the folder (to a planner's file, or one that another
// user who can write the folder chose), and a pipe would block an opening or a read for ever.
// The folder itself may well be reached through a link: only the last part of a path is meant.

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The reason given for a name refused by what stands there.
inline constexpr const char* kNotRegularFile = "it is not a regular file";
// What a working file's refusal says of what stands at its name, after the file and its folder.
inline constexpr const char* kNotRegularWorkingFile =
    " is not a regular file (a link, a folder or a pipe stands under its name)";

// A data folder whose lock this process holds is reached through the descriptor the lock opened
// (its anchor): a path inside it means the file of that very folder, also when the folder was
// moved away or another put at its path since, so that a step reads, writes, renames and removes
// only in the folder it locked. The lock anchors and unanchors it; the names are counted.
void anchorFolder(const std::filesystem::path& folder, int fd);
void unanchorFolder(const std::filesystem::path& folder);
// The anchor of the folder (a descriptor this process holds, not to be closed), -1 when none.
int anchorOf(const std::filesystem::path& folder);
// The folder as one name, however the path to it was written ("d", "./d/", "/x/d"): absolute,
// without "." parts and doubled or trailing slashes. A ".." stays where it was written: the system
// takes "lnk/.." to the folder above the one the link leads to, so the name reaches the folder the
// path does. A path the program made absolute once (its data folder) is such a name already, and
// every path built from it by adding names is looked up as it stands.
std::string folderName(const std::filesystem::path& folder);
// Where a path is reached: the anchor of a folder it lies in (up to three folders above it) and
// the rest of the path below it, or the path itself from the current folder (AT_FDCWD).
struct Place {
  int folder = -1;
  std::string name;
};
Place placeOf(const std::filesystem::path& path);
// The anchored folder the path lies in (up to three folders above it), when another folder stands
// at its name now (it was moved away, replaced or re-pointed since it was locked): what cannot be
// reached through the anchor (a database engine opens its files by their paths) must stop then.
std::optional<std::filesystem::path> anchoredFolderMoved(const std::filesystem::path& path);
// Opens the folder for reading and flushing: a copy of its anchor when it has one. -1 when it
// cannot be opened (errno tells).
int openFolder(const std::filesystem::path& folder);

// How many times names of the process's folders may have changed under its openings: files given
// a name of their own or put back by this process, and every lock taken (another process may have
// replaced a file while this one held none). An opening that saw another count looks again
// whether its descriptor is still the file at its name.
unsigned nameChanges();
void namesMayHaveChanged();

enum class NameKind {
  None,     // nothing stands there
  Regular,  // a regular file (a link, even to one, is not)
  Other,    // a link, a folder, a pipe, a device, ...
  Unknown,  // the name cannot be looked at; errno tells why
};
NameKind kindAt(const std::filesystem::path& name);
// The same for a plain name of the folder open at the descriptor `folder` (a path, with AT_FDCWD):
// what is looked at there is the folder the descriptor holds, whatever stands at its path since.
NameKind kindAt(int folder, const char* name);

// Opens the folder at the name of the folder `folder` for reading and flushing, never through a
// link; -1 when it cannot (ENOTDIR or ELOOP: something else stands there; otherwise errno tells).
int openFolderAt(int folder, const char* name);

// Opens the regular file at the name without following a link and without waiting on what can
// block, and checks what it opened again (something else may have been put there meanwhile).
// `flags`: O_RDONLY or O_RDWR, with O_CREAT to make a missing file (mode 0644; madeHere() then
// knows it, where identities are unsure only when made through openRegular, by its path). -1 when
// it cannot: `notRegular` is then true when something other than a regular file stands there, and
// otherwise errno tells why.
int openRegular(const std::filesystem::path& name, int flags, bool& notRegular);
int openRegularAt(int folder, const char* name, int flags, bool& notRegular);

// True when the regular file at the name is one that openRegular made (O_CREAT on a missing
// name) in this process: the very file, not another put at its name since. Where identities are
// unsure (see FileIdentity) the process keeps each file it made open (HeldFile's way) while it
// stands at the name it was made at and this process holds the lock of the folder it was made in
// (folder_lock.h), so that it is told apart all the same; one found elsewhere is let go (else the
// openings kept would grow with every file an import moves into backup/), and so is every one of
// the folder when its lock is let go (else they would grow with every folder the process went
// through). Where a file that is not known stands at the name and the process let go a file it made
// that may stand there (or could not keep one open, or made it outside the lock), it cannot tell:
// false, with `unsure`, when given, true.
bool madeHere(const std::filesystem::path& name, bool* unsure = nullptr);

// A file by its device, inode and birth time, and the handle the file system gives it (which
// holds the inode's generation: an inode freed when a file is removed and given to a new file, even
// within one tick of the clock that stamps birth times, gets another). A file system that gives no
// handle (an overlay, as a container's root and /tmp are; a ramfs; some FUSE file systems) leaves
// the identity unsure: two files there may share it, so that it tells the file apart from another
// only while this process holds it open (see HeldFile).
struct FileIdentity {
  static constexpr std::size_t kHandleBytes = 128;
  dev_t device = 0;
  ino_t inode = 0;
  std::int64_t bornSeconds = 0;
  std::uint32_t bornNanoseconds = 0;
  int handleType = 0;
  std::uint32_t handleSize = 0;  // 0: the file system gave none
  std::array<unsigned char, kHandleBytes> handle{};
  bool sure() const { return handleSize > 0; }
  auto operator<=>(const FileIdentity&) const = default;
};
// For tests: file systems this one stands in for, until set back. With KVARTELO_IDENTITIES set to
// "without-birth-times", "without-handles" or "without-handles-or-holds" in the environment (read
// once, when the program starts) a program of the tests' starts so.
enum class IdentityStandIn : std::uint8_t {
  None,
  WithoutBirthTimes,      // handles, but no birth times (ext3, NFS)
  WithoutHandles,         // neither handles nor birth times (an overlay, a ramfs)
  WithoutHandlesOrHolds,  // as that, and no file can be kept open (the process is out of descriptors)
};
void standInForIdentities(IdentityStandIn standIn);
// The regular file at the name (a link to one followed), at a plain name of the folder open at
// `folder` (a link not followed), or open at the descriptor; none when nothing regular stands
// there or it cannot be looked at.
std::optional<FileIdentity> identityOf(const std::filesystem::path& name);
std::optional<FileIdentity> identityOf(int folder, const char* name);
std::optional<FileIdentity> identityOf(int fd);
// The same, `st` getting the file's status (its size and times) from the one look that read the
// identity.
std::optional<FileIdentity> identityOf(int fd, struct statx& st);

// Who put a file in place. A playback of a journal that a killed run left puts back what that run
// found: another program's step undone, not the planner's doing in this program.
enum class PutBy : std::uint8_t {
  ThisProcess,  // a name of its own, a step of this process put back
  Playback,     // the playback of a journal left in the folder
};
// A file kept from being taken for another while this object (or a copy) lives. Where its identity
// is unsure the process holds the file open: an O_PATH opening, which reads, writes and locks
// nothing (its closing lets go of no lock of the process, such as a database connection's on the
// file) and gives the inode to no other file meanwhile, so that the identity tells the file apart;
// and putHereOver() knows the files this process puts at its name over it from then on. A sure
// identity tells the file apart by itself: nothing is held then.
struct HeldPin;
class HeldFile {
 public:
  HeldFile() = default;
  // The regular file at the name (a plain name of the folder open at `folder`), never through a
  // link; empty when none stands there or it cannot be looked at.
  static HeldFile at(const std::filesystem::path& name);
  static HeldFile at(int folder, const char* name);
  const std::optional<FileIdentity>& identity() const { return identity_; }
  // True when the identity tells the file apart: it is sure, or the file is held.
  bool certain() const { return identity_ && (identity_->sure() || pin_); }

 private:
  friend bool putHereOver(const FileIdentity& now, const HeldFile& was, bool playbacks);
  std::optional<FileIdentity> identity_;
  std::shared_ptr<HeldPin> pin_;
};

// Notes that this process renamed the file `put` into place at `file` (the plain name
// `file.filename()` of the folder open at `folder`) over the file `replaced` (none when no regular
// file stood there), so that putHereOver() knows it. Where identities are unsure, only files held
// then (HeldFile) learn of it, and the file put is held while it stands at that name.
void notePutInPlace(int folder, const std::filesystem::path& file, const FileIdentity& put,
                    const std::optional<FileIdentity>& replaced, PutBy by = PutBy::ThisProcess);
// True when `now` (as the file stands now) is `was`, or a file this process put in place over it,
// or over such a file, and so on: every file between them put there by this process. A file
// another process put at the name is none, nor one that this process put over a file of another's,
// nor (unless `playbacks`) one that a playback put there. Only sure identities tell (see
// FileIdentity): with an unsure one the answer is false, and the caller compares what the files hold.
bool putHereOver(const FileIdentity& now, const FileIdentity& was, bool playbacks = false);
// The same for the file `was` holds; where its identity is unsure, while it is held: of the files
// put since it was taken (another identity that is the same now may be another file's then).
bool putHereOver(const FileIdentity& now, const HeldFile& was, bool playbacks = false);

// Makes a new file at the name for writing, never opening one that is there: a regular file left
// there (by a run that was cut short) is removed first; anything else stays, and -1 is returned
// with `notRegular` true. Otherwise -1 with errno telling why.
int createFresh(const std::filesystem::path& name, mode_t mode, bool& notRegular);
int createFreshAt(int folder, const char* name, mode_t mode, bool& notRegular);

// What stands at the name and, for a regular file that could be read, its whole bytes, or its
// first `most` (nothing when the read failed; errno tells why).
struct NameContents {
  NameKind kind = NameKind::None;
  std::optional<std::string> bytes;
};
NameContents contentsAt(const std::filesystem::path& name, std::size_t most = SIZE_MAX);
NameContents contentsAt(int folder, const char* name, std::size_t most = SIZE_MAX);

// The rest of the file from where it stands, or its next `most` bytes; false on a failure (errno
// tells why).
bool readAll(int fd, std::string& out, std::size_t most = SIZE_MAX);
// All the bytes, however many writes it takes; false on a failure (errno tells why).
bool writeAll(int fd, std::string_view bytes);

}  // namespace kv
