/*
 * Runs a test body without root's rights and brings its failures back. As root, runUnprivileged
 * gives the folder to user 65534 and forks; runChild drops to that user, runs the body and writes
 * the failures into a pipe. The parent reads the pipe to its end, waits for the child and raises
 * the failures again in the current test. Without root the body runs in place. insideBody marks
 * the body's run either way, so that ProgramForNobody can tell when it is made too late.
 */
#include "support/unprivileged.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <system_error>

namespace kv::test {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

bool insideBody = false;

// Marks the body's run, also when it throws.
class InsideBody {
 public:
  InsideBody() : was_(insideBody) { insideBody = true; }
  ~InsideBody() { insideBody = was_; }
  InsideBody(const InsideBody&) = delete;
  InsideBody& operator=(const InsideBody&) = delete;

 private:
  // The earlier value is put back, so the end of a nested body does not clear the mark of the
  // outer one.
  bool was_;
};

// A failure crosses the pipe as file, line and message, each ended by a zero byte.
void writeAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    // write may take fewer bytes than it is given, so the loop goes on from where it stopped.
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

void sendFailure(int fd, const std::string& file, int line, const std::string& message) {
  writeAll(fd, file + '\0' + std::to_string(line) + '\0' + message + '\0');
}

bool giveAway(const std::filesystem::path& folder, std::string& problem) {
  std::error_code ec;
  auto own = [&](const std::filesystem::path& p) {
    // lchown changes a symbolic link itself and not its target, which may lie outside the folder.
    if (::lchown(p.c_str(), kNobody, kNoGroup) != 0) {
      problem = p.string() + " cannot be given to nobody: " + std::strerror(errno);
      return false;
    }
    return true;
  };
  if (!own(folder)) return false;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (!own(it->path())) return false;
  if (ec) problem = folder.string() + " cannot be walked: " + ec.message();
  return !ec;
}

[[noreturn]] void runChild(int fd, const std::function<void()>& body, const std::filesystem::path& temp) {
  // The body's temporary folders go into one of nobody's own: TMPDIR may be a folder only root can
  // write (an overlay mounted for the suite, say).
  ::setenv("TMPDIR", temp.c_str(), 1);
  // The groups go before the user: once the process is no longer root it may not change them.
  if (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0 || ::geteuid() != kNobody) {
    sendFailure(fd, __FILE__, __LINE__, std::string("cannot become nobody: ") + std::strerror(errno));
    ::_exit(1);
  }
  // The fork copied the test's result with the parts recorded before it. Only parts from `earlier`
  // on are sent, or the parent would report the older ones twice.
  const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  const int earlier = result->total_part_count();
  try {
    const InsideBody inside;
    body();
  } catch (const std::exception& e) {
    sendFailure(fd, __FILE__, __LINE__, std::string("the body threw: ") + e.what());
  } catch (...) {
    sendFailure(fd, __FILE__, __LINE__, "the body threw");
  }
  for (int i = earlier; i < result->total_part_count(); ++i) {
    const ::testing::TestPartResult& part = result->GetTestPartResult(i);
    if (part.failed()) sendFailure(fd, part.file_name() ? part.file_name() : "", part.line_number(), part.message());
  }
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(0);  // no exit handlers: they belong to the parent
}

}  // namespace

bool insideUnprivilegedBody() { return insideBody; }

void runUnprivileged(const std::filesystem::path& folder, const std::function<void()>& body,
                     const std::function<void()>& first) {
  if (::geteuid() != 0) {
    if (first) first();
    const InsideBody inside;
    body();
    return;
  }
  std::string problem;
  // Owned by the parent: the child leaves through _exit, which runs no destructor of this frame,
  // so the folder is removed once, after the child's end.
  const TempFolder temp;
  if (!giveAway(folder, problem) || !giveAway(temp.path(), problem)) {
    ADD_FAILURE() << problem;
    return;
  }
  if (first) first();
  int fds[2];
  if (::pipe(fds) != 0) {
    ADD_FAILURE() << "no pipe: " << std::strerror(errno);
    return;
  }
  std::fflush(stdout);  // else the child prints again what the parent has buffered
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ADD_FAILURE() << "cannot fork: " << std::strerror(errno);
    ::close(fds[0]);
    ::close(fds[1]);
    return;
  }
  if (pid == 0) {
    ::close(fds[0]);
    runChild(fds[1], body, temp.path());
  }
  ::close(fds[1]);
  // The pipe is read to its end before waitpid. A child with more to send than the pipe holds
  // would otherwise block in write while the parent waited for its exit.
  std::string bytes;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }

  std::string fields[3];
  int k = 0;
  for (const char c : bytes) {
    if (c != '\0') {
      fields[k] += c;
      continue;
    }
    if (++k == 3) {
      ADD_FAILURE_AT(fields[0].c_str(), std::atoi(fields[1].c_str())) << "(as nobody) " << fields[2];
      for (std::string& f : fields) f.clear();
      k = 0;
    }
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    ADD_FAILURE() << "the unprivileged child ended badly (status " << status << ")";
}

ProgramForNobody::ProgramForNobody(const BuildProgram& program) : BuildProgram(program.path_) {
  forNobody_ = true;
  if (insideBody)
    ADD_FAILURE() << "a ProgramForNobody of " << program.path_ << " is made in a body run by runUnprivileged: "
                  << "nobody cannot copy the program; make it before runUnprivileged.";
  if (::geteuid() != 0) return;
  // The folder is given away along with the copy, since mkdtemp makes it open to its owner alone.
  folder_ = std::make_unique<TempFolder>();
  path_ = folder_->path() / program.path_.filename();
  std::error_code ec;
  std::filesystem::copy_file(program.path_, path_, ec);
  std::string problem;
  if (ec)
    ADD_FAILURE() << program.path_ << " cannot be copied for nobody: " << ec.message();
  else if (!giveAway(folder_->path(), problem))
    ADD_FAILURE() << problem;
}

}  // namespace kv::test
