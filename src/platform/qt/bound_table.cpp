#include "platform/qt/bound_table.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QHideEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sqlite3.h>
#include <algorithm>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/database.h"
#include "platform/folder_names.h"
#include "platform/own_changes.h"
#include "platform/qt/whole_text.h"

namespace kv {

namespace {
const QString kRowId = QStringLiteral("_rowid");

// The engine's own connection under a Qt one, through which a store is made and noted.
sqlite3* sqliteHandle(const QSqlDatabase& db) {
  const QVariant v = db.driver()->handle();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(v.constData());
}

// Drops the pages the connection keeps from earlier reads, so that the next read is of the file.
// The engine keeps them while the file's change counter stays, and another program's copy written
// in place can hold another table at the same counter (another machine's copy one commit on).
void readFromFile(sqlite3* handle) {
  if (handle) sqlite3_file_control(handle, "main", SQLITE_FCNTL_RESET_CACHE, nullptr);
}
}  // namespace

// One Qt connection per database file, shared by every grid on it and closed with the last.
class SharedConnection {
 public:
  static std::shared_ptr<SharedConnection> open(const std::filesystem::path& file, QString& error) {
    std::error_code ec;
    const std::filesystem::path key = std::filesystem::weakly_canonical(file, ec);
    const std::string name = "kvartelo:" + (ec ? file.string() : key.string());
    static std::map<std::string, std::weak_ptr<SharedConnection>> registry;
    if (auto it = registry.find(name); it != registry.end()) {
      if (auto existing = it->second.lock()) return existing;
      registry.erase(it);
    }
    // SQLite would make an empty database of a missing file; the editors only open existing ones.
    const std::filesystem::file_status st = std::filesystem::status(file, ec);
    if (ec && st.type() != std::filesystem::file_type::not_found) {
      error = QString("The file %1 cannot be looked at: %2.")
                  .arg(QString::fromStdString(file.string()), QString::fromStdString(ec.message()));
      return nullptr;
    }
    if (const std::optional<std::string> problem = tableFileProblem(file)) {
      error =
          QString("%1: %2.").arg(QString::fromStdString(file.filename().string()), QString::fromStdString(*problem));
      return nullptr;
    }
    if (const std::optional<std::string> problem = journalNamesProblem(file)) {
      error = QString("The file %1 cannot be opened: %2.")
                  .arg(QString::fromStdString(file.string()), QString::fromStdString(*problem));
      return nullptr;
    }
    auto c = std::shared_ptr<SharedConnection>(new SharedConnection(QString::fromStdString(name), file));
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", c->name_);
    db.setDatabaseName(QString::fromStdString(file.string()));
    db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=2000");
    if (!db.open()) {
      error =
          QString("The file %1 cannot be opened: %2").arg(QString::fromStdString(file.string()), db.lastError().text());
      return nullptr;
    }
    c->held_ = identityOf(file);
    registry[name] = c;
    return c;
  }
  // Opens the connection again at the file's name when the file there is no longer the one it holds:
  // else the grid would read and write a file that no longer stands at the name. A file that this
  // process put there over the one held (a name of its own given by a step here, a playback here) is
  // followed silently; any other is one that another program put there (its import of a school, its
  // playback, its step giving the file a name of its own), counted in replacements() unless it holds
  // what the grid stands at (`holdsShown`, asked through the connection opened on it): a copy of the
  // same records (a restore, a sync client's rewrite) is the grid's table, whoever put it there. False,
  // with the reason, when nothing to open stands at the name or it cannot be opened; `reopened` tells
  // whether it was.
  bool follow(QString& error, bool& reopened, const std::function<bool(sqlite3*)>& holdsShown) {
    if (const std::optional<std::string> problem = tableFileProblem(file_)) {
      error = QString("The file %1 cannot be opened: %2.")
                  .arg(QString::fromStdString(file_.string()), QString::fromStdString(*problem));
      return false;
    }
    const std::optional<FileIdentity> now = identityOf(file_);
    // The connection holds its file open: no other file shares its identity meanwhile, sure or not.
    if (!now || now == held_) return true;
    bool ours = held_ && putHereOver(*now, *held_, true);
    reopened = true;
    QSqlDatabase db = database();
    db.close();
    if (!db.open()) {
      if (!ours) ++replacements_;
      error = QString("The file %1 cannot be opened: %2")
                  .arg(QString::fromStdString(file_.string()), db.lastError().text());
      return false;
    }
    held_ = identityOf(file_);
    if (!ours && holdsShown) ours = holdsShown(sqliteHandle(db));
    if (!ours) ++replacements_;
    return true;
  }
  // How many times the connection followed its file to one that another program put at the name.
  unsigned replacements() const { return replacements_; }
  ~SharedConnection() {
    {
      QSqlDatabase db = QSqlDatabase::database(name_, false);
      if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(name_);
  }
  QSqlDatabase database() const { return QSqlDatabase::database(name_, false); }

 private:
  SharedConnection(QString name, std::filesystem::path file) : name_(std::move(name)), file_(std::move(file)) {}
  QString name_;
  std::filesystem::path file_;
  std::optional<FileIdentity> held_;  // the file the connection opened
  unsigned replacements_ = 0;
};

ConnectionHolder::ConnectionHolder(const std::filesystem::path& file)
    : connection_(SharedConnection::open(file, openError_)) {}

QSqlDatabase ConnectionHolder::heldDatabase() const { return connection_ ? connection_->database() : QSqlDatabase(); }

// ---------------------------------------------------------------------------------------------

BoundTable::BoundTable(const std::filesystem::path& file, std::string_view table, QObject* parent)
    : ConnectionHolder(file), QSqlTableModel(parent, heldDatabase()), file_(file) {
  const QString fileName = QString::fromStdString(file.filename().string());
  const QString tableName = QString::fromUtf8(table.data(), static_cast<int>(table.size()));
  if (!connection_) {
    message_ = openError_;
    return;
  }
  setEditStrategy(QSqlTableModel::OnRowChange);
  setTable(tableName);
  if (record().isEmpty()) {
    // A file that cannot be read (locked, not a database, damaged) is told as such.
    Database probe;
    if (probe.open(file) && !probe.hasTable(table) && !probe.error().empty())
      message_ = QString("%1: %2.").arg(fileName, QString::fromStdString(probe.problem()));
    else
      message_ = QString("%1 holds no table \"%2\".").arg(fileName, tableName);
    return;
  }
  idColumn_ = record().indexOf(kRowId);
  if (idColumn_ < 0 || primaryKey().indexOf(kRowId) < 0) {
    // Without the row id two equal records could not be told apart when one is stored.
    message_ = QString("%1, table \"%2\", has no row id; it cannot be edited here.").arg(fileName, tableName);
    idColumn_ = -1;
    return;
  }
  setSort(idColumn_, Qt::AscendingOrder);
  if (!select()) {
    message_ = QString("%1, table \"%2\", cannot be read: %3").arg(fileName, tableName, failureWords());
    return;
  }
  open_ = true;
}

BoundTable::~BoundTable() = default;

int BoundTable::fieldCount() const { return std::max(0, record().count() - (idColumn_ >= 0 ? 1 : 0)); }

QString BoundTable::fieldName(int field) const { return record().fieldName(modelColumn(field)); }

bool BoundTable::select() {
  if (!connection_) return false;
  if (QString error; !followFile(error)) {
    message_ = error;
    return false;
  }
  sqlite3* handle = sqliteHandle(database());
  readFromFile(handle);
  // The records shown and those the grid notes it stands at are of one read of the file, begun here.
  // Refused (another program's lock past the busy timeout), the grid stays as it was: the model's own
  // read, refused, would leave it without the table's fields, and no later read would find the table.
  const bool inRead = handle && sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (inRead && sqlite3_exec(handle, "SELECT 1 FROM main.sqlite_master LIMIT 1", nullptr, nullptr, nullptr) !=
                    SQLITE_OK) {
    const QSqlError refused(QStringLiteral("Unable to read the table"), QString::fromUtf8(sqlite3_errmsg(handle)),
                            QSqlError::ConnectionError, QString::number(sqlite3_errcode(handle)));
    sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    setLastError(refused);
    return false;
  }
  // What the grid shows from here on is the table at the name, whoever put it there.
  seenReplacements_ = connection_->replacements();
  changedRows_.clear();  // whatever the grid held is read anew
  bool ok = QSqlTableModel::select();
  while (ok && canFetchMore()) fetchMore();
  noteShown(ok ? handle : nullptr);
  if (inRead) sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
  return ok;
}

TableHeld BoundTable::heldThrough(sqlite3* handle) const {
  std::optional<TableRows> rows = readTableRows(handle, "main", tableName().toStdString());
  if (!rows) return {true, nullptr, false};
  return {true, std::make_shared<const TableRows>(std::move(*rows)), true};
}

void BoundTable::noteShown(sqlite3* handle) {
  shown_.reset();
  if (!handle) return;
  shown_ = markOwnChanges(file_, tableName().toStdString());
  shown_->start(std::nullopt, heldThrough(handle));
}

bool BoundTable::holdsShown(sqlite3* handle) const {
  if (!shown_ || !handle) return false;
  const TableHeld now = heldThrough(handle);
  return now.rows && sameHeld(now, shown_->held());
}

Qt::ItemFlags BoundTable::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QSqlTableModel::flags(index);
  if (!open_ || index.column() == idColumn_) return f & ~Qt::ItemIsEditable;
  // The model keeps every other record from edits while one holds changes: a record whose store a
  // lock refused would keep the planner's typing out of the others without a word. Their changes
  // wait beside it and go in with it, in one store.
  if (f != Qt::NoItemFlags && !record().field(index.column()).isReadOnly()) f |= Qt::ItemIsEditable;
  return f;
}

bool BoundTable::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!QSqlTableModel::setData(index, value, role)) return false;
  if (role == Qt::EditRole && isDirty(index)) changedRows_.insert(index.row());
  return true;
}

