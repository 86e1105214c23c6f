#pragma once
// The points at which a step changes the files of the data folder on disk (each record written,
// each move of the journal) are counted, so that a test can stop the process at any one of them
// and show that the working files are whole when the program starts again.
//
// With KVARTELO_KILL_AT_WRITE=N in the environment (read once, when the program starts) the
// process is killed with SIGKILL at point N; with KVARTELO_STOP_AT_WRITE=N it stops (SIGSTOP)
// there, before the point's change, until it is continued, so that a test can change the folder
// in the middle of a step. Without them a point costs an addition and two tests.

#include <functional>

namespace kv {

// Counts one point, at which `file` is changed; true when the process is to be killed here. A
// caller that writes may first leave half of its write on disk, as a power cut can, and then
// call killAtWritePoint().
bool writePointReached(const char* file);
[[noreturn]] void killAtWritePoint();
// Counts one point and kills the process when it is the one named.
inline void passWritePoint(const char* file) {
  if (writePointReached(file)) killAtWritePoint();
}
// The points passed so far by this process.
long writePointsPassed();
// For tests: called at every point with its number and the file it changes (none to stop); with
// `flushes`, also with point 0 and the file or folder at every flush that flushed() or
// flushedData() made.
void watchWritePoints(std::function<void(long point, const char* file)> watcher, bool flushes = false);
// Flushes the open file or folder to the disk (fsync; flushedData: its bytes and size only, as
// fdatasync does), and once it is flushed tells the watcher that `what` was, so that a test can
// check the order of a step's writes, flushes and removals, which no kill shows: a flush left out
// is a report left out. False when it failed (errno tells why; the watcher is not told). Not
// counted: the points stay numbered as they were.
bool flushed(int fd, const char* what);
bool flushedData(int fd, const char* what);

// For tests of races that no write point shows: called just before this process asks the system
// for a folder's lock (a lock already held here, and counted, asks nothing; a step begun inside a
// reading asks for it exclusive, and refused, shared again), with the folder's path.
void watchLocks(std::function<void(const char* folder)> watcher);
void lockAboutToBeTaken(const char* folder);

}  // namespace kv
