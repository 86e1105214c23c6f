#pragma once
// Writing the six per-day options tables as one set: the fields a step changes go to their
// tables in one transaction, and a run of several steps can put the tables back as it found them.

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/database.h"
#include "platform/file_journal.h"
#include "platform/folder_lock.h"

namespace kv {

// One field of an options table to write: the day's table, the record by its row id.
struct OptionsField {
  int day = 0;
  long long id = 0;
  std::string field;
  std::string text;
};

// Writes the fields in one transaction over every table they touch, so that the tables change
// together or not at all: a table that cannot be opened or written leaves all of them as they
// were. A table with a second name (a hard link) is given a name of its own first, and one that
// cannot be is not written. False, with the reason in `message`, when nothing was written.
bool storeOptionsFields(const std::filesystem::path& folder, const std::vector<OptionsField>& fields,
                        std::string& message);

// The six options tables as they stand, for a run of several steps that stores between them and
// has to put them back when it stops half-way.
class OptionsTablesSnapshot {
 public:
  // Reads the tables; one that cannot be read is left out (no step can have written it). A file
  // that cannot even be looked at might be there for the steps later: problem() then tells why,
  // and the run must not begin.
  explicit OptionsTablesSnapshot(std::filesystem::path folder);
  // Why the snapshot is not whole, as a sentence; empty when it is.
  const std::string& problem() const { return problem_; }
  // Writes back, in one transaction, every field that differs from the snapshot now. False, with
  // the reason in `message`, when they could not be put back.
  bool putBack(std::string& message) const;

 private:
  std::filesystem::path folder_;
  std::array<std::optional<TableRows>, 6> days_;
  std::string problem_;
};

// The six options tables' files kept in the data folder's journal for the whole of a run of
// several steps: killed half-way, the run is undone by the next start or step. (A failure met
// inside the process puts the fields back through the snapshot above instead: the windows hold
// the tables open, and a file put back in place of another would not be seen through them.)
class OptionsRunJournal {
 public:
  // Takes the data folder's lock (held to the run's end), plays back a journal that a step cut
  // short left in the folder, gives every table with a second name one of its own, then writes
  // the run's own journal.
  explicit OptionsRunJournal(const std::filesystem::path& folder);
  // Why the run may not begin, as a sentence: empty when the journal was written.
  const std::string& refusal() const { return refusal_; }
  // What the playback before it undid, for the planner; empty when nothing was left.
  const std::string& undone() const { return undone_; }
  // The run got through: the tables are flushed and the journal removed. False, with the
  // reason in `message`, when that cannot be done (the journal then stays, and the run is
  // undone at the next start or step).
  bool commit(std::string& message);
  // The run's fields were put back by the process: the journal goes.
  void discard();
  // The run's fields could not be put back, for `why`: the journal stays for the next start or
  // step, whose playback here says why it was left.
  void leave(const std::string& why);

 private:
  std::unique_ptr<FolderLock> lock_;
  std::unique_ptr<FileJournal> journal_;
  std::string refusal_, undone_;
};

}  // namespace kv