bool BoundTable::setText(int row, int field, const QString& text) {
  if (!open_ || row < 0 || row >= rowCount() || field < 0 || field >= fieldCount()) return false;
  const QModelIndex cell = index(row, modelColumn(field));
  // The grid holds the changes of one record at a time: moving to another stores them.
  if (isDirty() && !(QSqlTableModel::flags(cell) & Qt::ItemIsEditable) && !store()) return false;
  return setData(cell, text, Qt::EditRole);
}

QString BoundTable::text(int row, int field) const {
  if (row < 0 || row >= rowCount() || field < 0 || field >= fieldCount()) return {};
  return data(index(row, modelColumn(field)), Qt::DisplayRole).toString();
}

bool BoundTable::updateRowInTable(int row, const QSqlRecord& values) {
  QSqlRecord changed(values);
  emit beforeUpdate(row, changed);
  // The statement is prepared anew for every record, never kept from an earlier store: the
  // connection may have been opened again since, which ends every statement prepared before it.
  QSqlDatabase db = database();
  const QSqlRecord key = primaryValues(row);
  const QString set = db.driver()->sqlStatement(QSqlDriver::UpdateStatement, tableName(), changed, true);
  const QString where = db.driver()->sqlStatement(QSqlDriver::WhereStatement, tableName(), key, true);
  if (set.isEmpty() || where.isEmpty() || row < 0 || row >= rowCount()) {
    setLastError(QSqlError("No fields to update", QString(), QSqlError::StatementError));
    return false;
  }
  QSqlQuery update(db);
  bool ok = update.prepare(set + ' ' + where);
  for (int i = 0; ok && i < changed.count(); ++i)
    if (changed.isGenerated(i)) update.addBindValue(changed.value(i));
  for (int i = 0; ok && i < key.count(); ++i)
    if (key.isGenerated(i) && !key.isNull(i)) update.addBindValue(key.value(i));
  if (ok) ok = update.exec();
  if (!ok) setLastError(update.lastError());
  return ok;
}

