#pragma once
// What another program does to a data folder while a window of this one holds what it read there:
// its import of a school (the build's benchmark, a process of its own) and its write to a table
// (through a connection of its own, whose writes this process does not count as its own).

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/file_journal.h"
#include "support/build_program.h"
#include "support/temp_folder.h"

namespace kv::test {

// Writes field `field` of the record with row id `id` of `table` in the database file, as another
// program's connection would. Adds a test failure when it cannot.
void writeFieldElsewhere(const std::filesystem::path& file, const std::string& table, const std::string& field,
                         long long id, const std::string& text);

// Another program's copy of the file's very bytes put at its name (a new file renamed over it, its
// mode and modification time kept, as `cp -p` and `mv` leave it), as a sync tool or a restore from
// a backup leaves it: no record changes.
void putSameBytesElsewhere(const std::filesystem::path& file);

// Another program's write of one cell of the hours assignment (rep.db): the school's tables
// changed in place. Adds a test failure when it cannot.
void writesTheHoursAssignment(const std::filesystem::path& folder);

// Another machine's copy of the table: the bytes of the file as it stands now with field `field`
// of the record with row id `id` written once more through another program's connection, so one
// commit past it (of the change counter a commit of this process over the same state leaves).
std::string bytesOneCommitOn(const std::filesystem::path& file, const std::string& table, const std::string& field,
                             long long id, const std::string& text);
// The bytes written over the file in place, as a plain `cp` or a sync tool leaves them: the same
// inode. Adds a test failure when it cannot.
void writeInPlaceElsewhere(const std::filesystem::path& file, const std::string& bytes);
// The same, its modification time then set back to `modified`, as `cp -p` or `rsync -t --inplace`
// leaves it: only the status-change time tells when the file changed.
void writeInPlaceElsewhere(const std::filesystem::path& file, const std::string& bytes, const std::timespec& modified);

// A statement run by another program's connection on the database file (a table dropped or
// renamed, the file put in write-ahead mode). Adds a test failure when it fails.
void execElsewhere(const std::filesystem::path& file, const std::string& sql);

// Another program's transaction over two tables, killed at its commit point: `sql` runs on the
// first file with the second attached as "two", both written, and the process dies before it
// removes its super-journal (which is what commits such a transaction). Each file's journal stays
// hot and the super-journal beside the first: the next reader's engine rolls the change back.
// Adds a test failure when the change does not reach that point.
void cutCommitElsewhere(const std::filesystem::path& first, const std::filesystem::path& second,
                        const std::string& sql);

// What another program's run (its import, its options run) killed after its first store leaves: its
// journal, holding the file of `table` (an input table's short name, "rep") as it stood, and
// field `field` of its record 1 stored as `stored` through a connection of its own.
// Adds a test failure when it cannot.
void leaveKilledRun(const std::filesystem::path& folder, const std::string& table, JournalStep step,
                    const std::string& field, const std::string& stored);

// What a step is told when another program changed the tables its window read: the head, what it
// had not done (computed nothing, or only not saved), and the head of the way back that ends it.
inline constexpr const char* kTablesRefused = "The school's tables were changed by another program (";
inline constexpr const char* kNothingComputed = "since this window read them; nothing was computed or saved. ";
inline constexpr const char* kNothingSaved = "since this window read them; nothing was saved. ";
// What it is told when another program's lock keeps out the records of a table the check needs to
// read (its file named between the two): the lock in the words every reading uses for one.
inline constexpr const char* kTablesLocked = "The school's tables could not be read (";
inline constexpr const char* kLockedNothingComputed =
    "): the file is locked by another program; close it there and try again. Nothing was computed or saved.";

#ifdef KVARTELO_BENCH
// `kvartelo-bench --import <sample> --data <folder>`, as a planner runs it beside the program.
inline ProgramRun importElsewhere(const std::filesystem::path& folder, std::string_view sample) {
  return runProgram(benchProgram(), {"--import", sampleCsvFolder(sample).string(), "--data", folder.string()},
                    {"ASAN_OPTIONS=detect_leaks=0"});
}
#endif

}  // namespace kv::test
