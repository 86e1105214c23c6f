#include "platform/database.h"

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <utility>

#include "platform/folder_lock.h"
#include "platform/folder_names.h"
#include "platform/own_changes.h"

namespace kv {

namespace {
const std::string kEmpty;
// Where SQLite keeps a file's journal, or its write-ahead log and the log's index.
constexpr const char* kJournalSuffixes[] = {"-journal", "-wal", "-shm"};

// Why the file at `path` cannot be opened as a table; with `create`, nothing at the name is none.
std::optional<std::string> fileProblem(const std::filesystem::path& path, bool create) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode)) return std::nullopt;
  } else if (errno != ENOENT) {
    return std::nullopt;  // the engine's opening tells why
  } else if (::lstat(path.c_str(), &st) != 0) {
    if (create) return std::nullopt;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    return "the file is missing from the data folder " + folder.string() +
           "; put it back, or start the program again for an empty table";
  }
  return "what stands at " + path.string() +
         " is not a regular file (a link, a folder or a pipe); move it out of the data folder";
}

// A prepared statement that finalizes itself.
struct Statement {
  sqlite3_stmt* s = nullptr;
  ~Statement() { sqlite3_finalize(s); }
};
}  // namespace

int TableRows::fieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i] == name) return static_cast<int>(i);
  return -1;
}

const std::string& TableRows::text(std::size_t r, std::string_view field) const {
  int i = fieldIndex(field);
  if (i < 0 || r >= rows.size()) return kEmpty;
  return rows[r][static_cast<std::size_t>(i)];
}

Database::Database() = default;
Database::~Database() { close(); }

namespace {
// A schema as the connection names it: its own file "main", also when none is given.
std::string_view schemaNamed(std::string_view schema) { return schema.empty() ? std::string_view("main") : schema; }
}  // namespace

const std::filesystem::path* Database::fileOf(std::string_view schema) const {
  if (schemaNamed(schema) == "main") return &path_;
  const auto it =
      std::find_if(attached_.begin(), attached_.end(), [&](const Attached& a) { return a.schema == schema; });
  return it == attached_.end() ? nullptr : &it->file;
}

bool Database::beginWrite(std::string_view schema, std::string_view table) {
  const std::filesystem::path* file = fileOf(schema);
  // Nothing to note of a file no reading has seen, and the statement fails without a connection or
  // such a schema.
  if (building_ || !db_ || !file) return true;
  if (sqlite3_get_autocommit(db_)) {
    if (!exec("BEGIN IMMEDIATE")) return false;
    implicit_ = true;
  }
  if (!store_) store_ = std::make_unique<StoreUnderWay>();
  store_->writing(db_, schemaNamed(schema), *file, table);
  return true;
}

void Database::wrote(std::string_view schema) {
  if (store_) store_->wrote(schemaNamed(schema));
}

bool Database::endWrite(bool ok) {
  if (!implicit_) return ok;
  implicit_ = false;
  if (ok && commit()) return true;
  // The statement's failure, or the commit's, is what the caller is told.
  const std::string error = error_;
  const int code = code_;
  if (!sqlite3_get_autocommit(db_)) rollback();
  if (store_) store_->clear();
  error_ = error;
  code_ = code;
  return false;
}

void Database::close() {
  // An open transaction is rolled back with the connection.
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  attached_.clear();
  if (store_) store_->clear();
  implicit_ = false;
  building_ = false;
}

