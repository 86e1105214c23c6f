#include "records/working_files_step.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "records/working_files.h"

namespace kv {
namespace {

// What is at the path: nothing, the whole bytes of a file, or a failure to read what is there.
struct Found {
  bool exists = false;
  std::optional<std::string> bytes;
  bool regular = false;
};

Found look(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(path, ec);
  if (ec || status.type() == std::filesystem::file_type::not_found) return {};
  if (!std::filesystem::is_regular_file(path, ec)) return {true, std::nullopt, false};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {true, std::nullopt, true};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return {true, std::nullopt, true};
  return {true, std::move(bytes), true};
}

// Rewrites the file in place, so openings that still hold it see the kept bytes.
bool writeWhole(const std::filesystem::path& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return ::close(fd) == 0;
}

}  // namespace

WorkingFilesStep::WorkingFilesStep(std::filesystem::path folder) {
  for (int i = 0; i < kWorkingFileCount; ++i) {
    std::filesystem::path path = workingFilePath(folder, static_cast<WorkingFile>(i));
    Found f = look(path);
    // A file that is there but cannot be read could not be put back: refuse before writing.
    if (f.exists && f.regular && !f.bytes)
      throw WorkingFileError("The working file " + path.filename().string() + " in " + folder.string() +
                             " cannot be read, so it could not be put back if the step failed; nothing was written.");
    const bool leaveAlone = f.exists && !f.regular;
    kept_.push_back({std::move(path), std::move(f.bytes), leaveAlone});
  }
}

WorkingFilesStep::~WorkingFilesStep() {
  if (!committed_) rollback();
}

bool WorkingFilesStep::rollback() {
  if (committed_) return restoreProblem_.empty();
  committed_ = true;
  for (const Kept& k : kept_) {
    if (k.leaveAlone) continue;
    const Found now = look(k.path);
    if (now.exists == k.bytes.has_value() && now.bytes == k.bytes) continue;  // untouched
    bool back = false;
    if (!k.bytes) {
      std::error_code ec;
      back = !now.exists || (std::filesystem::remove(k.path, ec) && !ec);
    } else {
      back = writeWhole(k.path, *k.bytes);
    }
    if (!back) restoreProblem_ += (restoreProblem_.empty() ? "" : ", ") + k.path.filename().string();
  }
  return restoreProblem_.empty();
}

}  // namespace kv
