#include "data/options_tables.h"

#include <system_error>

#include "data/input_tables.h"
#include "platform/write_points.h"

namespace kv {

bool storeOptionsFields(const std::filesystem::path& folder, const std::vector<OptionsField>& fields,
                        std::string& message) {
  if (fields.empty()) return true;
  // The first day's file is the connection's own, the others are attached to it.
  std::array<std::string, 6> schema;
  Database db;
  for (const OptionsField& f : fields) {
    std::string& s = schema[static_cast<std::size_t>(f.day - 1)];
    if (!s.empty()) continue;
    const InputTable& t = optionsTable(f.day);
    const bool first = !db.isOpen();
    s = first ? "main" : "day" + std::to_string(f.day);
    if (first ? !db.openToChange(t.path(folder)) : !db.attach(t.path(folder), s)) {
      message = t.place() + ": " + db.problem();
      return false;
    }
  }
  bool ok = db.begin();
  const OptionsField* failed = nullptr;
  for (auto it = fields.begin(); ok && it != fields.end(); ++it) {
    ok = db.setField(optionsTable(it->day).table, it->id, it->field, it->text,
                     schema[static_cast<std::size_t>(it->day - 1)]);
    if (!ok) failed = &*it;
  }
  if (ok) {
    passWritePoint(db.path().c_str());  // the fields written, not yet committed
    ok = db.commit();
  }
  if (ok) return true;
  const std::string why = db.problem();
  const bool locked = db.locked();
  db.rollback();
  const InputTable* at = failed ? &optionsTable(failed->day) : nullptr;
  // Another program's lock refused the begin or the commit of the whole store: the file it holds
  // is named, as every window names the file a lock refused.
  for (int d = 1; !at && locked && d <= 6; ++d)
    if (!schema[static_cast<std::size_t>(d - 1)].empty() && lockedElsewhere(optionsTable(d).path(folder)))
      at = &optionsTable(d);
  message = (at ? at->place() : std::string("the options tables")) + ": " + why;
  return false;
}

OptionsTablesSnapshot::OptionsTablesSnapshot(std::filesystem::path folder) : folder_(std::move(folder)) {
  for (int d = 1; d <= 6; ++d) {
    const InputTable& t = optionsTable(d);
    const std::filesystem::path file = t.path(folder_);
    std::error_code ec;
    const bool there = std::filesystem::exists(file, ec);
    if (ec) {
      problem_ = "The file " + file.string() + " cannot be looked at: " + ec.message() + ".";
      return;
    }
    Database db;
    if (there && db.open(file)) days_[d - 1] = db.read(t.table);
  }
}

bool OptionsTablesSnapshot::putBack(std::string& message) const {
  std::vector<OptionsField> fields;
  for (int d = 1; d <= 6; ++d) {
    const std::optional<TableRows>& was = days_[d - 1];
    if (!was) continue;
    const InputTable& t = optionsTable(d);
    Database db;
    std::optional<TableRows> now;
    if (db.open(t.path(folder_))) now = db.read(t.table);
    if (!now) {
      message = t.place() + ": " + db.problem();
      return false;
    }
    // The steps change fields only: records and fields are the ones the snapshot holds.
    for (std::size_t r = 0; r < was->count() && r < now->count(); ++r)
      for (std::size_t f = 0; f < was->fields.size(); ++f) {
        const int g = now->fieldIndex(was->fields[f]);
        if (g < 0 || now->ids[r] != was->ids[r]) continue;
        if (now->rows[r][static_cast<std::size_t>(g)] != was->rows[r][f])
          fields.push_back({d, was->ids[r], was->fields[f], was->rows[r][f]});
      }
  }
  return storeOptionsFields(folder_, fields, message);
}

OptionsRunJournal::OptionsRunJournal(const std::filesystem::path& folder)
    : lock_(std::make_unique<FolderLock>(folder)) {
  if (!lock_->held()) {
    refusal_ = lock_->refusal();
    return;
  }
  const Playback left = playBackJournal(folder);
  if (const auto why = left.refusal()) {
    refusal_ = left.told().empty() ? *why : left.told();
    return;
  }
  undone_ = left.told();
  // The run changes the tables in place: each is given a name of its own before the journal keeps
  // its bytes and anything opens it to write, so that no write of the run reaches another name.
  std::vector<JournalEntry> entries;
  for (int d = 1; d <= 6; ++d) {
    std::optional<std::string> problem = ownTableName(optionsTable(d).path(folder));
    if (!problem) problem = keepDatabaseFile(folder, optionsTable(d).fileName(), entries);
    if (problem) {
      refusal_ = optionsTable(d).place() + ": " + *problem + ".";
      return;
    }
  }
  try {
    journal_ = std::make_unique<FileJournal>(folder, entries, JournalStep::OptionsRun);
  } catch (const JournalError& e) {
    refusal_ = e.what();
  }
}

bool OptionsRunJournal::commit(std::string& message) {
  if (!journal_) return true;
  std::vector<std::string> names;
  for (int d = 1; d <= 6; ++d) names.push_back(optionsTable(d).fileName());
  try {
    journal_->commit(names, true);
  } catch (const JournalError& e) {
    message = e.what();
    return false;
  }
  journal_.reset();
  lock_.reset();
  return true;
}

void OptionsRunJournal::discard() {
  if (journal_) journal_->discard();
  journal_.reset();
  lock_.reset();
}

void OptionsRunJournal::leave(const std::string& why) {
  if (journal_) journal_->leave(why);
  journal_.reset();
  lock_.reset();
}

}  // namespace kv