std::string Database::quoteIdentifier(std::string_view name) {
  std::string q = "\"";
  for (char c : name) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

bool Database::open(const std::filesystem::path& path, bool create) {
  close();
  error_.clear();
  code_ = 0;
  path_ = path;
  // A step keeps to the folder it locked; the engine opens its files by their paths, which lead
  // elsewhere once another folder stands at the name.
  if (const auto moved = anchoredFolderMoved(path)) return refused(folderMovedDuringStep(*moved));
  // What is no regular file is refused before SQLite opens it: a pipe may block the open for ever, a
  // device may read as an empty database.
  if (std::optional<std::string> problem = fileProblem(path, create)) return refused(std::move(*problem));
  if (refusedBeside(path)) return false;
  int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  if (int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr); rc != SQLITE_OK) {
    code_ = rc;
    error_ = "cannot open " + path.string() + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    close();
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  removeSpentSuperJournals();
  return true;
}

void Database::removeSpentSuperJournals() {
  // A commit over several files (the options tables) cut short leaves a super-journal beside the
  // first file. The engine removes it when it rolls back the last journal that names it; one cut
  // before any journal named it stays for good, unless it is taken away here.
  const std::filesystem::path folder = path_.has_parent_path() ? path_.parent_path() : std::filesystem::path(".");
  const std::string prefix = path_.filename().string() + "-mj";
  // Every opening looks: the names are read as they come, nothing is built for each of them.
  bool found = false;
  if (DIR* listing = ::opendir(folder.c_str())) {
    while (const dirent* d = found ? nullptr : ::readdir(listing))
      found = std::strncmp(d->d_name, prefix.c_str(), prefix.size()) == 0;
    ::closedir(listing);
  }
  if (!found) return;
  // The file's write lock keeps out every commit whose super-journal is named after it (it holds
  // that lock until its super-journal is gone), and taking it rolls back the file's own journal.
  // A journal rolled back on the way is another program's write undone, not one of this process.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
  if (const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
    kv::removeLeftSuperJournals(fd, path_.filename().string());
    ::close(fd);
  }
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool isDatabaseImage(std::string_view bytes) {
  static constexpr std::string_view kMagic("SQLite format 3\0", 16);
  return bytes.substr(0, kMagic.size()) == kMagic;
}

bool Database::openImage(std::string_view bytes) {
  close();
  error_.clear();
  code_ = 0;
  path_.clear();
  if (int rc = sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE, nullptr); rc != SQLITE_OK) {
    code_ = rc;
    error_ = "cannot open a copy in memory: " + std::string(db_ ? sqlite3_errmsg(db_) : "out of memory");
    close();
    return false;
  }
  // The engine owns the copy it is handed and frees it with the connection, or at once on failure.
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
  if (!copy && !bytes.empty()) {
    close();
    return refused("cannot open a copy in memory: out of memory");
  }
  if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
  const auto size = static_cast<sqlite3_int64>(bytes.size());
  if (const int rc = sqlite3_deserialize(db_, "main", copy, size, size,
                                         SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
      rc != SQLITE_OK) {
    fail();
    close();
    return false;
  }
  return true;
}

std::optional<std::string> tableFileProblem(const std::filesystem::path& path) { return fileProblem(path, false); }

std::optional<std::string> ownTableName(const std::filesystem::path& path) {
  // The table and the names beside it alike: a journal that has a second name would be played back,
  // or a log checkpointed, into the other name's file as well.
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    const std::filesystem::path file = path.string() + suffix;
    if (struct stat st{}; ::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink <= 1) continue;
    if (std::string error; !ownName(file, error))
      return file.string() +
             " has a second name (a hard link), which a write would change too, and it cannot be given a name of "
             "its own: " +
             error;
  }
  return std::nullopt;
}

std::optional<std::string> journalNamesProblem(const std::filesystem::path& path) {
  // SQLite keeps its journal (or its write-ahead log and the log's index) beside the file it
  // reaches once links are resolved, and opens it to read whenever it finds something there: a
  // pipe would block that for ever.
  std::filesystem::path file = path;
  // The file is looked up once; the names beside it are reached from the same folder.
  Place at = placeOf(path);
  if (kindAt(at.folder, at.name.c_str()) == NameKind::Other) {
    std::error_code ec;
    if (std::filesystem::path real = std::filesystem::canonical(path, ec); !ec) {
      file = std::move(real);
      at = placeOf(file);
    }
  }
  const std::size_t length = at.name.size();
  for (const char* suffix : kJournalSuffixes) {
    at.name.resize(length);
    at.name += suffix;
    if (kindAt(at.folder, at.name.c_str()) == NameKind::Other)
      return "what stands at " + file.string() + suffix +
             ", where the database engine keeps the file's journal, is not a regular file (a link, a folder or a "
             "pipe); move it out of the data folder";
  }
  return std::nullopt;
}

std::optional<std::string> keepDatabaseFile(const std::filesystem::path& folder, const std::string& name,
                                            std::vector<JournalEntry>& entries) {
  const std::filesystem::path file = folder / name;
  if (std::optional<std::string> problem = journalNamesProblem(file)) return problem;
  auto cannot = [](const std::filesystem::path& at, const NameContents& c) -> std::optional<std::string> {
    if (c.kind == NameKind::Other)
      return "what stands at " + at.string() +
             " is not a regular file (a link, a folder or a pipe); move it out of the data folder";
    if (c.kind != NameKind::None && !c.bytes) return at.string() + " cannot be read (" + std::strerror(errno) + ")";
    return std::nullopt;
  };
  // A change stopped half-way left the file's journal (or its log) beside it: opened and read
  // once, the engine settles it into the file, one of its own.
  if (kindAt(file) == NameKind::Regular && (kindAt(file.string() + "-journal") == NameKind::Regular ||
                                            kindAt(file.string() + "-wal") == NameKind::Regular)) {
    if (std::optional<std::string> problem = ownTableName(file)) return problem;
    Database db;
    if (db.open(file)) db.hasTable("");
  }
  for (const char* suffix : kJournalSuffixes) {
    const std::filesystem::path at = file.string() + suffix;
    NameContents beside = contentsAt(at);
    if (auto problem = cannot(at, beside)) return problem;
    entries.push_back({name + suffix, std::move(beside.bytes)});
  }
  NameContents contents = contentsAt(file);
  if (auto problem = cannot(file, contents)) return problem;
  entries.push_back({name, std::move(contents.bytes)});
  return std::nullopt;
}

bool Database::refusedBeside(const std::filesystem::path& path) {
  std::optional<std::string> problem = journalNamesProblem(path);
  return problem && !refused(std::move(*problem));
}

bool Database::refused(std::string reason) {
  code_ = SQLITE_ERROR;  // problem() tells it as it is
  error_ = std::move(reason);
  return false;
}

bool Database::openToChange(const std::filesystem::path& path) {
  if (std::optional<std::string> problem = ownTableName(path)) {
    close();
    path_ = path;
    return refused(std::move(*problem));
  }
  return open(path);
}

bool Database::exec(const std::string& sql) {
  if (!db_) {
    error_ = "database not open";
    return false;
  }
  char* msg = nullptr;
  const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    error_ = msg ? msg : "error";
    code_ = rc;
    sqlite3_free(msg);
    dropRolledBack();
    return false;
  }
  return true;
}