bool BoundTable::store() {
  dropped_ = false;
  switch (storeChanges()) {
    case Stored::nothing:
      if (refusalStands_ && !isDirty()) {
        refusalStands_ = false;
        message_.clear();
        if (nothingPending_) nothingPending_();
      }
      return true;
    case Stored::written:
      refusalStands_ = false;
      if (stored_) stored_();
      return true;
    case Stored::refused:
      break;
  }
  refusalStands_ = !dropped_;
  if (refused_) refused_();
  return false;
}

BoundTable::Stored BoundTable::storeChanges() {
  if (!open_ || !isDirty()) return Stored::nothing;
  const std::vector<std::pair<int, QSqlRecord>> records = changedRecords();
  if (records.empty()) return Stored::nothing;
  switch (reachFileToStore()) {
    case Reached::file:
      break;
    case Reached::refused:
      return Stored::refused;
    case Reached::replaced:
      refuseReplaced();
      return Stored::refused;
  }
  sqlite3* handle = sqliteHandle(database());
  if (!handle) {
    cannotStore(QStringLiteral("the connection to the file is not an SQLite one"));
    return Stored::refused;
  }
  bool replaced = false;
  if (QString why; !commitRecords(handle, records, why, replaced)) {
    if (replaced)
      refuseReplaced();
    else
      cannotStore(why);
    return Stored::refused;
  }
  // Only now are the records the file's: each is read back, which leaves it unchanged in the grid.
  // Read before the commit, a record would pass for stored though the commit was then refused.
  for (const auto& [row, values] : records) {
    selectRow(row);
    changedRows_.erase(row);
  }
  message_.clear();
  return Stored::written;
}

