#pragma once
// The input tables as the loading passes that opened a window read them. A step computes from the
// school data those passes loaded; before it computes or writes anything, under the data folder's
// lock, it checks that every table read still holds the records it was read with, and refuses,
// writing nothing, when another program changed them since (its import of another school, its run
// of the options steps, any write of its): the school data would be another school's, or half of
// one. What only touches a file (a backup's link to it, its mode or times, a copy of the same
// records put at its name) changes no record and refuses nothing.
//
// What this process itself committed to a table since (an editor's store, an options step, a
// table given a name of its own, its own step put back) is the planner's doing in this program: a
// step computes from what its window read, as it always has, and is not refused for it. A store
// vouches only for the state it left, and only when it was made over a state that stood: a table
// stands when its file is in the state read, or in the very state this process's own last change
// left it in; any other state (another program's write, a copy put at the name, a touch) is
// compared by its records with those that stand, those read or those that change left. A playback
// of a journal that a killed run left is that run's undoing, not the planner's: the file it puts
// back is compared as another program's would be. So is the engine's rollback of another
// program's commit cut short.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/database.h"
#include "platform/folder_names.h"
#include "platform/own_changes.h"
#include "platform/table_cache.h"

namespace kv {

// One table as a loader read it.
struct TableRead {
  std::filesystem::path file;
  std::string table;
  std::optional<FileIdentity> identity;  // the file at the name before it was read
  std::optional<FileStamp> stamp;        // its state the records are of; none when it has none
  // Taken before the reading, and started with the state read: this process's changes to the table
  // since move it on (see OwnChangesMark).
  std::shared_ptr<OwnChangesMark> mark;
  // The records read (shared with the process's copies), for the check to compare when the file
  // is no longer as it was.
  std::shared_ptr<const TableRows> rows;
};

// What a refused step had not yet done.
enum class Withheld {
  ComputedOrSaved,  // refused before it computed anything
  Saved,            // refused at its save, having computed
};

// What stands at the name of the table's file before its records are read (the file, and the mark
// that this process's changes from now on keep up); the stamp and the records are the reader's to
// add, and then to start the mark with (readingDone).
TableRead tableBeforeReading(const std::filesystem::path& file, const std::string& table);
void readingDone(TableRead& read);
// Why a table read holds no records, for a reader that takes them from the read itself.
struct TableUnread {
  std::string problem;  // empty when the file or its table is not there; else why, for the planner
  bool opened = false;  // the file opened as a database, and its table could not be read
  bool locked = false;  // another program's lock kept it out, past the wait every reading gives one
};
// The table in `file` as it stands now, for a reader that reads it itself, not through a loader:
// taken before its records are read. A missing file stands as read while it stays missing, and one
// without the table while it still holds none. `unread`, when given, tells why it holds no records
// (cleared when it holds them).
TableRead tableAsItStands(const std::filesystem::path& file, const std::string& table, TableUnread* unread = nullptr);

class TablesAsRead {
 public:
  // A table read; a later read of the same file takes the place of the earlier one (the school
  // data hold the later records).
  void add(TableRead read);
  // Every table of `later` added, in its order.
  void add(const TablesAsRead& later);
  bool empty() const { return tables_.empty(); }
  const std::vector<TableRead>& tables() const { return tables_; }

  // The tables that another program changed since they were read, and those whose records could
  // not be read to tell for its lock on the file (a lock changes nothing, but hides what may have
  // changed), by their file names in the order read.
  struct Check {
    std::vector<std::string> changed;
    std::vector<std::string> locked;
    std::string lock;  // the planner's words for the lock
  };
  Check check() const;
  std::vector<std::string> changedElsewhere() const;
  // What the planner is told when one was changed, ending with `wayBack` (ways_back.h), or else when
  // one is locked, in the words every reading uses for a lock; none when every one stands as read.
  // To be called under the data folder's lock.
  std::optional<std::string> refusal(Withheld withheld, const std::string& wayBack) const;

 private:
  std::vector<TableRead> tables_;
};

}  // namespace kv