void Database::fail() {
  error_ = sqlite3_errmsg(db_);
  code_ = sqlite3_errcode(db_);
  dropRolledBack();
}

void Database::dropRolledBack() {
  // Some failures (a full disk, an I/O error) roll the whole transaction back.
  if (db_ && store_ && sqlite3_get_autocommit(db_)) store_->clear();
}

bool isLockCode(int engineCode) {
  const int primary = engineCode & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::optional<std::string> plannersWords(int engineCode) {
  if (isLockCode(engineCode)) return "the file is locked by another program; close it there and try again";
  switch (engineCode & 0xff) {
    case SQLITE_NOTADB:
      return "the file is not a database";
    case SQLITE_CORRUPT:
      return "the database file is damaged";
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return "the file cannot be written";
    case SQLITE_CANTOPEN:
      return "the file cannot be opened";
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_IOERR:
      return "the file cannot be read or written";
    default:
      return std::nullopt;
  }
}

bool lockedElsewhere(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  bool locked = false;
  // The whole file for a moment, without waiting: any lock of another connection refuses it.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    const int rc = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    locked = isLockCode(rc);
    if (rc == SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
  return locked;
}

std::string Database::problem() const { return plannersWords(code_).value_or(error_); }

bool Database::hasTable(std::string_view table) {
  error_.clear();
  code_ = 0;
  if (!db_) {
    error_ = "database not open";
    return false;
  }
  Statement st;
  if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1", -1, &st.s, nullptr) !=
      SQLITE_OK) {
    fail();
    return false;
  }
  sqlite3_bind_text(st.s, 1, table.data(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(st.s);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) fail();
  return false;
}

bool Database::createTable(std::string_view table, const std::vector<std::string>& fields) {
  std::string sql = "CREATE TABLE " + quoteIdentifier(table) + " (\"_rowid\" INTEGER PRIMARY KEY";
  for (const std::string& f : fields) sql += ", " + quoteIdentifier(f) + " TEXT";
  sql += ")";
  if (!beginWrite("main", table)) return false;
  const bool made = exec(sql);
  if (made) wrote("main");
  return endWrite(made);
}

std::vector<std::string> Database::fields(std::string_view table) {
  std::vector<std::string> out;
  auto rows = read(table);
  if (rows) out = rows->fields;
  return out;
}

long Database::recordCount(std::string_view table) {
  if (!db_) return -1;
  Statement st;
  std::string sql = "SELECT COUNT(*) FROM " + quoteIdentifier(table);
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st.s, nullptr) != SQLITE_OK) {
    fail();
    return -1;
  }
  if (sqlite3_step(st.s) != SQLITE_ROW) return -1;
  return static_cast<long>(sqlite3_column_int64(st.s, 0));
}

