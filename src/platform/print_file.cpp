/*
 * Checks the document before touching the disk, claims a new file by exclusive creation, then
 * writes, flushes and closes it through that one descriptor. The file's device and inode are taken
 * right after it is opened, so that a failed print can later remove its own file and no other. The
 * result holds either the path or an error text.
 */
#include "platform/print_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/folder_names.h"
#include "platform/write_points.h"

namespace kv {

namespace {

// A PDF ends with its end-of-file marker (and maybe a line end): a writer that stopped short
// leaves a file no reader opens.
bool wholePdf(std::string_view pdf) {
  // For a text ending in "%%EOF\n", `end` is the index of the F, and the five characters from `end
  // - 4` are the marker. Testing `end >= 4` first keeps that subtraction from wrapping.
  const std::size_t end = pdf.find_last_not_of("\r\n ");
  return pdf.rfind("%PDF-", 0) == 0 && end != std::string_view::npos && end >= 4 && pdf.substr(end - 4, 5) == "%%EOF";
}

PrintFile notPrinted(const std::string& why) { return {{}, "The document was not printed: " + why}; }

// Removes the file this print made, and only that one: something else may stand at its name by now.
bool removeOwn(const std::filesystem::path& file, const struct stat& own) {
  struct stat now {};
  return ::lstat(file.c_str(), &now) == 0 && now.st_dev == own.st_dev && now.st_ino == own.st_ino &&
         ::unlink(file.c_str()) == 0;
}

}  // namespace

PrintFile writePrintFile(const std::filesystem::path& dataFolder, const std::string& name, std::string_view pdf) {
  if (!wholePdf(pdf)) return notPrinted("the PDF writer did not end the document.");
  const std::filesystem::path dir = dataFolder / "print";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || ::access(dir.c_str(), W_OK | X_OK) != 0)
    return notPrinted("the folder " + dir.string() + " cannot be written (" +
                      (ec ? ec.message() : std::string(std::strerror(errno))) + ").");
  std::filesystem::path file;
  int fd = -1;
  // Only EEXIST moves on to the next number: with -1 and -2 taken, the third try makes -3. Any
  // other error returns, since a higher number would not cure it and the loop would not end.
  for (int n = 1; fd < 0; ++n) {
    file = dir / (name + "-" + std::to_string(n) + ".pdf");
    fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST)
      return notPrinted("the file " + file.string() + " cannot be written (" + std::strerror(errno) + ").");
  }
  struct stat own {};
  bool done = ::fstat(fd, &own) == 0 && writeAll(fd, pdf) && flushed(fd, file.c_str());
  // Kept before close(), which may overwrite errno. An error of close() counts only when every
  // step before it succeeded, so the first cause is the one told.
  int why = errno;
  if (::close(fd) != 0 && done) {
    done = false;
    why = errno;
  }
  if (done) return {file, {}};
  const std::string cut = "the file " + file.string() + " could not be written whole (" + std::strerror(why) + ")";
  if (!removeOwn(file, own))
    return notPrinted(cut + ", and it could not be removed: delete it, it holds part of the document.");
  return notPrinted(cut + ", so it was removed. Print the document again once the disk can take it.");
}

}  // namespace kv
