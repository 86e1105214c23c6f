/*
 * Numbers the write points from 1 in passed and compares each number with the two read from the
 * environment at start. At a point the watcher runs first, then the stop, and the kill is left to
 * the caller through the return value. Flushes and locks are reported to watchers without being
 * counted.
 */
#include "platform/write_points.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

namespace kv {

namespace {

long pointFromEnvironment(const char* name) {
  const char* v = std::getenv(name);
  // Unset or non-numeric text gives 0, which no point matches, as passed is at least 1 when
  // compared.
  return v ? std::strtol(v, nullptr, 10) : 0;
}

const long killAt = pointFromEnvironment("KVARTELO_KILL_AT_WRITE");
const long stopAt = pointFromEnvironment("KVARTELO_STOP_AT_WRITE");
long passed = 0;
std::function<void(long, const char*)> watcher;
bool flushesWatched = false;

}  // namespace

bool writePointReached(const char* file) {
  ++passed;
  if (watcher) watcher(passed, file);
  if (passed == stopAt) ::raise(SIGSTOP);
  return passed == killAt;
}

void killAtWritePoint() {
  ::kill(::getpid(), SIGKILL);
  ::_exit(137);
}

namespace {

bool told(bool done, const char* what) {
  // flushesWatched is set only together with a callable watcher, so none is tested for here.
  if (done && flushesWatched) watcher(0, what);
  return done;
}

}  // namespace

bool flushed(int fd, const char* what) { return told(::fsync(fd) == 0, what); }

bool flushedData(int fd, const char* what) { return told(::fdatasync(fd) == 0, what); }

namespace {
std::function<void(const char*)> lockWatcher;
}  // namespace

void watchLocks(std::function<void(const char*)> w) { lockWatcher = std::move(w); }

void lockAboutToBeTaken(const char* folder) {
  if (lockWatcher) lockWatcher(folder);
}

long writePointsPassed() { return passed; }

void watchWritePoints(std::function<void(long point, const char* file)> w, bool flushes) {
  watcher = std::move(w);
  flushesWatched = flushes && watcher;
}

}  // namespace kv