std::optional<TableRows> Database::read(std::string_view table) {
  if (!db_) {
    error_ = "database not open";
    return std::nullopt;
  }
  std::optional<TableRows> rows = readTableRows(db_, "main", table);
  if (!rows) fail();
  return rows;
}

std::optional<TableRows> readTableRows(sqlite3* db, std::string_view schema, std::string_view table) {
  Statement st;
  const std::string sql = "SELECT * FROM " + Database::quoteIdentifier(schema) + "." +
                          Database::quoteIdentifier(table) + " ORDER BY \"_rowid\"";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st.s, nullptr) != SQLITE_OK) return std::nullopt;
  TableRows out;
  int n = sqlite3_column_count(st.s);
  int idColumn = -1;
  for (int i = 0; i < n; ++i) {
    std::string name = sqlite3_column_name(st.s, i);
    if (name == "_rowid" && idColumn < 0)
      idColumn = i;
    else
      out.fields.push_back(name);
  }
  int rc;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    std::vector<std::string> row;
    row.reserve(out.fields.size());
    long long id = static_cast<long long>(out.rows.size()) + 1;
    for (int i = 0; i < n; ++i) {
      if (i == idColumn) {
        id = sqlite3_column_int64(st.s, i);
        continue;
      }
      // Whole, by its length: a text with a NUL byte in it is not cut short there.
      const unsigned char* t = sqlite3_column_text(st.s, i);
      const int length = sqlite3_column_bytes(st.s, i);
      row.emplace_back(t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(length)) : "");
    }
    out.ids.push_back(id);
    out.rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) return std::nullopt;
  return out;
}

bool Database::insert(std::string_view table, const std::vector<std::string>& values) {
  std::vector<std::string> names = fields(table);
  if (names.empty()) return false;
  std::size_t n = std::min(names.size(), values.size());
  std::string sql = "INSERT INTO " + quoteIdentifier(table);
  if (n == 0) {
    sql += " DEFAULT VALUES";
  } else {
    std::string cols, marks;
    for (std::size_t i = 0; i < n; ++i) {
      cols += (i ? ", " : "") + quoteIdentifier(names[i]);
      marks += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    sql += " (" + cols + ") VALUES (" + marks + ")";
  }
  Statement st;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st.s, nullptr) != SQLITE_OK) {
    fail();
    return false;
  }
  for (std::size_t i = 0; i < n; ++i)
    sqlite3_bind_text(st.s, static_cast<int>(i + 1), values[i].data(), static_cast<int>(values[i].size()),
                      SQLITE_TRANSIENT);
  if (!beginWrite("main", table)) return false;
  if (sqlite3_step(st.s) != SQLITE_DONE) {
    fail();
    return endWrite(false);
  }
  wrote("main");
  return endWrite(true);
}

bool Database::insertRows(std::string_view table, const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::string> names = fields(table);
  if (names.empty()) return false;
  std::string cols, marks;
  for (std::size_t i = 0; i < names.size(); ++i) {
    cols += (i ? ", " : "") + quoteIdentifier(names[i]);
    marks += (i ? ", ?" : "?") + std::to_string(i + 1);
  }
  std::string sql = "INSERT INTO " + quoteIdentifier(table) + " (" + cols + ") VALUES (" + marks + ")";
  Statement st;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st.s, nullptr) != SQLITE_OK) {
    fail();
    return false;
  }
  if (!beginWrite("main", table)) return false;
  for (const std::vector<std::string>& values : rows) {
    sqlite3_reset(st.s);
    sqlite3_clear_bindings(st.s);  // fields beyond the record's values stay NULL
    std::size_t n = std::min(names.size(), values.size());
    for (std::size_t i = 0; i < n; ++i)
      sqlite3_bind_text(st.s, static_cast<int>(i + 1), values[i].data(), static_cast<int>(values[i].size()),
                        SQLITE_TRANSIENT);
    if (sqlite3_step(st.s) != SQLITE_DONE) {
      fail();
      return endWrite(false);
    }
    wrote("main");
  }
  return endWrite(true);
}