BoundTable::Reached BoundTable::reachFileToStore() {
  // The changes were typed against the records the grid showed: once another program has put
  // another table at the name (an import of another school), they would land in its records of
  // the same row ids. Looked at before anything here gives that table a name of its own.
  if (QString error; !followFile(error)) {
    cannotStore(error);
    return Reached::refused;
  }
  if (connection_->replacements() != seenReplacements_) return Reached::replaced;
  // A store changes the file in place: one with a second name (a hard link, as a snapshot made
  // with cp -al leaves) is given a name of its own first, and the connection follows it there.
  if (const std::optional<std::string> problem = ownTableName(file_)) {
    cannotStore(QString::fromStdString(*problem) + '.');
    return Reached::refused;
  }
  if (QString error; !followFile(error)) {
    cannotStore(error);
    return Reached::refused;
  }
  // Another program may have put its table there meanwhile.
  if (connection_->replacements() != seenReplacements_) return Reached::replaced;
  return Reached::file;
}

std::vector<std::pair<int, QSqlRecord>> BoundTable::changedRecords() {
  std::vector<std::pair<int, QSqlRecord>> out;
  for (auto it = changedRows_.begin(); it != changedRows_.end();) {
    const int row = *it;
    QSqlRecord values = record(row);
    bool changed = false;
    // Only the fields typed into are written: the others may hold what another program stored
    // into them since the grid read the record.
    for (int c = 0; c < values.count(); ++c) {
      const bool dirty = isDirty(index(row, c));
      values.setGenerated(c, dirty);
      changed = changed || dirty;
    }
    if (!changed) {
      it = changedRows_.erase(it);  // its edit was reverted
      continue;
    }
    out.emplace_back(row, std::move(values));
    ++it;
  }
  return out;
}

namespace {
// Why the engine refused a statement of the connection, in the planner's words where it has them.
QString engineFailure(sqlite3* handle) {
  const int code = sqlite3_errcode(handle);
  return QString::fromStdString(plannersWords(code).value_or(sqlite3_errmsg(handle)));
}
}  // namespace

std::optional<QString> BoundTable::tableMissing() const {
  // Another program may have dropped or renamed the table while the grid showed it: the engine's
  // words for that ("no such table") name no file.
  sqlite3* handle = sqliteHandle(database());
  if (!handle || !open_) return std::nullopt;
  const std::string table = tableName().toStdString();
  sqlite3_stmt* probe = nullptr;
  if (sqlite3_prepare_v2(handle, "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?", -1, &probe,
                         nullptr) != SQLITE_OK)
    return std::nullopt;
  sqlite3_bind_text(probe, 1, table.c_str(), -1, SQLITE_TRANSIENT);
  const int step = sqlite3_step(probe);
  sqlite3_finalize(probe);
  if (step != SQLITE_DONE) return std::nullopt;  // there, or the file could not be read
  return QString("%1 holds no table \"%2\" any more: another program removed or renamed it")
      .arg(QString::fromStdString(file_.filename().string()), tableName());
}

