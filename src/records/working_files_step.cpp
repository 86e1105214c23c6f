#include "records/working_files_step.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "records/working_files.h"

namespace kv {
namespace {

std::optional<std::string> readWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Rewrites the file in place, so openings that still hold it see the kept bytes.
bool writeWhole(const std::filesystem::path& path, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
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
    kept_.push_back({path, readWhole(path)});
  }
}

WorkingFilesStep::~WorkingFilesStep() {
  if (!committed_) rollback();
}

bool WorkingFilesStep::rollback() {
  bool ok = true;
  for (const Kept& k : kept_) {
    std::optional<std::string> now = readWhole(k.path);
    if (now == k.bytes) continue;  // untouched (a file the step could not write stays as it was)
    if (!k.bytes) {
      std::error_code ec;
      std::filesystem::remove(k.path, ec);
      ok = ok && !ec;
    } else {
      ok = writeWhole(k.path, *k.bytes) && ok;
    }
  }
  committed_ = true;
  return ok;
}

}  // namespace kv