bool Database::setField(std::string_view table, long long id, std::string_view field, const std::string& text,
                        std::string_view schema) {
  if (!db_) {
    // Why the opening to change it was refused, when it was.
    if (error_.empty()) error_ = "database not open";
    return false;
  }
  const std::string where =
      schema.empty() ? quoteIdentifier(table) : quoteIdentifier(schema) + "." + quoteIdentifier(table);
  std::string sql = "UPDATE " + where + " SET " + quoteIdentifier(field) + " = ?1 WHERE \"_rowid\" = ?2";
  Statement st;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st.s, nullptr) != SQLITE_OK) {
    fail();
    return false;
  }
  sqlite3_bind_text(st.s, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(st.s, 2, id);
  if (!beginWrite(schema, table)) return false;
  const sqlite3_int64 changedBefore = sqlite3_total_changes64(db_);
  if (sqlite3_step(st.s) != SQLITE_DONE) {
    fail();
    return endWrite(false);
  }
  if (sqlite3_changes(db_) != 1) {
    error_ = "no record " + std::to_string(id);
    return endWrite(false);
  }
  // The one field holds the text as bound where its column keeps text as given, and nothing else
  // changed (a trigger of another program's): what the store leaves is known without a read.
  const std::string_view in = schemaNamed(schema);
  if (store_ && !building_) {
    if (sqlite3_total_changes64(db_) - changedBefore == 1 && keepsTextAsGiven(in, table, field))
      store_->wroteField(in, id, field, text);
    else
      store_->wrote(in);
  }
  return endWrite(true);
}

bool Database::keepsTextAsGiven(std::string_view schema, std::string_view table, std::string_view field) {
  const char* declared = nullptr;
  const std::string s(schema), t(table), f(field);
  if (sqlite3_table_column_metadata(db_, s.c_str(), t.c_str(), f.c_str(), &declared, nullptr, nullptr, nullptr,
                                    nullptr) != SQLITE_OK)
    return false;
  // The engine's rules of a column's affinity: text, and none (a blob or no type), keep a text.
  std::string type = declared ? declared : "";
  for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (type.find("INT") != std::string::npos) return false;
  if (type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos ||
      type.find("TEXT") != std::string::npos)
    return true;
  return type.empty() || type.find("BLOB") != std::string::npos;
}

bool Database::attach(const std::filesystem::path& path, std::string_view schema) {
  if (!db_) {
    error_ = "database not open";
    return false;
  }
  if (std::optional<std::string> problem = fileProblem(path, false)) return refused(std::move(*problem));
  if (refusedBeside(path)) return false;
  if (std::optional<std::string> problem = ownTableName(path)) return refused(std::move(*problem));
  const std::string sql = "ATTACH DATABASE ?1 AS " + quoteIdentifier(schema);
  Statement st;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st.s, nullptr) != SQLITE_OK) {
    fail();
    return false;
  }
  const std::string file = path.string();
  sqlite3_bind_text(st.s, 1, file.data(), static_cast<int>(file.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(st.s) != SQLITE_DONE) {
    fail();
    return false;
  }
  attached_.push_back({std::string(schema), path});
  return true;
}

bool Database::setBuildMode() {
  building_ = exec("PRAGMA journal_mode=OFF") && exec("PRAGMA synchronous=OFF");
  return building_;
}

bool Database::begin() { return exec("BEGIN IMMEDIATE"); }

bool Database::commit() {
  // What the commit leaves is read before it, while the write lock keeps every other program out.
  if (store_ && store_->written()) store_->readWhatIsLeft(db_);
  if (!exec("COMMIT")) return false;
  if (store_) store_->committed(db_);
  return true;
}

bool Database::rollback() {
  if (store_) store_->clear();
  implicit_ = false;
  return exec("ROLLBACK");
}

}  // namespace kv