bool BoundTable::commitRecords(sqlite3* handle, const std::vector<std::pair<int, QSqlRecord>>& records,
                               QString& why, bool& replaced) {
  // Under the file's write lock from the start: the store is made over the file as it then stands,
  // and no other program writes between the state it is taken over and its own writes.
  readFromFile(handle);
  if (sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    why = engineFailure(handle);
    return false;
  }
  const auto rolledBack = [&](QString reason) {
    why = std::move(reason);
    // A transaction left open would keep the file locked, and take in every later store of the
    // grid uncommitted.
    sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  StoreUnderWay store;
  store.writing(handle, "main", file_, tableName().toStdString());
  // The changes were typed against what the grid shows: the table at the name is the grid's only
  // while it holds those records, moved on by this process's own changes since. A file touched or
  // put back with the same records is; another program's write, in place or not, is not. A table
  // gone from the file fails at its first write, and the changes wait for it.
  if (const TableHeld now = heldThrough(handle); now.rows && (!shown_ || !sameHeld(now, shown_->held()))) {
    rolledBack(QString());
    replaced = true;
    return false;
  }
  for (const auto& [row, values] : records)
    if (!updateRowInTable(row, values)) return rolledBack(failureWords());
  store.wrote("main");
  store.readWhatIsLeft(handle);
  // Only a committed store is this process's: one rolled back left the file as it was. Another
  // program reading the file past the busy timeout keeps the commit out.
  if (sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    return rolledBack(engineFailure(handle));
  std::optional<TableState> left;
  store.committed(handle, "main", &left);
  // The grid stands at what its own store left, over whatever it was made.
  if (shown_ && left) shown_->restart(std::move(*left));
  return true;
}

void BoundTable::cannotStore(const QString& why) {
  message_ = QString("The changes could not be stored in %1: %2")
                 .arg(QString::fromStdString(file_.filename().string()), why);
}

QString BoundTable::failureWords() const {
  if (const std::optional<QString> missing = tableMissing()) return *missing;
  const QSqlError error = lastError();
  bool isCode = false;
  const int code = error.nativeErrorCode().toInt(&isCode);
  if (isCode)
    if (const std::optional<std::string> words = plannersWords(code)) return QString::fromStdString(*words);
  return error.text();
}

bool BoundTable::refuseReplaced() {
  // What the grid holds was typed against records that are no longer at the name.
  revertAll();
  dropped_ = true;
  message_.clear();
  const bool read = select();
  const QString unread = message_.isEmpty() ? failureWords() : message_;
  const QString fileName = QString::fromStdString(file_.filename().string());
  const QString folder = QString::fromStdString(file_.parent_path().string());
  message_ = QString(
                 "The changes could not be stored in %1: another program (an import of a school, say) "
                 "replaced or changed the table in the data folder %2 since this window showed it, so "
                 "nothing was written to it.")
                 .arg(fileName, folder);
  message_ +=
      read ? QString(" The window now shows the table as it is: make the changes again.")
           : QString(" The table as it is now cannot be read (%1): close the window and open it again.").arg(unread);
  return false;
}

bool BoundTable::selectEqual(std::string_view field, const QString& value, int firstRecords) {
  if (!open_ || !store()) return false;
  filterValue_ = value;
  if (!writeFilterValue(message_)) return false;
  QSqlDatabase db = database();
  const QString column = db.driver()->escapeIdentifier(QString::fromUtf8(field.data(), static_cast<int>(field.size())),
                                                       QSqlDriver::FieldName);
  QString filter =
      QString("rtrim(coalesce(%1, '')) = (SELECT rtrim(value) FROM temp.kv_filter) COLLATE NOCASE").arg(column);
  if (firstRecords >= 0)
    filter += QString(" AND %1 IN (SELECT %1 FROM %2 ORDER BY %1 LIMIT %3)")
                  .arg(kRowId, db.driver()->escapeIdentifier(tableName(), QSqlDriver::TableName))
                  .arg(firstRecords);
  setFilter(filter);
  return selectTold();
}

bool BoundTable::selectAll() {
  if (!open_ || !store()) return false;
  filterValue_.reset();
  setFilter(QString());
  return selectTold();
}

bool BoundTable::selectTold() {
  message_.clear();
  if (select()) return true;
  if (message_.isEmpty())
    message_ = QString("%1, table \"%2\", cannot be read: %3")
                   .arg(QString::fromStdString(file_.filename().string()), tableName(), failureWords());
  return false;
}

bool BoundTable::writeFilterValue(QString& error) {
  QSqlQuery q(database());
  // The value waits in a table of this connection only; the filter's text is fixed.
  if (!q.exec("CREATE TEMP TABLE IF NOT EXISTS kv_filter (value TEXT)") || !q.exec("DELETE FROM temp.kv_filter") ||
      !q.prepare("INSERT INTO temp.kv_filter (value) VALUES (?)")) {
    error = q.lastError().text();
    return false;
  }
  q.addBindValue(*filterValue_);
  if (!q.exec()) {
    error = q.lastError().text();
    return false;
  }
  return true;
}

bool BoundTable::followFile(QString& error) {
  bool reopened = false;
  if (!connection_->follow(error, reopened, [this](sqlite3* handle) { return holdsShown(handle); })) return false;
  // A connection opened again has lost the value its filter reads.
  return !reopened || !filterValue_ || writeFilterValue(error);
}

// ---------------------------------------------------------------------------------------------

BoundGrid::BoundGrid(BoundTable* table, const GridStyle& style, QWidget* parent) : QTableView(parent), table_(table) {
  setModel(table);
  // The view would store a record it leaves through the model's submit() as well: the grid's own
  // store below is the one, so that a store refused by a lock is tried once per move, not twice,
  // each try waiting out the busy timeout.
  disconnect(selectionModel(), SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), table, SLOT(submit()));
  if (table->idColumn() >= 0) hideColumn(table->idColumn());
  verticalHeader()->hide();
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setContextMenuPolicy(Qt::NoContextMenu);
  setWordWrap(false);
  if (style.font) setFont(toQFont(*style.font));
  setStyleSheet(QString("QTableView { background-color: %1; color: %2; gridline-color: #808080; }")
                    .arg(toQColor(style.back).name(), toQColor(style.fore).name()));
  // A style sheet's style files what it drew a widget with under the widget, and lets it go with
  // the widget only where the widget is marked as one it styles. The viewports of a scroll area are
  // drawn with their area's rules yet left unmarked, so what was filed under them would stay for
  // good, grid after grid. A sheet of their own, without a rule, marks them and changes no colour.
  for (QWidget* viewport : {this->viewport(), horizontalHeader()->viewport(), verticalHeader()->viewport()})
    viewport->setStyleSheet(QStringLiteral("/* drawn with the grid's rules */"));

  QHeaderView* header = horizontalHeader();
  header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
  header->setFixedHeight(header->fontMetrics().lineSpacing() * std::max(1, style.headerLines) + 6);
  // Each column as wide as asked, and never so narrow that its header passes its lines; a grid
  // without a width of its own fits its contents as well.
  const QFontMetrics headerMetrics = header->fontMetrics();
  for (int c = 0; c < table->columnCount(); ++c) {
    const QString name = table->headerData(c, Qt::Horizontal).toString();
    int longestWord = 0;
    for (const QString& word : name.split(' ', Qt::SkipEmptyParts))
      longestWord = std::max(longestWord, headerMetrics.horizontalAdvance(word));
    int w = std::max(longestWord + 12, style.columnWidth > 0 ? twipsToPixels(style.columnWidth) : 40);
    const int lines = std::max(1, style.headerLines);
    while (w < 400 && headerMetrics.boundingRect(QRect(0, 0, w - 12, 10000), Qt::TextWordWrap, name).height() >
                          lines * headerMetrics.lineSpacing())
      w += 4;
    if (style.columnWidth <= 0) w = std::max(w, std::min(220, sizeHintForColumn(c)));
    header->resizeSection(c, w);
  }
  if (style.rowHeight > 0) {
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(twipsToPixels(style.rowHeight));
  }

}

void BoundGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  // Also the first move onto a record: cells set before the grid had a current one are stored so.
  const bool leavesRecord = current.row() != previous.row();
  leaving_ = leavesRecord;
  QTableView::currentChanged(current, previous);
  leaving_ = false;
  // Leaving a record stores it, as the bound grid does when its cursor moves.
  if (leavesRecord) table_->store();
}

void BoundGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // An editor closed by leaving its record hands its text over and leaves the store to
  // currentChanged, for the same reason.
  if (leaving_ && hint == QAbstractItemDelegate::SubmitModelCache) hint = QAbstractItemDelegate::NoHint;
  // Escape takes back the changes of its own record: the model would take back those of every
  // record, which may hold others waiting to be stored.
  const bool revert = hint == QAbstractItemDelegate::RevertModelCache;
  if (revert) hint = QAbstractItemDelegate::NoHint;
  QTableView::closeEditor(editor, hint);
  if (revert && currentIndex().isValid()) {
    table_->revertRow(currentIndex().row());
    // With nothing left to store, what a refused store said is said no more.
    if (!table_->hasPending()) table_->store();
  }
}

void BoundGrid::commitEditor() {
  if (state() != QAbstractItemView::EditingState) return;
  QWidget* editor = QApplication::focusWidget();
  if (!editor || editor == this || !isAncestorOf(editor)) editor = indexWidget(currentIndex());
  if (editor) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

// ---------------------------------------------------------------------------------------------

namespace {
std::vector<PendingEdits*>& pendingRegistry() {
  static std::vector<PendingEdits*> all;
  return all;
}
}  // namespace

PendingEdits::PendingEdits(Forms& forms) : forms_(forms) { pendingRegistry().push_back(this); }

PendingEdits::~PendingEdits() {
  auto& all = pendingRegistry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

QStringList storePendingEdits(Forms& forms) {
  QStringList refused;
  // A copy: storing may show a message, never add or remove holders, but stay safe.
  const std::vector<PendingEdits*> all = pendingRegistry();
  for (PendingEdits* p : all)
    if (&p->pendingForms() == &forms && !p->storePending() && p->editsWait()) refused << p->pendingRefusal();
  return refused;
}

bool pendingEditsStoredForStep(Forms& forms) {
  const QStringList refused = storePendingEdits(forms);
  if (refused.isEmpty()) return true;
  const std::string text = refused.join('\n').toStdString() +
                           "\nThe step was not started: it would read the tables without these changes. Start it "
                           "again once they are stored (or taken back with Escape). Press Enter";
  InputSource::global().ask(QApplication::activeWindow(), text, "", "", -1, -1);
  return false;
}

// ---------------------------------------------------------------------------------------------

GridForm::GridForm(Forms& forms, const char* name) : Form(forms, name), PendingEdits(forms) {}

GridForm::~GridForm() { storePending(); }

BoundGrid* GridForm::bindGrid(const char* name, const std::filesystem::path& file, std::string_view table, TwipsRect r,
                              const GridStyle& style) {
  table_ = new BoundTable(file, table, this);
  grid_ = new BoundGrid(table_, style, this);
  grid_->setObjectName(name);
  grid_->setGeometry(twipsToPixels(r.left), twipsToPixels(r.top), twipsToPixels(r.width), twipsToPixels(r.height));

  caption_ = new QLabel(this);
  caption_->setObjectName(QString(name) + "_caption");
  caption_->setGeometry(twipsToPixels(r.left), twipsToPixels(r.top) - 20, twipsToPixels(r.width), 20);
  caption_->setAlignment(Qt::AlignCenter);
  caption_->setStyleSheet("background-color: #000080; color: white;");
  caption_->hide();

  message_ = new QLabel(this);
  message_->setObjectName(QString(name) + "_message");
  message_->setGeometry(twipsToPixels(r.left), twipsToPixels(r.top + r.height) + 2, twipsToPixels(r.width), 36);
  message_->setStyleSheet("color: rgb(250, 0, 0); background-color: white;");
  message_->hide();
  if (!table_->isOpen()) showMessage(table_->message());
  table_->onRefusedStore([this] { showRefusedStore(); });
  // A store that went in ends what an earlier refusal said: the edits it kept are in the file now;
  // so does finding nothing left to store.
  const auto endRefusal = [this] {
    if (!messageText_.isEmpty() && messageText_ == refusedStore_) showMessage(QString());
  };
  table_->onStored(endRefusal);
  table_->onNothingPending(endRefusal);
  return grid_;
}

void GridForm::fitGridToRows(int rows) {
  if (!grid_) return;
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  const int height = 2 * grid_->frameWidth() + grid_->horizontalHeader()->height() +
                     rows * grid_->verticalHeader()->defaultSectionSize() +
                     grid_->horizontalScrollBar()->sizeHint().height();
  grid_->resize(grid_->width(), height);
  if (message_) {
    message_->move(message_->x(), grid_->geometry().bottom() + 2);
    showMessage(messageText_);  // laid out again for the room at its new place
  }
}

void GridForm::fitGridToColumns(int rightMargin) {
  if (!grid_) return;
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  int width = 2 * grid_->frameWidth() + grid_->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < grid_->model()->columnCount(); ++c)
    if (!grid_->isColumnHidden(c)) width += grid_->horizontalHeader()->sectionSize(c);
  grid_->resize(width, grid_->height());
  const int right = grid_->x() + width + twipsToPixels(rightMargin);
  if (right > this->width()) resize(right, height());
}

void GridForm::placeOverFields(QWidget* heading, int firstField, int lastField) {
  if (!grid_ || !table_ || !table_->isOpen()) return;
  const QHeaderView* header = grid_->horizontalHeader();
  const int first = table_->modelColumn(firstField), last = table_->modelColumn(lastField);
  const int left = grid_->x() + grid_->frameWidth() + header->sectionViewportPosition(first);
  const int right =
      grid_->x() + grid_->frameWidth() + header->sectionViewportPosition(last) + header->sectionSize(last);
  const int width = std::max(right - left, heading->width());
  heading->setGeometry((left + right - width) / 2, heading->y(), width, heading->height());
}

void GridForm::setGridCaption(const QString& text) {
  if (!caption_) return;
  caption_->setText(text);
  caption_->setVisible(!text.isEmpty());
}

QString GridForm::gridCaption() const { return caption_ ? caption_->text() : QString(); }

QString GridForm::gridMessage() const { return messageText_; }

void GridForm::showMessage(const QString& text) {
  if (!message_) return;
  messageText_ = text;
  showWhole(message_, text);
}

bool GridForm::readTold(bool read) {
  if (!read) {
    refusedRead_ = table_ ? table_->message() : QString();
    showMessage(refusedRead_);
    return false;
  }
  // What kept the records out holds no more; any other line stays.
  if (!refusedRead_.isEmpty() && messageText_ == refusedRead_) showMessage(QString());
  refusedRead_.clear();
  return true;
}

void GridForm::showRefusedStore() {
  refusedStore_ = table_->message();
  showMessage(refusedStore_);
}

bool GridForm::storePending() {
  if (!table_) return true;
  if (grid_) grid_->commitEditor();
  return table_->store();  // a refusal is shown by the table's call
}

QString GridForm::pendingRefusal() const { return table_ ? table_->message() : QString(); }

bool GridForm::storeBeforeLeaving() {
  if (storePending()) return true;
  if (table_->changesDropped()) return false;
  const QString fileName = QString::fromStdString(table_->file().filename().string());
  const std::string question =
      (table_->message() +
       QString("\n%1 keeps its old records: what was typed is not in it.\nLeave the window without storing the "
               "changes?  (Y/N)")
           .arg(fileName))
          .toStdString();
  const std::string answer = InputSource::global().ask(this, question, "Changes not stored", "N", -1, -1);
  if (answer != "Y" && answer != "y") return false;
  // Let go: nothing of them may be stored later by a close or a hide.
  table_->revertAll();
  table_->store();
  return true;
}

bool gridsLetGo(Forms& forms) {
  const std::vector<Form*> open = forms.openForms();
  for (Form* f : open)
    if (auto* grid = dynamic_cast<GridForm*>(f); grid && !grid->storeBeforeLeaving()) return false;
  return true;
}

void GridForm::unloadStoring() {
  storePending();
  unload();
}

void GridForm::showEvent(QShowEvent* e) {
  // The window's other controls are all placed by now: the message takes the room they leave.
  if (!e->spontaneous()) showMessage(messageText_);
  Form::showEvent(e);
}

void GridForm::closeEvent(QCloseEvent* e) {
  if (!storeBeforeLeaving()) {
    e->ignore();
    return;
  }
  Form::closeEvent(e);
}

void GridForm::hideEvent(QHideEvent* e) {
  storePending();
  Form::hideEvent(e);
}

}  // namespace kv
